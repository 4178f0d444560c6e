#!/usr/bin/env bash
# Starts the desktop program; without a display, runs the command-line example instead.
set -euo pipefail
build="${1:-build}"
if [ -x "$build/src/ui/tarnel" ] && { [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; }; then
  exec "$build/src/ui/tarnel"
fi
if [ -x "$build/src/ui/tarnel" ]; then
  echo "没有可用的图形显示 (DISPLAY 未设置)，改为运行命令行示例：" >&2
fi
exec "$build/src/cli/tarnel-cli" solve examples/report-max.lpd

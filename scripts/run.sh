#!/usr/bin/env bash
# Starts the desktop program when a display is available; without one, says
# so and runs the command-line example instead.
# Usage: scripts/run.sh [BUILD_DIR]   (default: build, relative to the current directory)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-build}"
case "$build" in
  /*) ;;
  *) build="$PWD/$build" ;;
esac

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  if [ -x "$build/src/ui/tarnel" ]; then
    exec "$build/src/ui/tarnel"
  fi
  echo "未找到桌面程序 $build/src/ui/tarnel（构建时是否关闭了 TARNEL_BUILD_UI？），改为运行命令行示例：" >&2
else
  echo "没有可用的图形显示（DISPLAY 和 WAYLAND_DISPLAY 均未设置），改为运行命令行示例：" >&2
fi
exec "$build/src/cli/tarnel-cli" solve "$root/examples/report-max.lpd"

#!/usr/bin/env bash
# The Debian package (`make package`) as lintian sees it: no error and no
# warning. Skipped (exit 77) where lintian is not installed.
#   check-package.sh BUILD_DIR
set -euo pipefail

build_dir=$1
if ! command -v lintian > /dev/null; then
  echo "lintian not installed: package not checked"
  exit 77
fi
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
(cd "$build_dir" && cpack -G DEB -B "$out" > /dev/null)
debs=("$out"/*.deb)
status=0
report=$(lintian --fail-on error,warning "${debs[@]}" 2>&1) || status=$?
grep -v 'running with root privileges' <<< "$report" || true
if [ "$status" -ne 0 ]; then
  echo "lintian finds errors or warnings"
  exit 1
fi
echo "package OK"

#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the desktop program need.
# Only what is missing is installed; safe to run again.
set -euo pipefail

packages=(
  cmake g++ make pkg-config
  qt6-base-dev qt6-translations-l10n
  libgtest-dev
  fonts-wqy-zenhei
  xvfb xauth
  glpk-utils libglpk-dev coinor-clp
  libgmp-dev libqsopt-ex-dev zlib1g-dev
  qt6-svg-dev
  desktop-file-utils appstream
  poppler-utils libxml2-utils man-db shared-mime-info dpkg-dev xdg-utils
  clang libclang-rt-14-dev clang-format
  ccache
  lintian
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

#!/usr/bin/env bash
# Installs the build into a scratch prefix (no root needed) and checks what a
# desktop reads: the programs, the menu entry, the ".lpd" file type, the
# icons, the AppStream metainfo, the manual pages and the licence.
#   check-install.sh BUILD_DIR
set -euo pipefail

build_dir=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

cmake --install "$build_dir" --prefix "$prefix" > /dev/null

share=$prefix/share
expected=(
  bin/tarnel bin/tarnel-cli libexec/tarnel/tarnel-exact
  share/applications/tarnel.desktop
  share/mime/packages/tarnel.xml
  share/metainfo/io.github.tarnel.Tarnel.metainfo.xml
  share/icons/hicolor/scalable/apps/tarnel.svg
  share/man/man1/tarnel.1.gz share/man/man1/tarnel-cli.1.gz
  share/doc/tarnel/copyright share/doc/tarnel/changelog.gz
)
for size in 16 22 24 32 48 64 128 256; do
  expected+=("share/icons/hicolor/${size}x${size}/apps/tarnel.png")
done
for f in "${expected[@]}"; do
  [ -e "$prefix/$f" ] || fail "not installed: $f"
done
for f in bin/tarnel bin/tarnel-cli libexec/tarnel/tarnel-exact; do
  [ -x "$prefix/$f" ] || fail "not executable: $f"
done

# The exact LP helper answers a program.
printf 'tarnel-exact-lp 1 vars 1 rows 1 sense max cost 1 signs nonneg row <= 1/3 3 end\n' |
  "$prefix/libexec/tarnel/tarnel-exact" 2> /dev/null | grep -qx 'objective 1/9' ||
  fail "tarnel-exact does not answer"

# Icons: real PNGs of their size, and an SVG that parses.
for size in 16 22 24 32 48 64 128 256; do
  png=$share/icons/hicolor/${size}x${size}/apps/tarnel.png
  if [ -e "$png" ]; then
    read -r w h < <(od -An -tu1 -j16 -N8 "$png" |
                    awk '{print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8}')
    [ "$w" = "$size" ] && [ "$h" = "$size" ] || fail "tarnel.png at ${size}: ${w}x${h}"
  fi
done
xmllint --noout "$share/icons/hicolor/scalable/apps/tarnel.svg" || fail "SVG icon does not parse"

# The menu entry.
desktop=$share/applications/tarnel.desktop
desktop-file-validate "$desktop" || fail "desktop-file-validate"
grep -qx 'Exec=tarnel %f' "$desktop" || fail "Exec line"
grep -qx 'MimeType=application/x-tarnel-model;' "$desktop" || fail "MimeType line"
grep -qx 'Categories=Education;Science;Math;' "$desktop" || fail "Categories line"
grep -q '^Name\[zh_CN\]=' "$desktop" || fail "no Chinese name"

# The file type: valid XML that update-mime-database accepts, giving the
# type with its glob.
mime=$share/mime/packages/tarnel.xml
xmllint --noout "$mime" || fail "MIME XML does not parse"
if command -v update-mime-database > /dev/null; then
  update-mime-database "$share/mime" > /dev/null 2>&1 || fail "update-mime-database"
  grep -q 'application/x-tarnel-model:\*\.lpd' "$share/mime/globs" || fail "no *.lpd glob"
fi

# AppStream metainfo.
appstreamcli validate --no-net "$share/metainfo/io.github.tarnel.Tarnel.metainfo.xml" ||
  fail "appstreamcli validate"

# Manual pages render without warnings.
for page in tarnel tarnel-cli; do
  out=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l \
        "$share/man/man1/$page.1.gz" 2>&1 > /dev/null) || fail "man $page"
  [ -z "$out" ] || fail "man $page warns: $out"
  LC_ALL=C.UTF-8 man -l "$share/man/man1/$page.1.gz" 2> /dev/null | grep -q 'GPL-3.0-or-later' ||
    fail "man $page names no licence"
done

# The installed programs run and name their licence.
"$prefix/bin/tarnel-cli" --version | grep -q 'GPL-3.0-or-later' || fail "tarnel-cli --version"
env -u DISPLAY -u WAYLAND_DISPLAY "$prefix/bin/tarnel" --version | grep -q 'GPL-3.0-or-later' ||
  fail "tarnel --version"
copyright=$share/doc/tarnel/copyright
head -1 "$copyright" | grep -q 'copyright-format/1.0' || fail "copyright is not machine-readable"
grep -qx 'License: GPL-3.0+' "$copyright" || fail "copyright names no GPL-3.0+"
grep -q '/usr/share/common-licenses/GPL-3' "$copyright" || fail "copyright does not point at GPL-3"
zcat "$share/doc/tarnel/changelog.gz" | head -1 | grep -q '^tarnel (' || fail "no changelog"

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "install tree OK"

#!/bin/sh
# Runs a test program as an ordinary user. Root may read and write any file,
# so run as root the tests of files a user may not write (or may only read)
# would prove nothing; this runs them again in a child that has dropped to
# "nobody". The programs are copied into a private directory "nobody" may
# read, since the build tree may lie where it may not (under /root, say);
# the child's HOME and TMPDIR are a directory of its own in there.
#
#   run-as-user.sh TEST-PROGRAM [PROGRAM...]
#
# Each further PROGRAM is copied beside the test program; the copy of
# tarnel-cli is named to the tests in TARNEL_CLI. Not root: the test program
# runs as it is.
set -eu
test_program=$1
shift
if [ "$(id -u)" != 0 ]; then
  exec "$test_program"
fi

user=nobody
if ! id "$user" >/dev/null 2>&1; then
  echo "run-as-user.sh: there is no user '$user' to run the tests as" >&2
  exit 1
fi
group=$(id -gn "$user")

dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
trap 'exit 1' INT TERM
mkdir "$dir/bin" "$dir/home"
for program in "$test_program" "$@"; do
  cp "$program" "$dir/bin/"
done
chmod 755 "$dir" "$dir/bin"
chown "$user:$group" "$dir/home"
chmod 700 "$dir/home"
if [ -e "$dir/bin/tarnel-cli" ]; then
  export TARNEL_CLI="$dir/bin/tarnel-cli"
fi
# A sanitizer build names its leak suppressions by a path "nobody" may not
# read: hand over a copy.
case "${LSAN_OPTIONS:-}" in
  *suppressions=*)
    suppressions=$(printf '%s\n' "$LSAN_OPTIONS" | sed 's/.*suppressions=\([^:]*\).*/\1/')
    if [ -r "$suppressions" ]; then
      cp "$suppressions" "$dir/bin/lsan.supp"
      LSAN_OPTIONS=$(printf '%s\n' "$LSAN_OPTIONS" | sed "s|suppressions=[^:]*|suppressions=$dir/bin/lsan.supp|")
      export LSAN_OPTIONS
    fi
    ;;
esac
chmod -R a+rX "$dir/bin"

status=0
HOME="$dir/home" TMPDIR="$dir/home" \
  setpriv --reuid="$user" --regid="$group" --clear-groups \
  "$dir/bin/$(basename "$test_program")" || status=$?
exit "$status"

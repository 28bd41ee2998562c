#!/usr/bin/env bash
# Builds the Windows programs (scripts/build-win.sh) and runs their tests
# under Wine: the unit tests and the end-to-end suite against
# setup-console.exe. The 64-bit build is always tested; the 32-bit one only
# where this machine can run 32-bit code (a probe decides, and the output
# says which builds were tested).
#   scripts/test-win.sh [--no-build] [CTEST-ARGS...]
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_WIN=${BUILD_WIN:-$PWD/build-win}
export BUILD_WIN
build=1
if [ "${1:-}" = "--no-build" ]; then
  build=0
  shift
fi
[ $build -eq 0 ] || scripts/build-win.sh x86_64 i686
BUILD_WIN=$(cd "$BUILD_WIN" && pwd)

. scripts/lib/wine.sh
# The console programs need no display (scripts/wine-run.sh runs them without one).
export DISPLAY=
PREFIX=$BUILD_WIN/wineprefix
if [ ! -f "$PREFIX/system.reg" ]; then
  echo "== creating the Wine prefix $PREFIX"
  wine_prefix x86_64 "$PREFIX"
fi
# One server for the whole suite: every program starts faster with it.
wine_start_server "$PREFIX"
trap 'wine_stop_server "$PREFIX"' EXIT

# Can this machine run the 32-bit build? Its test program must start.
tested=(x86_64)
probe_dir=$(mktemp -d)
if [ -x /usr/lib/wine/wine ] &&
    (cd "$probe_dir" && timeout 60 "$OLDPWD/scripts/wine-run.sh" i686 "$PREFIX" \
      "$BUILD_WIN/i686/record_args.exe" probe >/dev/null 2>&1) &&
    grep -qx '\[probe\]' "$probe_dir/args.txt" 2>/dev/null; then
  tested+=(i686)
else
  echo "== this machine runs no 32-bit Windows programs: the i686 build is built, not tested"
fi
rm -rf "$probe_dir"

status=0
for arch in "${tested[@]}"; do
  echo "== tests of the $arch Windows build under Wine"
  ctest --test-dir "$BUILD_WIN/$arch" -j2 --output-on-failure --timeout 300 "$@" || status=1
done
echo "== Windows builds tested under Wine: ${tested[*]}"
exit $status

#!/usr/bin/env bash
# Makes the archives an add-on author downloads, in dist/:
#   addon-setup-VERSION-windows.zip        setup.exe, setup-console.exe (32-bit,
#                                          runs on every Windows from 7 on)
#   addon-setup-VERSION-linux-x86_64.tar.gz  setup, setup-console
# each with the author's guide (docs/authors-guide.md) and the licence.
#   scripts/make-release.sh [--no-license]
# VERSION is what `git describe` says. The Windows programs come from
# scripts/build-win.sh (build-win/i686), the Linux ones from a Release build
# in build-release/; both are stripped of symbols. The script stops when the
# repository has no licence file (LICENSE*, COPYING*); --no-license makes the
# archives without one, for trying the script out, and says so.
set -euo pipefail
cd "$(dirname "$0")/.."
SOURCE_DIR=$PWD
allow_no_license=0
[ "${1:-}" = "--no-license" ] && allow_no_license=1

license=$(find . -maxdepth 1 -type f \( -iname 'LICENSE*' -o -iname 'LICENCE*' -o -iname 'COPYING*' \) | sort | head -n1)
if [ -z "$license" ]; then
  if [ $allow_no_license -eq 0 ]; then
    echo "make-release: the repository has no licence file (LICENSE or COPYING); the archives need one" >&2
    echo "make-release: run with --no-license to make them without it" >&2
    exit 1
  fi
  echo "make-release: WARNING: no licence file; the archives are made without one" >&2
fi

version=$(git describe --always --dirty 2>/dev/null || echo unknown)
export CMAKE_CXX_COMPILER_LAUNCHER=${CMAKE_CXX_COMPILER_LAUNCHER:-ccache}
export CMAKE_C_COMPILER_LAUNCHER=${CMAKE_C_COMPILER_LAUNCHER:-ccache}
command -v ccache >/dev/null || unset CMAKE_CXX_COMPILER_LAUNCHER CMAKE_C_COMPILER_LAUNCHER
JOBS=${JOBS:-2}

scripts/setup-deps.sh
echo "== Windows programs (i686)"
scripts/build-win.sh i686
BUILD_WIN=${BUILD_WIN:-$SOURCE_DIR/build-win}
echo "== Linux programs (x86_64)"
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DSETUP_TEST_HOOKS=OFF >/dev/null
cmake --build build-release -j"$JOBS" --target setup setup-console

dist=$SOURCE_DIR/dist
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
mkdir -p "$dist"

# stage NAME LINE-ENDING FILES...: a folder of the archive with the guide and licence.
stage_folder() {
  local dir=$stage/$1 crlf=$2
  shift 2
  mkdir -p "$dir"
  cp "$@" "$dir/"
  if [ "$crlf" = crlf ]; then
    sed 's/$/\r/' docs/authors-guide.md >"$dir/GUIDE.txt"
    [ -z "$license" ] || sed 's/$/\r/' "$license" >"$dir/LICENSE.txt"
  else
    cp docs/authors-guide.md "$dir/GUIDE.md"
    [ -z "$license" ] || cp "$license" "$dir/LICENSE"
  fi
}

win_name=addon-setup-$version-windows
stage_folder "$win_name" crlf "$BUILD_WIN/i686/setup.exe" "$BUILD_WIN/i686/setup-console.exe"
i686-w64-mingw32-strip "$stage/$win_name/setup.exe" "$stage/$win_name/setup-console.exe"
linux_name=addon-setup-$version-linux-x86_64
stage_folder "$linux_name" lf build-release/setup build-release/setup-console
strip "$stage/$linux_name/setup" "$stage/$linux_name/setup-console"

rm -f "$dist/$win_name.zip" "$dist/$linux_name.tar.gz"
(cd "$stage" && zip -qr -9 -X "$dist/$win_name.zip" "$win_name")
tar -C "$stage" --owner=0 --group=0 --numeric-owner -czf "$dist/$linux_name.tar.gz" "$linux_name"

echo "== archives"
for f in "$dist/$win_name.zip" "$dist/$linux_name.tar.gz"; do
  printf '%8d KiB  %s\n' $(( ($(stat -c %s "$f") + 1023) / 1024 )) "${f#"$SOURCE_DIR"/}"
done

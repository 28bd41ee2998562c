#!/usr/bin/env bash
# Cross-builds the Windows programs with Debian's mingw-w64:
#   scripts/build-win.sh [ARCH...]        ARCH: x86_64, i686 (default: both)
# Everything lands in build-win/ (override with BUILD_WIN=DIR):
#   deps/ARCH/     libjpeg-turbo (from Debian's source package) and GoogleTest
#                  (from /usr/src/googletest), cross-built once and kept
#   ARCH/          the project: setup-console.exe, unit_tests.exe, ...
# The programs are static: they import only DLLs that Windows ships.
# scripts/test-win.sh runs their tests under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."
SOURCE_DIR=$PWD
BUILD_WIN=${BUILD_WIN:-$SOURCE_DIR/build-win}
mkdir -p "$BUILD_WIN"
BUILD_WIN=$(cd "$BUILD_WIN" && pwd)
ARCHES=("$@")
[ ${#ARCHES[@]} -gt 0 ] || ARCHES=(x86_64 i686)
JOBS=${JOBS:-2}
export CMAKE_CXX_COMPILER_LAUNCHER=${CMAKE_CXX_COMPILER_LAUNCHER:-ccache}
export CMAKE_C_COMPILER_LAUNCHER=${CMAKE_C_COMPILER_LAUNCHER:-ccache}
command -v ccache >/dev/null || unset CMAKE_CXX_COMPILER_LAUNCHER CMAKE_C_COMPILER_LAUNCHER

scripts/setup-deps.sh --win

# Debian's libjpeg-turbo source, unpacked once.
jpeg_source() {
  local dir=$BUILD_WIN/deps/src
  local found
  found=$(find "$dir" -maxdepth 1 -type d -name 'libjpeg-turbo-*' 2>/dev/null | head -n1)
  if [ -z "$found" ]; then
    mkdir -p "$dir"
    (cd "$dir" && apt-get source -qq libjpeg-turbo >/dev/null 2>&1) || {
      echo "apt-get source libjpeg-turbo failed (is there a deb-src line?)" >&2
      exit 1
    }
    found=$(find "$dir" -maxdepth 1 -type d -name 'libjpeg-turbo-*' | head -n1)
  fi
  echo "$found"
}

build_deps() {
  local arch=$1
  local prefix=$BUILD_WIN/deps/$arch
  local toolchain=$SOURCE_DIR/cmake/toolchain-mingw-$arch.cmake
  if [ ! -f "$prefix/lib/libjpeg.a" ]; then
    echo "== libjpeg-turbo for $arch"
    local src
    src=$(jpeg_source)
    cmake -S "$src" -B "$BUILD_WIN/deps/jpeg-$arch" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
      -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
      -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_TURBOJPEG=OFF -DWITH_SIMD=ON \
      -DCMAKE_POLICY_DEFAULT_CMP0091=NEW >"$BUILD_WIN/deps/jpeg-$arch.log" 2>&1 \
      || { tail -n 30 "$BUILD_WIN/deps/jpeg-$arch.log"; exit 1; }
    cmake --build "$BUILD_WIN/deps/jpeg-$arch" -j"$JOBS" >>"$BUILD_WIN/deps/jpeg-$arch.log" 2>&1 \
      && cmake --install "$BUILD_WIN/deps/jpeg-$arch" >>"$BUILD_WIN/deps/jpeg-$arch.log" 2>&1 \
      || { tail -n 30 "$BUILD_WIN/deps/jpeg-$arch.log"; exit 1; }
  fi
  if [ ! -f "$prefix/lib/libgtest.a" ]; then
    echo "== GoogleTest for $arch"
    cmake -S /usr/src/googletest -B "$BUILD_WIN/deps/gtest-$arch" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
      -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=OFF \
      >"$BUILD_WIN/deps/gtest-$arch.log" 2>&1 || { tail -n 30 "$BUILD_WIN/deps/gtest-$arch.log"; exit 1; }
    cmake --build "$BUILD_WIN/deps/gtest-$arch" -j"$JOBS" >>"$BUILD_WIN/deps/gtest-$arch.log" 2>&1 \
      && cmake --install "$BUILD_WIN/deps/gtest-$arch" >>"$BUILD_WIN/deps/gtest-$arch.log" 2>&1 \
      || { tail -n 30 "$BUILD_WIN/deps/gtest-$arch.log"; exit 1; }
  fi
}

for arch in "${ARCHES[@]}"; do
  case "$arch" in x86_64 | i686) ;; *) echo "unknown architecture $arch" >&2; exit 2 ;; esac
  build_deps "$arch"
  echo "== build for $arch"
  # SETUP_BUILD_SUFFIX: a build folder of its own (the release's, without the
  # test hooks: SETUP_TEST_HOOKS=OFF); the tests' build keeps them.
  dir=$BUILD_WIN/$arch${SETUP_BUILD_SUFFIX:-}
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$SOURCE_DIR/cmake/toolchain-mingw-$arch.cmake" \
    -DSETUP_WIN_DEPS="$BUILD_WIN/deps/$arch" -DSETUP_WINEPREFIX="$BUILD_WIN/wineprefix" \
    -DSETUP_TEST_HOOKS="${SETUP_TEST_HOOKS:-ON}" -DSETUP_WITH_FLTK=OFF >/dev/null
  # SETUP_BUILD_TARGETS: only these targets (the release needs only the programs).
  # shellcheck disable=SC2086
  cmake --build "$dir" -j"$JOBS" ${SETUP_BUILD_TARGETS:+--target $SETUP_BUILD_TARGETS}
done

#!/usr/bin/env bash
# Installs the Debian packages the build, the demo and the tests need.
# Only missing packages are installed; apt's lists are updated only then.
#   setup-deps.sh          the Linux build and its tests
#   setup-deps.sh --win    also the Windows cross-build and Wine to test it
set -euo pipefail

PACKAGES=(
  cmake ninja-build g++ pkg-config
  libgtest-dev libjpeg62-turbo-dev
  libfltk1.3-dev libxcursor-dev libxinerama-dev libxft-dev libfontconfig1-dev
  fonts-liberation
  xvfb xauth xdotool x11-utils imagemagick
  clang libclang-rt-dev
  time bc
)

SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO=sudo
apt_updated=0

# True when a 32-bit x86 program can run here; some kernels refuse them
# ("Exec format error"), and 32-bit Wine is useless there.
can_run_32bit() {
  local dir
  dir=$(mktemp -d)
  printf '.globl _start\n_start:\n movl $1, %%eax\n xorl %%ebx, %%ebx\n int $0x80\n' >"$dir/p.s"
  local ok=1
  if as --32 "$dir/p.s" -o "$dir/p.o" 2>/dev/null && ld -m elf_i386 "$dir/p.o" -o "$dir/p" 2>/dev/null \
      && "$dir/p" 2>/dev/null; then
    ok=0
  fi
  rm -rf "$dir"
  return $ok
}

if [ "${1:-}" = "--win" ]; then
  PACKAGES+=(
    g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix
    gcc-mingw-w64-x86-64-posix gcc-mingw-w64-i686-posix
    binutils-mingw-w64-x86-64 binutils-mingw-w64-i686
    wine64 nasm dpkg-dev zip unzip osslsigncode openssl
  )
  # libjpeg-turbo is cross-built from Debian's source package, which needs
  # source lines beside the binary ones.
  if ! grep -rqs '^Types:.*deb-src\|^deb-src ' /etc/apt/sources.list /etc/apt/sources.list.d/; then
    echo "Adding Debian source lines for apt-get source"
    for f in /etc/apt/sources.list.d/debian.sources; do
      [ -f "$f" ] || continue
      sed -e 's/^Types: deb$/Types: deb-src/' "$f" | $SUDO tee /etc/apt/sources.list.d/debian-src.sources >/dev/null
    done
    if [ -f /etc/apt/sources.list ] && grep -q '^deb ' /etc/apt/sources.list; then
      sed -n 's/^deb /deb-src /p' /etc/apt/sources.list | $SUDO tee /etc/apt/sources.list.d/debian-src.list >/dev/null
    fi
    $SUDO apt-get update -qq
    apt_updated=1
  fi
  if can_run_32bit; then
    if ! dpkg --print-foreign-architectures | grep -qx i386; then
      $SUDO dpkg --add-architecture i386
      $SUDO apt-get update -qq
      apt_updated=1
    fi
    PACKAGES+=(wine32:i386)
  else
    echo "This machine runs no 32-bit code: 32-bit Wine is not installed"
  fi
fi

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  [ $apt_updated -eq 1 ] || $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

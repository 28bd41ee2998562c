#!/usr/bin/env bash
# Installs the Debian packages the build, the demo and the tests need.
# Only missing packages are installed; apt's lists are updated only then.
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

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO=sudo
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

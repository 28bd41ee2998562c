#!/usr/bin/env bash
# Draws the icon of setup.exe (resources/win32/setup.ico) with ImageMagick:
# a box with an arrow into it, at 16, 32 and 48 pixels. The result is
# committed; run this only to change it.
set -euo pipefail
cd "$(dirname "$0")/.."
out=resources/win32/setup.ico
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
convert -size 48x48 xc:none \
  -fill '#3a6ea5' -stroke '#1d3a5c' -strokewidth 2 -draw 'rectangle 6,22 41,44' \
  -fill '#e8c872' -stroke '#8a6d1c' -draw 'polygon 18,2 30,2 30,16 38,16 24,30 10,16 18,16' \
  "$tmp/48.png"
for size in 16 32; do convert "$tmp/48.png" -resize ${size}x${size} "$tmp/$size.png"; done
convert "$tmp/16.png" "$tmp/32.png" "$tmp/48.png" "$out"
echo "wrote $out"

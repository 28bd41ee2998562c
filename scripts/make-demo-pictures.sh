#!/usr/bin/env bash
# Draws the demo add-on's pictures with ImageMagick: the window background
# (JPEG), the progress bar and the install and quit buttons in their normal,
# hovered and pressed states. The results are committed; run this again only
# to change them.
set -euo pipefail

OUT=${1:-$(dirname "$0")/../examples/demo}
SANS=Liberation-Sans
SANS_BOLD=Liberation-Sans-Bold
SERIF_BOLD=Liberation-Serif-Bold
W=560
H=360

cd "$OUT"

# Background: a dusk-blue gradient with a soft light at the top, the title,
# a darker panel for the info text, a caption for the path and the groove
# the progress bar fills.
convert -size ${W}x${H} gradient:'#1b2a4a'-'#0b1020' \
  \( -size ${W}x${H} radial-gradient:'#3d5a8c'-none -geometry -80-190 \) -compose over -composite \
  -fill 'rgba(255,255,255,0.05)' \
  -draw "polygon 0,${H} 0,290 70,240 130,272 225,180 300,250 365,214 455,286 ${W},232 ${W},${H}" \
  -fill 'rgba(0,0,0,0.35)' -stroke 'rgba(255,255,255,0.18)' -draw "roundrectangle 28,104 532,232 10,10" \
  -stroke none \
  -font "$SERIF_BOLD" -pointsize 34 -fill '#000000' -annotate +32+60 'Kroniky Severu' \
  -fill '#e8c872' -annotate +30+58 'Kroniky Severu' \
  -font "$SANS" -pointsize 14 -fill '#b8c4dc' -annotate +31+84 'Rozšiřující modul · instalace' \
  -font "$SANS" -pointsize 11 -fill '#8e9ab4' -annotate +31+251 'Složka hry:' \
  -fill '#070b16' -stroke '#3a4a6a' -draw "roundrectangle 28,282 532,297 6,6" -stroke none \
  -quality 88 -sampling-factor 2x2 -strip background.jpg

# Progress bar: 500 x 12, uncovered from the left by _PROGRESS.
convert -size 12x500 gradient:'#f3d98b'-'#c8962e' -rotate 90 \
  \( -size 500x6 gradient:'rgba(255,255,255,0.35)'-'rgba(255,255,255,0)' \) -geometry +0+0 -compose over -composite \
  -type TrueColor -strip BMP3:progress.bmp

# A button: a rounded face with a label, over the background behind it.
# button NAME STATE TOP BOTTOM TEXT_COLOUR OFFSET
button() {
  local name=$1 state=$2 top=$3 bottom=$4 ink=$5 shift=$6 label=$7 x=$8 y=$9
  convert background.jpg -crop 128x38+${x}+${y} +repage \
    \( -size 128x38 gradient:"$top"-"$bottom" \
       \( -size 128x38 xc:none -fill white -draw 'roundrectangle 0,0 127,37 9,9' \) \
       -alpha off -compose copy_opacity -composite \) -compose over -composite \
    -fill none -stroke 'rgba(255,255,255,0.35)' -draw 'roundrectangle 0,0 127,37 9,9' \
    -stroke none -font "$SANS_BOLD" -pointsize 15 -fill "$ink" -gravity center \
    -annotate +${shift}+${shift} "$label" \
    -quality 94 -sampling-factor 1x1 -strip "${name}${state}.jpg"
}
button install 1 '#d8a93c' '#9c6a12' '#1c1204' 0 'Instalovat' 264 310
button install 2 '#f0c75a' '#b8831f' '#1c1204' 0 'Instalovat' 264 310
button install 3 '#8f6110' '#c0902e' '#1c1204' 1 'Instalovat' 264 310
button quit 1 '#4a5876' '#2a3450' '#e6ebf5' 0 'Konec' 404 310
button quit 2 '#60708f' '#38446a' '#ffffff' 0 'Konec' 404 310
button quit 3 '#232c44' '#3e4a6a' '#d0d6e4' 1 'Konec' 404 310
button uninstall 1 '#4a5876' '#2a3450' '#e6ebf5' 0 'Odinstalovat' 124 310
button uninstall 2 '#60708f' '#38446a' '#ffffff' 0 'Odinstalovat' 124 310
button uninstall 3 '#232c44' '#3e4a6a' '#d0d6e4' 1 'Odinstalovat' 124 310

ls -l background.jpg progress.bmp install?.jpg uninstall?.jpg quit?.jpg

#!/usr/bin/env bash
# The demo add-on installed through setup.exe under Wine, driven by xdotool:
# the window shows the demo's layout (everything but the texts, whose fonts
# may differ, compared pixel for pixel with the pictures where the script
# puts them, as the Linux window shows them); Instalovat asks for the game
# with the system's open-file dialog (a name typed into it), the files are
# copied, the progress bar fills, a message says it is done, and Konec ends
# the program. The window's screenshot is kept as demo-screenshot-wine.png
# in the build folder; where the Linux build's setup is at hand
# (SETUP_LINUX_SETUP, else build/setup of the source tree), its window on the
# same demo is compared with it the same way.
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/gui_lib.sh"
. "$(dirname "$0")/wine_gui_lib.sh"
skip_without_setup_exe
start_xvfb
prepare_prefix

SOURCE_DIR=${SETUP_SOURCE_DIR:-$(dirname "$0")/..}
open_demo_window
window_origin "$MAIN"
expect_eq "$WW x $WH" "560 x 360" "window sized to the background"
MX=$WX MY=$WY

# The layout: background, buttons at (124, 310), (264, 310) and (404, 310), no progress
# yet. The two labels are masked out (info at 44,116 476x110; the path label
# from 30,258 to the progress bar).
xdotool mousemove 0 0
sleep 1
import -window root -crop "560x360+$MX+$MY" +repage "$WORK/shown.png"
cp "$WORK/shown.png" "${SETUP_BIN_DIR:-$WORK}/demo-screenshot-wine.png" 2>/dev/null
convert "$WORK/demo/background.jpg" "$WORK/demo/uninstall1.jpg" -geometry +124+310 -composite \
  "$WORK/demo/install1.jpg" -geometry +264+310 -composite \
  "$WORK/demo/quit1.jpg" -geometry +404+310 -composite -type TrueColor "$WORK/expected.png"
mask=(-fill black -draw 'rectangle 44,116 519,225' -draw 'rectangle 30,258 559,283')
convert "$WORK/expected.png" "${mask[@]}" "$WORK/expected-masked.png"
convert "$WORK/shown.png" "${mask[@]}" "$WORK/shown-masked.png"
DIFFERENT=$(compare -metric AE -fuzz 2% "$WORK/expected-masked.png" "$WORK/shown-masked.png" null: 2>&1)
expect_eq "$DIFFERENT" 0 "pixels that differ from the demo's layout"
# The labels draw their texts: the info label's area is not the bare background.
INFO_DIFF=$(compare -metric AE -fuzz 2% "$WORK/expected.png" "$WORK/shown.png" null: 2>&1)
if [ "${INFO_DIFF%%.*}" -gt 500 ] 2>/dev/null; then pass; else fail "the labels show no text ($INFO_DIFF pixels differ)"; fi
GROOVE=$(pixel $((MX + 520)) $((MY + 290)))

# Instalovat opens the system's open-file dialog; the game's program is typed
# into its name box, which has the focus.
click_at $((MX + 320)) $((MY + 328))
DIALOG=$(wait_new_window "$MAIN")
if [ -z "$DIALOG" ]; then
  fail "the open-file dialog did not appear" "$(cat "$WORK/setup.log")"
  finish
  exit
fi
pass
sleep 1
xdotool windowfocus --sync "$DIALOG"
xdotool type --delay 10 "$(windows_path "$WORK/game/Hra.exe")"
xdotool key Return

# The install copies, patches and dates files under Wine before the message
# shows; one run on a loaded machine did not see it within 20 s.
BOX=$(timeout 60 xdotool search --sync --onlyvisible --name '^setup$' 2>/dev/null | head -n1)
if [ -n "$BOX" ]; then
  pass
  for f in kapitoly mapa postavy; do
    if cmp -s "$WORK/demo/data/$f.txt" "$WORK/game/override/kroniky-$f.txt"; then pass; else fail "$f.txt not copied"; fi
  done
  FULL=$(pixel $((MX + 520)) $((MY + 290)))
  if [ "$FULL" != "$GROOVE" ]; then pass; else fail "the progress bar did not fill ($FULL)"; fi
  press_key "$BOX" Return
  window_gone "$BOX" && pass || fail "Return did not close the message"
else
  still=""
  xdotool getwindowname "$DIALOG" >/dev/null 2>&1 && still=" (the open-file dialog is still open)"
  fail "the closing message did not appear$still" "$(cat "$WORK/setup.log")"
fi

# Konec quits.
click_at $((MX + 460)) $((MY + 328))
if wait_exit; then
  expect_eq "$SETUP_STATUS" 0 "exit code after Konec"
else
  fail "Konec did not end the program"
fi

# The Linux window on the same demo shows the same layout.
LINUX_SETUP=${SETUP_LINUX_SETUP:-$SOURCE_DIR/build/setup}
if [ -x "$LINUX_SETUP" ]; then
  rm -rf "$WORK/demo2" && cp -r "$SOURCE_DIR/examples/demo" "$WORK/demo2"
  "$LINUX_SETUP" "$WORK/demo2" >"$WORK/linux.log" 2>&1 &
  SETUP_PID=$!
  LINUX=$(wait_window '^Kroniky Severu - instalace$')
  if [ -n "$LINUX" ]; then
    window_origin "$LINUX"
    expect_eq "$WX,$WY $WW x $WH" "$MX,$MY 560 x 360" "the Linux window's place and size"
    xdotool mousemove 0 0
    sleep 1
    import -window root -crop "560x360+$WX+$WY" +repage "$WORK/linux.png"
    convert "$WORK/linux.png" "${mask[@]}" "$WORK/linux-masked.png"
    DIFFERENT=$(compare -metric AE -fuzz 2% "$WORK/linux-masked.png" "$WORK/shown-masked.png" null: 2>&1)
    expect_eq "$DIFFERENT" 0 "pixels in which the Linux and the Windows windows differ"
  else
    fail "the Linux window did not appear" "$(cat "$WORK/linux.log")"
  fi
  kill "$SETUP_PID" 2>/dev/null
  wait "$SETUP_PID" 2>/dev/null
  SETUP_PID=""
else
  skip_case "the comparison with the Linux window: no Linux setup at $LINUX_SETUP"
fi

finish

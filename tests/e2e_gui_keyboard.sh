#!/usr/bin/env bash
# The windowed installer driven by the keyboard alone under a virtual X
# server. The demo add-on: at first no button has the focus (Enter does
# nothing), Tab shows the first button's hovered picture with a dotted mark
# just inside its edge, Escape leaves the window open, a second Tab reaches
# Instalovat, Enter opens the open-file dialog, which is answered with keys,
# the files are copied and the closing message goes with Enter; Shift+Tab
# wraps to Konec and Space ends the program. Then the ask dialog: the first
# box has the focus with its text selected, Tab reaches the second box,
# Enter confirms; Escape cancels.
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/gui_lib.sh"
skip_without_setup
start_xvfb

# shown_button X Y W H: the screen's pixels of a button at (X, Y) of the window.
shown_button() {
  import -window root -crop "$3x$4+$((MX + $1))+$((MY + $2))" +repage "$WORK/button.png" 2>/dev/null
}
# differing FILE-A FILE-B: how many pixels differ.
differing() {
  compare -metric AE -fuzz 2% "$1" "$2" null: 2>&1 | sed 's/[^0-9].*//'
}

open_demo_window
window_origin "$MAIN"
MX=$WX MY=$WY
xdotool mousemove 0 0
BW=$(identify -format %w "$WORK/demo/uninstall1.jpg")
BH=$(identify -format %h "$WORK/demo/uninstall1.jpg")
convert "$WORK/demo/uninstall2.jpg" -type TrueColor "$WORK/hovered.png"
convert "$WORK/demo/uninstall1.jpg" -type TrueColor "$WORK/normal.png"

# A stray Enter does nothing: no dialog opens, the window stays as it was.
press_key "$MAIN" Return
sleep 0.5
expect_eq "$(xdotool search --onlyvisible --name '^Otev' 2>/dev/null | head -n1)" "" "Enter with no focused button"
shown_button 124 310 "$BW" "$BH"
expect_eq "$(differing "$WORK/button.png" "$WORK/normal.png")" 0 "the first button before any Tab"

# Tab: the first button created (Odinstalovat) shows its hovered picture and
# the dotted mark: the picture differs from the hovered one only on the
# mark's rectangle, two pixels inside the edge.
press_key "$MAIN" Tab
sleep 0.5
shown_button 124 310 "$BW" "$BH"
convert "$WORK/button.png" -fill black -draw "rectangle 2,2 $((BW - 3)),$((BH - 3))" "$WORK/outside.png"
convert "$WORK/hovered.png" -fill black -draw "rectangle 2,2 $((BW - 3)),$((BH - 3))" "$WORK/outside-expected.png"
expect_eq "$(differing "$WORK/outside.png" "$WORK/outside-expected.png")" 0 "the focused button's picture outside the mark"
convert "$WORK/button.png" -fill black -draw "rectangle 3,3 $((BW - 4)),$((BH - 4))" "$WORK/ring.png"
convert "$WORK/hovered.png" -fill black -draw "rectangle 3,3 $((BW - 4)),$((BH - 4))" "$WORK/ring-expected.png"
RING=$(differing "$WORK/ring.png" "$WORK/ring-expected.png")
if [ "${RING:-0}" -gt $((BW / 2)) ]; then pass; else fail "no focus mark on the focused button ($RING pixels differ)"; fi

# Escape leaves the window open.
press_key "$MAIN" Escape
sleep 0.5
if xdotool getwindowname "$MAIN" >/dev/null 2>&1 && [ "$(ps -o stat= -p "$SETUP_PID" 2>/dev/null)" != "" ]; then
  pass
else
  fail "Escape closed the window"
fi

# Tab to Instalovat: the button the focus left shows normal. Enter opens the
# open-file dialog, answered with keys.
press_key "$MAIN" Tab
sleep 0.5
shown_button 124 310 "$BW" "$BH"
expect_eq "$(differing "$WORK/button.png" "$WORK/normal.png")" 0 "the button the focus left shows normal"
press_key "$MAIN" Return
DIALOG=$(wait_window '^Otev')
if [ -z "$DIALOG" ]; then
  fail "Enter on Instalovat did not open the open-file dialog" "$(cat "$WORK/setup.log")"
  finish
  exit
fi
pass
xdotool windowfocus --sync "$DIALOG"
xdotool type --delay 5 "$WORK/game/Hra.exe"
xdotool key Return
BOX=$(wait_window '^setup$')
if [ -n "$BOX" ]; then
  pass
  for f in kapitoly mapa postavy; do
    if cmp -s "$WORK/demo/data/$f.txt" "$WORK/game/override/kroniky-$f.txt"; then pass; else fail "$f.txt not copied"; fi
  done
  press_key "$BOX" Return
  window_gone "$BOX" && pass || fail "Return did not close the message"
else
  fail "the closing message did not appear" "$(cat "$WORK/setup.log")"
fi

# The key that closed the message does not click Instalovat again.
sleep 0.5
expect_eq "$(xdotool search --onlyvisible --name '^Otev' 2>/dev/null | head -n1)" "" "no second install after the message"

# Shift+Tab from Instalovat: Odinstalovat, then wraps to Konec; Space quits.
press_key "$MAIN" shift+Tab
press_key "$MAIN" shift+Tab
press_key "$MAIN" space
if wait_exit; then
  expect_eq "$SETUP_STATUS" 0 "exit code after Space on Konec"
else
  fail "Space on Konec did not end the program"
fi

# The ask dialog by keys alone.
A=$(new_addon ask)
write_rules "$A" <<'RULES'
[Init]
SET NAME Jan
SET SURNAME Novak
ASK4VARS WINWIDTH 300 WINHEIGHT 150 X 10 Y 10 W 200 NAME Y 40 SURNAME
SET _TITLE Stored ${NAME} ${SURNAME}
RULES

ask_with_keys() {
  start_setup "$A"
  local dialog
  dialog=$(timeout 10 xdotool search --sync --onlyvisible --pid "$SETUP_PID" 2>/dev/null | head -n1)
  if [ -z "$dialog" ]; then
    fail "the ask dialog did not appear" "$(cat "$WORK/setup.log")"
    return
  fi
  xdotool windowfocus --sync "$dialog"
  sleep 0.3
  # The first box's text is selected: typing replaces it.
  xdotool type --delay 20 "Petr"
  xdotool key Tab
  xdotool key ctrl+a
  xdotool type --delay 20 "Svoboda"
  xdotool key "$1"
}

ask_with_keys Return
TITLE=$(wait_window '^Stored ')
expect_eq "$([ -n "$TITLE" ] && xdotool getwindowname "$TITLE")" "Stored Petr Svoboda" "Enter confirms the typed boxes"
kill "$SETUP_PID" 2>/dev/null
wait "$SETUP_PID" 2>/dev/null
SETUP_PID=""

ask_with_keys Escape
TITLE=$(wait_window '^Stored ')
expect_eq "$([ -n "$TITLE" ] && xdotool getwindowname "$TITLE")" "Stored Jan Novak" "Escape cancels"

finish

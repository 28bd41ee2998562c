#!/usr/bin/env bash
# setup.exe under Wine driven by the keyboard alone: the demo add-on installed
# with Tab and Enter (a stray Enter first does nothing, Escape leaves the
# window open, the first Tab shows the first button's hovered picture), the
# system's open-file dialog answered with typed keys, the closing message
# with Enter, Konec reached with Shift+Tab and pressed with Space; then the
# ask dialog filled with keys (the first box's text selected, Tab to the
# second) and confirmed with Enter, and cancelled with Escape.
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/gui_lib.sh"
. "$(dirname "$0")/wine_gui_lib.sh"
skip_without_setup_exe
start_xvfb
prepare_prefix

open_demo_window
window_origin "$MAIN"
MX=$WX MY=$WY
xdotool mousemove 0 0
sleep 1
BW=$(identify -format %w "$WORK/demo/uninstall1.jpg")
BH=$(identify -format %h "$WORK/demo/uninstall1.jpg")
convert "$WORK/demo/uninstall2.jpg" -fill black -draw "rectangle 2,2 $((BW - 3)),$((BH - 3))" -type TrueColor \
  "$WORK/hovered-outside.png"

press_key "$MAIN" Return
sleep 1
OTHER=$(xdotool search --onlyvisible --class 'setup.exe' 2>/dev/null | grep -vx "$MAIN" | head -n1)
expect_eq "$OTHER" "" "Enter with no focused button opens nothing"

press_key "$MAIN" Tab
sleep 1
import -window root -crop "${BW}x${BH}+$((MX + 124))+$((MY + 310))" +repage "$WORK/button.png"
convert "$WORK/button.png" -fill black -draw "rectangle 2,2 $((BW - 3)),$((BH - 3))" -type TrueColor "$WORK/outside.png"
DIFF=$(compare -metric AE -fuzz 2% "$WORK/outside.png" "$WORK/hovered-outside.png" null: 2>&1 | sed 's/[^0-9].*//')
expect_eq "$DIFF" 0 "the focused button's hovered picture outside the mark"

press_key "$MAIN" Escape
sleep 1
if xdotool getwindowname "$MAIN" >/dev/null 2>&1; then pass; else fail "Escape closed the window"; fi

press_key "$MAIN" Tab
press_key "$MAIN" Return
DIALOG=$(wait_new_window "$MAIN")
if [ -z "$DIALOG" ]; then
  fail "Enter on Instalovat did not open the open-file dialog" "$(cat "$WORK/setup.log")"
  finish
  exit
fi
pass
sleep 1
xdotool windowfocus --sync "$DIALOG"
xdotool type --delay 10 "$(windows_path "$WORK/game/Hra.exe")"
xdotool key Return
BOX=$(timeout 60 xdotool search --sync --onlyvisible --name '^setup$' 2>/dev/null | head -n1)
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

sleep 1
press_key "$MAIN" shift+Tab
press_key "$MAIN" shift+Tab
press_key "$MAIN" space
if wait_exit; then
  expect_eq "$SETUP_STATUS" 0 "exit code after Space on Konec"
else
  fail "Space on Konec did not end the program"
fi

A=$(new_addon ask)
write_rules "$A" <<'RULES'
[Init]
SET NAME Jan
SET SURNAME Novak
ASK4VARS WINWIDTH 300 WINHEIGHT 150 X 10 Y 10 W 200 NAME Y 40 SURNAME
SET _TITLE Stored ${NAME} ${SURNAME}
RULES

ask_with_keys() {
  start_setup_exe "$A"
  local dialog
  dialog=$(wait_new_window)
  if [ -z "$dialog" ]; then
    fail "the ask dialog did not appear" "$(cat "$WORK/setup.log")"
    return
  fi
  sleep 1
  xdotool windowfocus --sync "$dialog"
  xdotool type --delay 20 "Petr"
  xdotool key Tab
  xdotool type --delay 20 "Svoboda"
  xdotool key "$1"
}

# Tab selects the whole text of the box it enters, as the system's dialogs do.
ask_with_keys Return
TITLE=$(wait_wine_window '^Stored ')
expect_eq "$([ -n "$TITLE" ] && xdotool getwindowname "$TITLE")" "Stored Petr Svoboda" "Enter confirms the typed boxes"
kill "$SETUP_PID" 2>/dev/null
wait "$SETUP_PID" 2>/dev/null
SETUP_PID=""

ask_with_keys Escape
TITLE=$(wait_wine_window '^Stored ')
expect_eq "$([ -n "$TITLE" ] && xdotool getwindowname "$TITLE")" "Stored Jan Novak" "Escape cancels"

finish

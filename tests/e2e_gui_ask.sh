#!/usr/bin/env bash
# The windowed installer's ask dialog under a virtual X server: a box is typed
# into with xdotool and the dialog confirmed or cancelled; the script then
# puts the stored value into the main window's title, which is read back.
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/gui_lib.sh"

skip_without_setup
start_xvfb

A=$(new_addon gui)
write_rules "$A" <<'RULES'
[Init]
SET NAME Jan
ASK4VARS WINWIDTH 300 WINHEIGHT 150 X 10 Y 10 W 200 NAME
SET _TITLE Stored ${NAME}
RULES

# open_dialog: runs setup on the add-on and waits for the ask dialog
# (the main window shows only after [Init], so the first window is the dialog).
open_dialog() {
  start_setup "$A"
  DIALOG=$(timeout 10 xdotool search --sync --onlyvisible --pid "$SETUP_PID" 2>/dev/null | head -n1)
}

# main_title EXPECTED: waits for the main window titled EXPECTED; prints the
# title of the window found.
main_title() {
  local win
  win=$(wait_window "^$1\$")
  [ -n "$win" ] && xdotool getwindowname "$win"
}

stop_setup() {
  kill "$SETUP_PID" 2>/dev/null
  wait "$SETUP_PID" 2>/dev/null
  SETUP_PID=""
}

# Confirm after typing: the box's text is stored trimmed.
open_dialog
if [ -z "$DIALOG" ]; then
  fail "the ask dialog did not appear" "$(cat "$WORK/setup.log")"
else
  pass
  # The box lies at (10, 10) of the client area; OK at (0, 100), 75 x 25.
  xdotool mousemove --window "$DIALOG" 40 20 click 1
  xdotool key ctrl+a
  xdotool type --delay 20 "  Petr Novak  "
  xdotool mousemove --window "$DIALOG" 30 110 click 1
  expect_eq "$(main_title 'Stored Petr Novak')" "Stored Petr Novak" "typed text stored trimmed"
fi
stop_setup

# Escape closes the dialog without storing anything.
open_dialog
if [ -z "$DIALOG" ]; then
  fail "the ask dialog did not appear a second time" "$(cat "$WORK/setup.log")"
else
  xdotool mousemove --window "$DIALOG" 40 20 click 1
  xdotool type --delay 20 "changed"
  xdotool key Escape
  expect_eq "$(main_title 'Stored Jan')" "Stored Jan" "closing stores nothing"
fi
stop_setup

finish

#!/usr/bin/env bash
# The windowed installer's ask dialog under a virtual X server: a box is typed
# into with xdotool and the dialog confirmed or cancelled; the script then
# puts the stored value into the main window's title, which is read back.
. "$(dirname "$0")/lib.sh"

SETUP="${SETUP_BIN_DIR:-$(dirname "$0")/../build}/setup"
if [ ! -x "$SETUP" ]; then
  echo "skipped: $SETUP is not built"
  exit 0
fi

# A display of our own: Xvfb picks a free number and tells it through fd 3.
XVFB_PID=""
SETUP_PID=""
cleanup() {
  [ -n "$SETUP_PID" ] && kill "$SETUP_PID" 2>/dev/null
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null
  rm -rf "$WORK"
}
trap cleanup EXIT
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$WORK/display" >/dev/null 2>&1 &
XVFB_PID=$!
for _ in $(seq 50); do [ -s "$WORK/display" ] && break; sleep 0.1; done
if [ ! -s "$WORK/display" ]; then
  echo "FAIL: Xvfb did not start"
  exit 1
fi
export DISPLAY=":$(head -n1 "$WORK/display")"

A=$(new_addon gui)
write_rules "$A" <<'RULES'
[Init]
SET NAME Jan
ASK4VARS WINWIDTH 300 WINHEIGHT 150 X 10 Y 10 W 200 NAME
SET _TITLE Stored ${NAME}
RULES

# start_setup: runs setup on the add-on and waits for the ask dialog
# (the main window shows only after [Init], so the first window is the dialog).
start_setup() {
  "$SETUP" "$A" >"$WORK/setup.log" 2>&1 &
  SETUP_PID=$!
  DIALOG=$(timeout 10 xdotool search --sync --onlyvisible --pid "$SETUP_PID" 2>/dev/null | head -n1)
}

# main_title EXPECTED: waits for the main window titled EXPECTED; prints the
# title of the window found.
main_title() {
  local win
  win=$(timeout 10 xdotool search --sync --onlyvisible --name "^$1\$" 2>/dev/null | head -n1)
  [ -n "$win" ] && xdotool getwindowname "$win"
}

stop_setup() {
  kill "$SETUP_PID" 2>/dev/null
  wait "$SETUP_PID" 2>/dev/null
  SETUP_PID=""
}

# Confirm after typing: the box's text is stored trimmed.
start_setup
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
start_setup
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

#!/usr/bin/env bash
# The windowed installer at the desktop's scale under a virtual X server:
# with no resolution set and with Xft.dpi 96 the demo's window is as it
# always was; with Xft.dpi 192 (and with GDK_SCALE=2) it is twice the
# background's size, a button's normal picture appears pixel for pixel at
# twice its size, the info label's text is about twice as tall, and a click
# at the scaled position of Konec ends the program.
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/gui_lib.sh"
skip_without_setup
# The server keeps the root window's resources when the last client goes.
start_xvfb -noreset

SOURCE_DIR=${SETUP_SOURCE_DIR:-$(dirname "$0")/..}
cp -r "$SOURCE_DIR/examples/demo" "$WORK/demo"

# set_resources TEXT: the X resources programs read when they connect.
set_resources() {
  if [ -n "$1" ]; then
    xprop -root -f RESOURCE_MANAGER 8s -set RESOURCE_MANAGER "$1"
  else
    xprop -root -remove RESOURCE_MANAGER
  fi
}

# run_demo FACTOR [ENV...]: starts the demo, checks its size, its Odinstalovat
# button and clicks Konec at the scaled place; leaves the info label's text
# rows in ROWS.
run_demo() {
  FACTOR=$1
  shift
  env "$@" "$SETUP" "$WORK/demo" >"$WORK/setup.log" 2>&1 &
  SETUP_PID=$!
  local main
  main=$(wait_window '^Kroniky Severu - instalace$')
  if [ -z "$main" ]; then
    fail "x$FACTOR: the demo's window did not appear" "$(cat "$WORK/setup.log")"
    return
  fi
  window_origin "$main"
  expect_eq "$WW x $WH" "$((560 * FACTOR)) x $((360 * FACTOR))" "x$FACTOR: window size"
  xdotool mousemove 0 0
  sleep 1
  import -window root -crop "${WW}x${WH}+$WX+$WY" +repage "$WORK/shown.png"
  expect_eq "$(demo_button_exact "$WORK/shown.png" "$FACTOR")" 0 \
    "x$FACTOR: pixels of the button that differ from its picture enlarged"
  ROWS=$(demo_text_rows "$WORK/shown.png" "$FACTOR")
  # Konec at (404, 310) of the script; a click in its middle, scaled.
  xdotool mousemove $((WX + (404 + 56) * FACTOR)) $((WY + (310 + 18) * FACTOR)) sleep 0.2 click 1
  if wait_exit; then
    expect_eq "$SETUP_STATUS" 0 "x$FACTOR: exit code after a click on Konec"
  else
    fail "x$FACTOR: a click at Konec's scaled place did not end the program"
    kill "$SETUP_PID" 2>/dev/null
    wait "$SETUP_PID" 2>/dev/null
    SETUP_PID=""
  fi
}

set_resources ""
run_demo 1
ROWS_PLAIN=$ROWS

set_resources "Xft.dpi:	96"
run_demo 1
expect_eq "$ROWS" "$ROWS_PLAIN" "Xft.dpi 96: the info text as without a resolution"

set_resources "Xft.dpi:	192"
run_demo 2
# The text is drawn with the font at twice its size: about twice as many rows
# (a font's pixel height rounds on its own at each size: 13 and 27 pixels for
# 10 points, and its smoothed edges reach further).
if [ "$ROWS_PLAIN" -gt 0 ] && [ $((ROWS * 10)) -ge $((ROWS_PLAIN * 17)) ] && [ $((ROWS * 10)) -le $((ROWS_PLAIN * 24)) ]; then
  pass
else
  fail "Xft.dpi 192: the info text covers $ROWS rows, at 96 dpi $ROWS_PLAIN"
fi

set_resources ""
run_demo 2 GDK_SCALE=2

finish

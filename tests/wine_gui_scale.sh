#!/usr/bin/env bash
# setup.exe under Wine at the display's scale. At 96 dots per inch the demo's
# window is as it always was; with the Wine prefix set to 192 dots per inch
# the window is twice the background's size, a button's normal picture
# appears pixel for pixel at twice its size, the info label's text is about
# twice as tall, and a click at the scaled position of Konec ends the program.
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/gui_lib.sh"
. "$(dirname "$0")/wine_gui_lib.sh"
skip_without_setup_exe
start_xvfb
prepare_prefix

SOURCE_DIR=${SETUP_SOURCE_DIR:-$(dirname "$0")/..}
cp -r "$SOURCE_DIR/examples/demo" "$WORK/demo"

# set_dpi N: the prefix's screen resolution, which Wine reads as a program starts.
set_dpi() {
  wine_cmd reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null 2>&1
}
# The other screen tests measure at 96.
trap 'set_dpi 96; wine_cleanup' EXIT

# run_demo FACTOR: starts the demo, checks its size and its Odinstalovat
# button, clicks Konec at the scaled place; leaves the info text's rows in ROWS.
run_demo() {
  FACTOR=$1
  start_setup_exe "$WORK/demo"
  local main
  main=$(wait_wine_window '^Kroniky Severu - instalace$')
  if [ -z "$main" ]; then
    fail "x$FACTOR: the demo's window did not appear" "$(cat "$WORK/setup.log")"
    return
  fi
  window_origin "$main"
  expect_eq "$WW x $WH" "$((560 * FACTOR)) x $((360 * FACTOR))" "x$FACTOR: window size"
  xdotool mousemove 0 0
  sleep 1
  import -window root -crop "${WW}x${WH}+$WX+$WY" +repage "$WORK/shown.png"
  cp "$WORK/shown.png" "${SETUP_BIN_DIR:-$WORK}/demo-screenshot-wine-x$FACTOR.png" 2>/dev/null
  expect_eq "$(demo_button_exact "$WORK/shown.png" "$FACTOR")" 0 \
    "x$FACTOR: pixels of the button that differ from its picture enlarged"
  ROWS=$(demo_text_rows "$WORK/shown.png" "$FACTOR")
  click_at $((WX + (404 + 56) * FACTOR)) $((WY + (310 + 18) * FACTOR))
  if wait_exit; then
    expect_eq "$SETUP_STATUS" 0 "x$FACTOR: exit code after a click on Konec"
  else
    fail "x$FACTOR: a click at Konec's scaled place did not end the program"
    kill "$SETUP_PID" 2>/dev/null
    wait "$SETUP_PID" 2>/dev/null
    SETUP_PID=""
  fi
}

set_dpi 96
run_demo 1
ROWS_PLAIN=$ROWS

set_dpi 192
run_demo 2
if [ "$ROWS_PLAIN" -gt 0 ] && [ $((ROWS * 10)) -ge $((ROWS_PLAIN * 17)) ] && [ $((ROWS * 10)) -le $((ROWS_PLAIN * 24)) ]; then
  pass
else
  fail "192 dpi: the info text covers $ROWS rows, at 96 dpi $ROWS_PLAIN"
fi

finish

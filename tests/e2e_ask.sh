#!/usr/bin/env bash
# ASK4VARS through the headless runner: the question it prints and the
# answers --answer gives.
. "$(dirname "$0")/lib.sh"

A=$(new_addon ask)
write_rules "$A" <<'RULES'
[Init]
SET NAME Jan
ASK4VARS WINWIDTH 300 WINHEIGHT 150 X 10 Y 10 W 200 NAME Y 40 SURNAME
MESSAGE [${NAME}] [${SURNAME}]
RULES

run_console "$A" --answer ok
expect_status 0 "confirmed unchanged"
expect_contains "question [ask]: " "question event"
expect_contains "dialog: at 192,107 size 300x150, border" "dialog geometry"
expect_contains 'box 1: NAME = "Jan" at 10,10 size 200x21' "first box offers the value"
expect_contains 'box 2: SURNAME = "SURNAME" at 10,40 size 200x21' "missing variable offers its name"
expect_contains "button 1: &OK at 0,100 size 75x25 (OK)" "standard OK button"
expect_contains "button 2: &Cancel at 100,100 size 75x25 (Cancel)" "standard Cancel button"
expect_contains "message [setup-console]: [Jan] [SURNAME]" "name stored as its own value"

run_console "$A" --answer 'ok:surname=  Dvořák ;#1=Petr=Pavel;;x'
expect_status 0 "typed answer"
expect_contains "message [setup-console]: [Petr=Pavel;x] [Dvořák]" "typed texts stored trimmed, = and ; kept"

for answer in cancel ""; do
  run_console "$A" --answer "$answer"
  expect_contains "result: cancel" "cancel '$answer'"
  expect_contains "Chyba na radku 4 - Neznámá proměnná SURNAME." "missing variable stays missing on '$answer'"
done
run_console "$A"
expect_contains "result: cancel" "no answer left cancels"

# An answer that fits no box stops the run as a bad command line.
run_console "$A" --answer 'ok:FIRSTNAME=x'
expect_status 2 "unknown box name"
expect_contains "setup-console: --answer: the ask dialog has no box named FIRSTNAME" "unknown box message"
expect_not_contains "message [setup-console]" "the script stops there"
run_console "$A" --answer 'yes'
expect_status 2 "answer of no known form"
run_console "$A" --answer 'ok:#3=x'
expect_contains "has no box #3 (it has 2)" "box number out of range"

# Image buttons, a background and the main window as reference (JSON).
B=$(new_addon images)
printf 'BM' > "$B/broken.bmp"
write_rules "$B" <<'RULES'
[Init]
ASK4VARS WINX 20 WINY 30 OKBUTTON 5 6 none NONE NONE NONE A
MESSAGE ${A}
ASK4VARS A BACKGROUND broken.bmp
MESSAGE never
RULES
run_console --json "$B" --answer 'ok:A=a' --answer ok
expect_status 1 "bad background picture"
# During [Init] the main window still stands at its design position 526,356.
expect_contains '"left":546,"top":386,"width":61,"height":50,"border":true' "relative position, half the main window"
expect_contains '{"kind":"push","caption":"&Cancel","result":2,"left":100,"top":0' "standard Cancel beside the image OK"
expect_contains '{"kind":"image","result":1,"left":5,"top":6,"width":0,"height":0}' "image OK button without pictures"
expect_contains '"text":"a"' "confirmed through the answer"
expect_contains '"event":"error"' "line error"
expect_contains 'Chyba na radku 4 - ' "error carries the line number"
# The failing dialog is never shown: exactly one question was asked.
expect_eq "$(grep -c '"event":"question"' <<<"$OUT")" 1 "no question for the failing line"
expect_not_contains "never" "section stops at the error"

finish

#!/usr/bin/env bash
# setup.exe under Wine asked what a screen reader asks (MSAA, through
# AccessibleObjectFromWindow in a program of its own): the demo's window
# answers with its title, the info and path labels as text with their
# current content, and its three buttons as push buttons named after their
# sections; the default action of Konec ends the program.
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/gui_lib.sh"
. "$(dirname "$0")/wine_gui_lib.sh"
skip_without_setup_exe
READER="${SETUP_BIN_DIR:-}/read_accessible.exe"
[ -f "$READER" ] || skip_test "$READER is not built"
start_xvfb
prepare_prefix

open_demo_window
pass

OUT=$(WINEDEBUG=${READER_DEBUG:--all} wine_cmd "$READER" "Kroniky Severu - instalace" click 5 2>&1 | tr -d '\r')
INFO=$(sed -n 's/^SET _INFO //p' "$WORK/demo/Rules.txt" | head -n1 | iconv -f CP1250 -t UTF-8 | tr -d '\r')
expected="window|client|Kroniky Severu - instalace|5
child 1|text|$INFO
child 2|text|C:\\Hry\\Kroniky Severu\\
child 3|pushbutton|Odinstalovat
child 4|pushbutton|Instalovat
child 5|pushbutton|Konec
click|done"
expect_eq "$OUT" "$expected" "what the window tells a screen reader"
if wait_exit; then
  expect_eq "$SETUP_STATUS" 0 "exit code after the reader pressed Konec"
else
  fail "the reader's press of Konec did not end the program"
fi

finish

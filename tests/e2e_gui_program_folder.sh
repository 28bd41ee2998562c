#!/usr/bin/env bash
# The windowed installer started from another folder, without an argument,
# finds the Rules.txt beside its own program file.
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/gui_lib.sh"
skip_without_setup
start_xvfb

A=$(new_addon beside)
cp "$SETUP" "$A/setup"
printf '[Init]\r\nMKDIR hotovo\r\nQUIT\r\n' > "$A/Rules.txt"
mkdir "$WORK/elsewhere"
(cd "$WORK/elsewhere" && timeout 20 "$A/setup" >"$WORK/setup.log" 2>&1)
STATUS=$?
OUT=$(cat "$WORK/setup.log")
expect_status 0 "setup ends at the QUIT of [Init]"
expect_file "$A/hotovo" "the script beside the program ran"
expect_no_file "$WORK/elsewhere/hotovo" "nothing made in the folder it was started in"

# A Rules.txt in the current folder still wins.
printf '[Init]\r\nMKDIR zde\r\nQUIT\r\n' > "$WORK/elsewhere/Rules.txt"
(cd "$WORK/elsewhere" && timeout 20 "$A/setup" >"$WORK/setup.log" 2>&1)
expect_file "$WORK/elsewhere/zde" "the current folder's Rules.txt ran"
expect_no_file "$A/zde" "not the one beside the program"

finish

#!/usr/bin/env bash
# How setup.exe finds its add-on under Wine, on a virtual X server: the
# installer alone, as Windows runs it out of a zip archive, says to unpack the
# add-on and names the folder it searched; started elsewhere, it runs the
# Rules.txt beside itself, also in a folder named in Cyrillic (through its
# short name); --help answers in a message box. The boxes' texts are read by
# a small Windows program in the same Wine session (window_text.c).
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/gui_lib.sh"
. "$(dirname "$0")/wine_gui_lib.sh"
skip_without_setup_exe
WINDOW_TEXT="${SETUP_BIN_DIR:-}/window_text.exe"
start_xvfb
prepare_prefix

# box_text CAPTION: the texts of the box with that caption (closed after).
box_text() { OUT=$(wine_cmd "$WINDOW_TEXT" "$1" 2>/dev/null | tr -d '\r'); }

# The installer alone in a temporary folder, started with no argument.
LONE=$WORK/Temp1_addon.zip
mkdir -p "$LONE" "$WORK/elsewhere"
cp "$SETUP_EXE" "$LONE/setup.exe"
(cd "$WORK/elsewhere" && WINE_DISPLAY=$DISPLAY "$WINE_RUN" "$WINE_ARCH" "$GUI_PREFIX" "$LONE/setup.exe" >"$WORK/setup.log" 2>&1) &
SETUP_PID=$!
box_text setup
expect_contains "Unpack the whole add-on" "the lone installer says to unpack the add-on"
expect_contains "Temp1_addon.zip" "and names the folder it searched"
# Its main window stays open in its first state; every Wine program of the
# test's prefix ends here, so no window of this run is found by the next.
WINEPREFIX=$GUI_PREFIX "$WINESERVER" -k 2>/dev/null
wait "$SETUP_PID" 2>/dev/null
SETUP_PID=""

# Beside its Rules.txt in a folder named in Cyrillic, started from elsewhere.
GAMES=$WORK/Игры
mkdir -p "$GAMES"
cp "$SETUP_EXE" "$GAMES/setup.exe"
printf '[Init]\r\nMKDIR hotovo\r\nQUIT\r\n' > "$GAMES/Rules.txt"
(cd "$WORK/elsewhere" && WINE_DISPLAY=$DISPLAY timeout 60 "$WINE_RUN" "$WINE_ARCH" "$GUI_PREFIX" "$GAMES/setup.exe" >"$WORK/setup.log" 2>&1)
STATUS=$?
OUT=$(cat "$WORK/setup.log")
expect_status 0 "setup.exe ends at the QUIT of [Init]"
expect_file "$GAMES/hotovo" "the Rules.txt beside the program ran, in the Cyrillic folder"
expect_no_file "$WORK/elsewhere/hotovo" "nothing made where it was started"

# --help: a message box, no window of the installer.
(cd "$WORK/elsewhere" && WINE_DISPLAY=$DISPLAY "$WINE_RUN" "$WINE_ARCH" "$GUI_PREFIX" "$LONE/setup.exe" --help >"$WORK/setup.log" 2>&1) &
SETUP_PID=$!
box_text setup
expect_contains "Usage: setup.exe [ADDON-FOLDER]" "--help answers in a message box"
wait_exit && expect_eq "$SETUP_STATUS" 0 "--help ends with 0" || fail "--help did not end once its box closed"
finish

#!/usr/bin/env bash
# EXEC through the headless runner: a program with quoted parameters, a
# missing file, documents and Windows programs.
. "$(dirname "$0")/lib.sh"

# wait_for FILE: waits up to 20 s for a file that a started program renames into place.
wait_for() {
  local i
  for ((i = 0; i < 2000; i++)); do [ -e "$1" ] && return 0; sleep 0.01; done
  return 1
}

# A program under a folder with blanks writes its folder and arguments.
A=$(new_addon program)
mkdir -p "$A/Moje nástroje"
if on_windows; then
  # A Windows program built with the tests does the same.
  PROGRAM="record args.exe"
  cp "$SETUP_BIN_DIR/record_args.exe" "$A/Moje nástroje/$PROGRAM"
  STARTED_IN=$(wine_tool winepath -w "$A" | tr -d '\r')
else
  PROGRAM="record args.sh"
  cat > "$A/Moje nástroje/$PROGRAM" <<'SH'
#!/bin/sh
exec >/dev/null 2>&1
{ pwd; for a in "$@"; do printf '[%s]\n' "$a"; done; } > args.tmp.$$ && mv args.tmp.$$ args.txt
SH
  chmod +x "$A/Moje nástroje/$PROGRAM"
  STARTED_IN=$A
fi
sed "s/@PROGRAM@/$PROGRAM/" <<'RULES' | write_rules "$A"
[Init]
SET Name Jan Novák
SET _CMD_PARAMS -silent "C:\Program Files\Hra" "${Name}" "say \"hi\"" a\\b
EXEC Moje nástroje\@PROGRAM@
MESSAGE started
RULES
run_console "$A"
expect_status 0 "program started"
expect_contains "message [setup-console]: started" "script goes on"
if wait_for "$A/args.txt"; then
  expect_eq "$(tr -d '\r' < "$A/args.txt")" "$STARTED_IN
[-silent]
[C:\\Program Files\\Hra]
[Jan Novák]
[say \"hi\"]
[a\\\\b]" "arguments by the Windows rules, started in the installer's folder"
else
  fail "the program never ran"
fi

# A missing file or folder: the name as written, no dot after ")".
B=$(new_addon missing)
printf '[Init]\r\nEXEC nic.exe\r\n' > "$B/Rules.txt"
run_console "$B"
expect_contains "error [setup-console]: Chyba na radku 2 - Soubor nenalezen (nic.exe)" "missing file"
expect_not_contains "(nic.exe)." "no final dot"
printf '[Init]\r\nEXEC Neni tu\\setup.exe\r\n' > "$B/Rules.txt"
run_console "$B"
expect_contains "Chyba na radku 2 - Cesta nenalezena (Neni tu\\setup.exe)" "missing folder"

# Documents open with xdg-open (a stand-in first on PATH); its failure is a
# missing association. Windows opens them with the program associated to
# them, and starts its programs itself.
if skip_on_windows "xdg-open and Wine are the Linux build's openers"; then
  finish
  exit
fi
C=$(new_addon document)
echo hello > "$C/readme.txt"
mkdir -p "$WORK/bin"
cat > "$WORK/bin/xdg-open" <<'SH'
#!/bin/sh
exec >/dev/null 2>&1
printf '%s' "$*" > opened.tmp && mv opened.tmp opened.txt
exit ${OPENER_STATUS:-0}
SH
chmod +x "$WORK/bin/xdg-open"
printf '[Init]\r\nEXEC readme.txt\r\nMESSAGE opened\r\n' > "$C/Rules.txt"
PATH="$WORK/bin:$PATH" run_console "$C"
expect_status 0 "document opened"
expect_contains "message [setup-console]: opened" "script goes on after a document"
expect_eq "$(cat "$C/opened.txt" 2>/dev/null)" "$C/readme.txt" "xdg-open got the document's full name"
OPENER_STATUS=4 PATH="$WORK/bin:$PATH" run_console "$C"
expect_contains "Chyba na radku 2 - Se souborem nebyl asociován žádný program (readme.txt)" "no associated program"

# A Windows program without Wine.
D=$(new_addon windows)
printf 'MZ' > "$D/setup.exe"
printf '[Init]\r\nEXEC setup.exe\r\n' > "$D/Rules.txt"
mkdir -p "$WORK/nothing"
PATH="$WORK/nothing" run_console "$D"
expect_contains "Chyba na radku 2 - Špatný formát (setup.exe)" "no Wine"

finish

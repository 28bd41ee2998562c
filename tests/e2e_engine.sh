#!/usr/bin/env bash
# Start-up, errors, messages and the headless runner's command line.
. "$(dirname "$0")/lib.sh"

A=$(new_addon basic)
write_rules "$A" <<'RULES'
[Init]
SET _TITLE Instalace čeština
SET _INFO Řádek jedna\nŘádek dva
MESSAGE Ahoj ${_TITLE}
FOO
SET never 1
RULES
run_console "$A" ignored-second-argument
expect_status 1 "a failed line"
expect_contains "message [setup-console]: Ahoj Instalace čeština" "message in UTF-8"
expect_contains "error [setup-console]: Chyba na radku 5 - Neplatny prikaz: FOO." "line error with final dot"
expect_contains "state [Instalace čeština]: Řádek jedna" "refresh done by SET"
expect_contains "width: 123" "design size kept"

# Started in the add-on folder without arguments.
run_console_here() { OUT=$(cd "$1" && "$SETUP_CONSOLE" 2>&1); STATUS=$?; }
B=$(new_addon here)
printf '[Init]\r\nSET _TARGETPATH D:\\Hry\\\r\n' > "$B/Rules.txt"
run_console_here "$B"
expect_status 0 "clean run"
expect_contains "path: D:\\Hry\\" "path label"
expect_contains "state [No Title]:  " "defaults after the final refresh"

# Rules.txt missing: no dot is added to a text ending in ")".
C=$(new_addon norules)
run_console "$C"
expect_status 1 "no Rules.txt"
expect_contains "error [setup-console]: Nemohu načíst pravidla pro instalaci (soubor Rules.txt)" "load error"
expect_not_contains "Rules.txt)." "no final dot after )"
expect_contains "state [Instalovač]: MainInfo" "design state after a failed start"

# A missing folder as the first argument.
run_console "$WORK/does-not-exist"
expect_status 1 "missing folder"
expect_contains "error [setup-console]: File not found." "I/O error text"

# No [Init]: the error is not wrapped with a line number and gets a dot.
D=$(new_addon noinit)
printf '[Other]\r\nSET a 1\r\n' > "$D/Rules.txt"
run_console "$D"
expect_contains "error [setup-console]: Sekce Init neexistuje." "missing Init"

# QUIT in Init: its message, exit 0, nothing after it runs.
E=$(new_addon quit)
printf '[Init]\r\nSET X x\r\nQUIT Konec\\n ${X}\r\nMESSAGE never\r\n' > "$E/Rules.txt"
run_console "$E"
expect_status 0 "QUIT exits 0"
expect_contains "message [setup-console]: Konec\\n x" "QUIT text unconverted"
expect_not_contains "never" "nothing after QUIT"

# An empty ERROR: "Chyba na radku 2 - " ends in a blank, so no dot.
F=$(new_addon emptyerror)
printf '[Init]\r\nERROR\r\n' > "$F/Rules.txt"
run_console --json "$F"
expect_status 1 "ERROR fails"
expect_contains '{"event":"error","caption":"setup-console","text":"Chyba na radku 2 - "}' "JSON error event"
if python3 -c 'import json,sys; [json.loads(l) for l in sys.stdin]' <<<"$OUT"; then pass; else fail "every --json line is JSON" "$OUT"; fi

# A NUL byte ends the script; a lone CR ends a line.
G=$(new_addon nul-byte)  # not "nul": a device name on Windows
printf '[Init]\rSET _TITLE a\nSET _INFO b\x00\nERROR never\n' > "$G/Rules.txt"
run_console "$G"
expect_status 0 "NUL ends the text"
expect_contains "state [a]: b" "lone CR and LF line ends"

# Command line.
run_console --help
expect_status 0 "--help"
expect_contains "--answer TEXT" "help documents --answer"
run_console --bogus
expect_status 2 "unknown option"
run_console --answer
expect_status 2 "option without value"

# File questions are answered in order; an empty answer cancels.
H=$(new_addon questions)
printf '[Init]\r\nSET _TARGETPATH /tmp/\r\nGETFILEPATH F Texty|*.txt\r\nGETPATH P\r\nGETPATH Q\r\nMESSAGE [${F}] [${P}] [${Q}]\r\n' > "$H/Rules.txt"
run_console --answer /tmp/games/bg/bg.exe --answer "" "$H"
expect_contains "message [setup-console]: [/tmp/games/bg/bg.exe] [\\] [\\]" "answers in order, empty and missing cancel"

finish

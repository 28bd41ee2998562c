#!/usr/bin/env bash
# The file commands through the headless runner: folders, copies, deletions,
# renames, the current folder and file dates, with their failures.
. "$(dirname "$0")/lib.sh"
export TZ=UTC

# The everyday run: every command succeeds, letter case and "\" as on Windows.
A=$(new_addon everyday)
mkdir "$A/Data" && printf 'one' > "$A/Data/One.txt" && printf 'two' > "$A/Data/Two.txt" && printf 'x' > "$A/old.txt"
touch -d '2024-06-15 10:00:03' "$A/Data/One.txt"
write_rules "$A" <<'RULES'
[Init]
MKDIR game
MKDIR GAME\override
CP data\one.txt game\override\one.txt
CP DATA/TWO.TXT Game\Override\Dva.txt
MV game\override\dva.txt game\override\two.txt
GETFILEDATE STAMP data\one.txt
SETFILEDATE STAMP game\override\two.txt
MESSAGE ${STAMP}
RM old.txt
RMDIR not-there
CD game
TEST override\one.txt MESSAGE relative to game
QUIT
RULES
run_console "$A"
expect_status 0 "everyday script"
expect_contains "message [setup-console]: 15.6.2024 10:00:02" "GETFILEDATE text"
expect_contains "message [setup-console]: relative to game" "CD changes relative names"
expect_eq "$(cat "$A/game/override/one.txt")" "one" "copy"
expect_eq "$(cat "$A/game/override/two.txt")" "two" "copy renamed"
expect_no_file "$A/game/override/Dva.txt" "old name gone"
expect_no_file "$A/old.txt" "RM"
expect_eq "$(stat -c %Y "$A/game/override/two.txt")" "$(date -d '2024-06-15 10:00:02' +%s)" "SETFILEDATE to the even second"
expect_eq "$(ls -A "$A/game/override" | tr '\n' ' ')" "one.txt two.txt " "no temporary files"

# MKDIR raises the I/O error by code; the error display adds the final dot.
B=$(new_addon mkdir)
mkdir "$B/exists"
printf '[Init]\r\nMKDIR exists\r\n' > "$B/Rules.txt"
run_console "$B"
expect_status 1 "MKDIR of an existing folder"
expect_contains "error [setup-console]: Chyba na radku 2 - I/O error 183." "existing folder is 183"
printf '[Init]\r\nMKDIR a\\b\\c\r\n' > "$B/Rules.txt"
run_console "$B"
expect_contains "error [setup-console]: Chyba na radku 2 - Invalid filename." "missing parent"
expect_no_file "$B/a" "only one level, and not even that"
printf '[Init]\r\nMKDIR ${NOPE}\r\n' > "$B/Rules.txt"
run_console "$B"
expect_contains "error [setup-console]: Chyba na radku 2 - Neznámá proměnná NOPE." "undefined variable raises in MKDIR"

# RMDIR and RM swallow everything; MV shows its message and goes on.
C=$(new_addon quiet)
mkdir -p "$C/full/inner" && printf 'a' > "$C/a" && printf 'b' > "$C/b"
write_rules "$C" <<'RULES'
[Init]
RMDIR full
RM missing
RM ${NOPE}
RMDIR ${NOPE}
MV a b
MV ${NOPE} b
MV a ${NOPE}
MESSAGE still running
RULES
run_console "$C"
expect_status 0 "swallowed failures are no errors"
expect_contains "message [setup-console]: Soubor a nelze prejmenovat na soubor b." "MV onto an existing file"
expect_contains "message [setup-console]: Soubor  nelze prejmenovat na soubor ." "MV with an undefined first name"
expect_contains "message [setup-console]: Soubor a nelze prejmenovat na soubor ." "MV with an undefined second name"
expect_contains "message [setup-console]: still running" "script went on"
expect_eq "$(cat "$C/a")$(cat "$C/b")" "ab" "MV replaced nothing"
expect_file "$C/full/inner" "RMDIR of a full folder"

# CP failures: the named file in the text, nothing changed.
D=$(new_addon cpfail)
mkdir "$D/folder" && printf 'keep' > "$D/a.txt"
for line in 'CP a.txt folder|Cannot create file folder' 'CP a.txt A.TXT|Cannot create file A.TXT' \
            'CP none.txt b.txt|Cannot open file none.txt' 'CP a.txt no\b.txt|Cannot create file no\b.txt'; do
  printf '[Init]\r\n%s\r\n' "${line%%|*}" > "$D/Rules.txt"
  run_console "$D"
  expect_status 1 "${line%%|*}"
  expect_contains "error [setup-console]: Chyba na radku 2 - ${line#*|}." "${line%%|*}"
done
expect_eq "$(cat "$D/a.txt")" "keep" "copy onto itself changed nothing"
expect_eq "$(ls -A "$D" | tr '\n' ' ')" "Rules.txt a.txt folder " "no file created"
expect_eq "$(ls -A "$D/folder")" "" "nothing copied into the folder"

# A copy that fails part way (the file size limit stands in for a full disk)
# keeps the file it was to replace.
E=$(new_addon interrupted)
head -c 1048576 /dev/zero > "$E/big" && printf 'precious' > "$E/target"
printf '[Init]\r\nCP big target\r\n' > "$E/Rules.txt"
OUT=$(trap '' XFSZ; ulimit -f 256; "$SETUP_CONSOLE" "$E" 2>&1); STATUS=$?
expect_status 1 "interrupted copy"
expect_contains "error [setup-console]: Chyba na radku 2 - Stream write error." "write error text"
expect_eq "$(cat "$E/target")" "precious" "old target kept"
expect_eq "$(ls -A "$E" | tr '\n' ' ')" "Rules.txt big target " "no temporary file left"

# CD: failure keeps the folder and raises; later relative names follow a good CD.
G=$(new_addon cd)
mkdir "$G/Sub" && printf 'f' > "$G/file"
printf '[Init]\r\nCD missing\r\n' > "$G/Rules.txt"
run_console "$G"
expect_contains "error [setup-console]: Chyba na radku 2 - File not found." "CD to a missing folder"
printf '[Init]\r\nCD file\r\n' > "$G/Rules.txt"
run_console "$G"
expect_contains "error [setup-console]: Chyba na radku 2 - I/O error 267." "CD to a file"

# File dates: outside the DOS years, midnight, a time alone, not a date.
H=$(new_addon dates)
printf 'x' > "$H/old" && printf 'x' > "$H/midnight" && printf 'x' > "$H/target"
touch -d '1975-05-05 12:00:00' "$H/old"
touch -d '2001-02-03 00:00:00' "$H/midnight"
touch -d '2010-01-01 12:00:00' "$H/target"
write_rules "$H" <<'RULES'
[Init]
GETFILEDATE M midnight
MESSAGE [${M}]
SET T 10:00:00
SETFILEDATE T target
SET T 1.1.2100
SETFILEDATE T target
MESSAGE time alone and 2100 set nothing
SET T nonsense
SETFILEDATE T target
RULES
run_console "$H"
expect_contains "message [setup-console]: [3.2.2001]" "midnight has no time part"
expect_contains "message [setup-console]: time alone and 2100 set nothing" "silent SETFILEDATE"
expect_contains "error [setup-console]: Chyba na radku 10 - 'nonsense' is not a valid date and time." "not a date"
expect_eq "$(stat -c %Y "$H/target")" "$(date -d '2010-01-01 12:00:00' +%s)" "target date unchanged"
printf '[Init]\r\nGETFILEDATE O old\r\n' > "$H/Rules.txt"
run_console "$H"
expect_contains "error [setup-console]: Chyba na radku 2 - Invalid argument to date encode." "before 1980"
printf '[Init]\r\nGETFILEDATE O missing\r\n' > "$H/Rules.txt"
run_console "$H"
expect_contains 'error [setup-console]: Chyba na radku 2 - GetFileDate: nemuzu otevrit soubor "missing"' "open error (a closing quote gets no dot)"

finish

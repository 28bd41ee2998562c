#!/usr/bin/env bash
# PATCH2TLK through the headless runner: the table it writes, its progress,
# and the errors that must leave the old table as it was.
. "$(dirname "$0")/lib.sh"
TABLES="perl $(dirname "$0")/tlk_tables.pl"

# Files in a folder other than the ones given, such as a temporary file left behind.
stray_files() { local dir=$1; shift; ls -A "$dir" | grep -vxF "$(printf '%s\n' "$@")"; }

# ---- a whole patch run: source in the add-on, target in a sub-folder named the Windows way
A=$(new_addon patch)
mkdir "$A/Game"
$TABLES make "$A/dialog.tlk" "Hello" "Good day" "Farewell, friend" ""
printf '>1\nGood night\nand sleep well <CHARNAME>\n>3\n \n>7\nnever used\n' > "$A/patch.txt"
write_rules "$A" <<'RULES'
[Init]
SET _STRREF yes
SET _TLK_STYLE bg2
SET AUTOREPLACE /night/evening
SET AUTOREPLACE2 /1: Good/#1 Good
PATCH2TLK patch.txt dialog.tlk game\Dialog.tlk
MESSAGE progress ${_PROGRESS}
RULES
run_console "$A"
expect_status 0 "patch run"
expect_contains "message [setup-console]: progress 100" "one hundred progress updates of one point"
expect_contains "progress: 100" "the progress bar follows _PROGRESS"
DUMP=$($TABLES dump "$A/Game/Dialog.tlk")
expected='header TLK V3.0 0 4 180
0 1 SND0 5 Hello
1 7 SND1 41 #1 Good evening\nand sleep well <CHARNAME>
2 1 SND2 16 Farewell, friend
3 3 SND3 4 3:  '
expect_eq "$DUMP" "$expected" "written table"
expect_eq "$(stray_files "$A/Game" Dialog.tlk)" "" "nothing but the target in its folder"

# ---- the same file as source and target: refused, file untouched
cp "$A/dialog.tlk" "$A/before.tlk"
write_rules "$A" <<'RULES'
[Init]
SET _STRREF no
PATCH2TLK patch.txt dialog.tlk DIALOG.TLK
RULES
run_console "$A"
expect_status 1 "source as target"
expect_contains "Chyba na radku 3 - File: DIALOG.TLK" "wrapped with the target's name"
expect_contains "Cannot create file DIALOG.TLK" "cannot create"
cmp -s "$A/dialog.tlk" "$A/before.tlk" && pass || fail "source as target changed the file"

# ---- a truncated source: rejected with its name, the old target kept
B=$(new_addon truncated)
$TABLES make "$B/full.tlk" "one" "two" "three"
head -c 147 "$B/full.tlk" > "$B/cut.tlk"
printf 'old table' > "$B/out.tlk"
printf '>0\nx\n' > "$B/patch.txt"
write_rules "$B" <<'RULES'
[Init]
SET _STRREF no
PATCH2TLK patch.txt cut.tlk out.tlk
RULES
run_console "$B"
expect_status 1 "truncated source"
expect_contains "Chyba na radku 3 - File: cut.tlk" "wrapped with the source's name"
expect_contains "Vadna tabulka textu: text zaznamu 2 (na 146, delka 5) lezi mimo soubor o 147 bajtech" "names the bad entry"
expect_eq "$(cat "$B/out.tlk")" "old table" "old target kept"
expect_eq "$(stray_files "$B" Rules.txt full.tlk cut.tlk out.tlk patch.txt)" "" "no temporary file left"

# ---- a write that fails half way (file size limit): the old target is kept
C=$(new_addon diskfull)
texts=()
for i in $(seq 1 400); do texts+=("Line $i of a long conversation that fills the table beyond the limit"); done
$TABLES make "$C/big.tlk" "${texts[@]}"
printf 'old table' > "$C/out.tlk"
printf '>5\nfive\n' > "$C/patch.txt"
write_rules "$C" <<'RULES'
[Init]
SET _STRREF no
PATCH2TLK patch.txt big.tlk out.tlk
RULES
# The limit makes writes fail instead of stopping the process.
OUT=$(trap '' XFSZ; ulimit -f 20; "$SETUP_CONSOLE" "$C" 2>&1)
STATUS=$?
expect_status 1 "write beyond the size limit"
expect_contains "File: out.tlk" "write error wrapped with the target"
expect_contains "Stream write error" "write error text"
expect_eq "$(cat "$C/out.tlk")" "old table" "old target kept"
expect_eq "$(stray_files "$C" Rules.txt big.tlk out.tlk patch.txt)" "" "no temporary file left"
run_console "$C"
expect_status 0 "same write without the limit"
expect_eq "$($TABLES dump "$C/out.tlk" | sed -n 7p)" "5 3 SND5 4 five" "patched entry written"

# ---- two words: the header alone; the patch still counts for later commands
D=$(new_addon twowords)
$TABLES make "$D/src.tlk" "a" "b" "c"
printf '>2\nfrom the first patch\n' > "$D/first.txt"
printf '' > "$D/second.txt"
write_rules "$D" <<'RULES'
[Init]
SET _STRREF no
PATCH2TLK first.txt empty.tlk
PATCH2TLK second.txt src.tlk full.tlk
RULES
run_console "$D"
expect_status 0 "two commands"
expect_eq "$(od -An -tx1 "$D/empty.tlk" | tr -d ' \n')" "544c4b2056332e30000000000000000014000000" "header alone"
expect_eq "$($TABLES dump "$D/full.tlk" | tail -1)" "2 3 SND2 20 from the first patch" "earlier patch used"

finish

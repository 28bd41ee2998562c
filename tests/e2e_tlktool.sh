#!/usr/bin/env bash
# tlktool as authors run it: round trips through patch files, the same table
# as PATCH2TLK writes, UTF-8 at the edges, exit statuses.
. "$(dirname "$0")/lib.sh"
# Absolute paths: the checks run inside the add-on folders.
HERE=$(cd "$(dirname "$0")" && pwd)
TLKTOOL=$(realpath "${TLKTOOL:-$HERE/../build/tlktool}")
SETUP_CONSOLE=$(realpath "$SETUP_CONSOLE")
TABLES="perl $HERE/tlk_tables.pl"

run_tool() {
  OUT=$("$TLKTOOL" "$@" 2>&1)
  STATUS=$?
}
# Only the texts of a dump: "n text" per entry.
texts_of() { $TABLES dump "$1" | tail -n +2 | awk '{ $2 = ""; $3 = ""; $4 = ""; print }'; }

# ---- round trips: diff then patch gives the new texts, export then patch the old ones
A=$(new_addon roundtrip)
cd "$A"
czech=$(printf 'Dobr\xfd den, p\xf8\xedteli')  # Windows-1250
$TABLES make old.tlk "Hello" "Good day\r\nfriend\r\n" "" "<CHARNAME> waits" "$czech" "Farewell"
$TABLES make new.tlk "Hello" "Good night\r\n\r\nfriend" "Now a text" "<CHARNAME> waits" "$czech!" "Farewell" "extra"
run_tool diff old.tlk new.tlk -o diff.txt
expect_status 0 "diff"
expect_contains "3 entries written to diff.txt" "diff counts what it wrote"
expect_contains "entries 6 to 6 of new.tlk are beyond the 6 entries of old.tlk" "diff reports the extra entry"
run_tool patch diff.txt old.tlk patched.tlk --style BG1
expect_status 0 "patch with the diff"
expect_eq "$(texts_of patched.tlk)" "$(texts_of new.tlk | head -6)" "patched table has the new texts"
run_tool export old.tlk -o export.txt
expect_status 0 "export"
run_tool patch export.txt old.tlk same.tlk
expect_status 0 "patch with the export"
expect_eq "$(texts_of same.tlk)" "$(texts_of old.tlk)" "export changes no text"

# ---- show and info on the terminal: UTF-8, whatever the table's bytes
run_tool show old.tlk 4 1-1
expect_status 0 "show"
expect_eq "$OUT" '4 flags=1 sound="SND4" volume=0 pitch=0 text="Dobrý den, příteli"
1 flags=1 sound="SND1" volume=0 pitch=0 text="Good day\r\nfriend\r\n"' "show prints UTF-8"
cp old.tlk "tabulka příliš.tlk"
run_tool info "tabulka příliš.tlk"
expect_status 0 "info on a table with a UTF-8 name"
expect_contains "table:       tabulka příliš.tlk" "info names the table"
expect_contains "text bytes:  " "info counts the texts"
run_tool show "chybí.tlk" 0
expect_status 1 "a missing table"
expect_eq "$OUT" "tlktool: chybí.tlk: Cannot open file chybí.tlk" "the error names the file in UTF-8"

# ---- --utf8: a byte-order mark, then UTF-8 texts with CR LF lines
run_tool export old.tlk --range 4-4 --utf8 -o utf8.txt
expect_status 0 "export --utf8"
expect_eq "$(od -An -tx1 utf8.txt | tr -d ' \n')" "efbbbf3e340d0a$(printf 'Dobrý den, příteli' | od -An -tx1 | tr -d ' \n')0d0a" "UTF-8 bytes"

# ---- the same table as PATCH2TLK, option by option
$TABLES make game.tlk "zero" "Good day" "one night" "tři" "<NO TEXT>" "last"
big=()
for i in $(seq 0 399); do big+=("Line $i: a night in the tavern"); done
$TABLES make big.tlk "${big[@]}"
printf '>1\r\nGood night\r\nand sleep well <CHARNAME>\r\n>2\n\xe8as noci\n\n>3\rT\xf8i\r>4\n<no text>\n>250\nfar\n>399\nlast line\n' > patch.txt
compare_with_script() {  # NAME TABLE RULES-SETTINGS TOOL-OPTIONS...
  local name=$1 table=$2 settings=$3; shift 3
  local B
  B=$(new_addon "script-$name")
  cp "$table" patch.txt "$B/"
  printf '[Init]\n%s\nPATCH2TLK patch.txt %s script.tlk\n' "$settings" "$table" | write_rules "$B"
  run_console "$B"
  expect_status 0 "PATCH2TLK $name"
  run_tool patch patch.txt "$table" "$B/tool.tlk" "$@"
  expect_status 0 "tlktool patch $name"
  cmp -s "$B/script.tlk" "$B/tool.tlk" && pass || fail "tlktool patch $name differs from PATCH2TLK"
}
compare_with_script defaults game.tlk 'SET _STRREF no'
compare_with_script bg2-strref-replace game.tlk $'SET _STRREF yes\nSET _TLK_STYLE bg2\nSET AUTOREPLACE /night/evening\nSET AUTOREPLACE2 /1: Good/#1 Good\nSET AUTOREPLACE3 /čas/doba' \
  --style bg2 --strref --replace night=evening --replace "1: Good=#1 Good" --replace čas=doba
compare_with_script bg1-space game.tlk $'SET _STRREF no\nSET _TLK_STYLE BG1\nSET _TLK_ENTER_TYPE space' --style BG1 --enter 3
compare_with_script bg2-cr big.tlk $'SET _STRREF YES\nSET _TLK_STYLE BG2\nSET _TLK_ENTER_TYPE CR\nSET AUTOREPLACE /TAVERN/inn' \
  --style BG2 --enter 1 --strref --replace TAVERN=inn
compare_with_script bg1-lf-progress big.tlk $'SET _STRREF no\nSET _TLK_ENTER_TYPE lf\nSET _TLK_PROGRESS_POINTS 300' --enter 2 --progress-points 300

# ---- a failed patch keeps the old target; a bad command line changes nothing
printf 'old table' > kept.tlk
printf '>0\nfine\n>zero\n' > bad.txt
run_tool patch bad.txt game.tlk kept.tlk
expect_status 1 "bad patch file"
expect_eq "$OUT" "tlktool: bad.txt: 'zero' is not a valid integer value" "the error names the patch"
expect_eq "$(cat kept.tlk)" "old table" "old target kept"
run_tool patch patch.txt game.tlk kept.tlk --enter 9
expect_status 2 "bad --enter"
expect_contains "(see tlktool patch --help)" "hint at the help"
expect_eq "$(cat kept.tlk)" "old table" "nothing written for a bad command line"
run_tool diff --help
expect_status 0 "help"
expect_contains "Usage: tlktool diff OLD NEW" "diff's help"

finish

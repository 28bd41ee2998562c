#!/usr/bin/env bash
# Tools for script authors: scripts and patch files saved as UTF-8 or UTF-16,
# --check, --trace, --version and the windowed program's --help.
. "$(dirname "$0")/lib.sh"
TABLES="perl $(dirname "$0")/tlk_tables.pl"
SOURCE_DIR=${SETUP_SOURCE_DIR:-$(dirname "$0")/..}
SETUP=${SETUP_BIN_DIR:-$(dirname "$0")/../build}/setup

# ---- the same Czech add-on saved in every encoding writes the same files
# add_encoded NAME ENCODING: the add-on with Rules.txt and patch.txt in ENCODING
# (iconv's name; UTF-8-BOM adds the mark to UTF-8); its folder is printed.
add_encoded() {
  local dir encoding=$2
  dir=$(new_addon "$1")
  mkdir "$dir/data"
  printf 'obsah\r\n' > "$dir/data/kapitola.txt"
  $TABLES make "$dir/dialog.tlk" "Hello" "Good day" "Farewell"
  local rules='[Init]
SET _TITLE Příliš žluťoučký kůň
SET _TARGETPATH hra\
SET _STRREF no
SET CIL ${_TARGETPATH}Čti mě – ďábelské ódy.txt
MKDIR ${_TARGETPATH}
CP data\kapitola.txt ${CIL}
PATCH2TLK patch.txt dialog.tlk ${_TARGETPATH}Dialog.tlk
MESSAGE Hotovo: ${CIL}\nÚpěl € „uvozovky“
'
  local patch='>1
Dobrý den, Jiří Šťastný
>2
Sbohem, Věra Černá: ěščřžýáíéůú
'
  for file in Rules.txt patch.txt; do
    local text=$rules
    [ "$file" = patch.txt ] && text=$patch
    text=$(printf '%s' "$text" | sed 's/$/\r/')
    case "$encoding" in
      UTF-8-BOM) { printf '\xEF\xBB\xBF'; printf '%s\r\n' "$text"; } > "$dir/$file" ;;
      UTF-16LE) { printf '\xFF\xFE'; printf '%s\r\n' "$text" | iconv -f UTF-8 -t UTF-16LE; } > "$dir/$file" ;;
      UTF-16BE) { printf '\xFE\xFF'; printf '%s\r\n' "$text" | iconv -f UTF-8 -t UTF-16BE; } > "$dir/$file" ;;
      *) printf '%s\r\n' "$text" | iconv -f UTF-8 -t "$encoding" > "$dir/$file" ;;
    esac
  done
  echo "$dir"
}

TWIN=$(add_encoded cp1250 CP1250)
run_console "$TWIN"
expect_status 0 "Windows-1250 add-on runs"
TWIN_OUT=$OUT
expect_contains "Hotovo: hra\\Čti mě – ďábelské ódy.txt" "Czech message shown in UTF-8"
expect_contains "state [Příliš žluťoučký kůň]" "Czech title"
expect_file "$TWIN/hra/Čti mě – ďábelské ódy.txt" "file with a Czech name"
for encoding in UTF-8 UTF-8-BOM UTF-16LE UTF-16BE; do
  D=$(add_encoded "enc-$encoding" "$encoding")
  run_console "$D"
  expect_status 0 "$encoding add-on runs"
  expect_eq "$OUT" "$TWIN_OUT" "$encoding: same output as the Windows-1250 twin"
  if diff -r "$TWIN/hra" "$D/hra" > /dev/null; then pass; else fail "$encoding: written files differ" "$(diff -r "$TWIN/hra" "$D/hra" | head -5)"; fi
  run_console --check "$D"
  expect_contains "Rules.txt: read as $( [ "$encoding" = UTF-8-BOM ] && echo 'UTF-8 with byte-order mark' || echo "${encoding/UTF-16LE/UTF-16 LE}" | sed 's/UTF-16BE/UTF-16 BE/')" "$encoding: --check names the encoding"
done

# A character Windows-1250 cannot hold stops the run before anything of the file is used.
U=$(new_addon unconvertible)
printf '[Init]\r\nMKDIR vytvoreno\r\nMESSAGE Čaj 中\r\n' > "$U/Rules.txt"
run_console "$U"
expect_status 1 "unconvertible character"
expect_contains "Soubor Rules.txt, radek 3: znak U+4E2D nelze prevest do kodovani Windows-1250" "error names file, line and character"
expect_no_file "$U/vytvoreno" "no line of the script ran"

# ---- --check
run_console --check "$SOURCE_DIR/examples/demo"
expect_status 0 "demo add-on checks clean"
expect_contains "0 error(s), 0 warning(s)" "demo add-on has no finding"

C=$(new_addon check)
write_rules "$C" <<'RULES'
[Init]
BUTTON 10 20 NONE NONE NONE NONE Odinstalovat
CP data\a.txt ${G}Čti mě.txt
[Init] 
RULES
run_console --check "$C"
expect_status 1 "errors give status 1"
expect_contains "Rules.txt:2 [Init] error: BUTTON runs section [Odinstalovat], which does not exist" "missing section, with line"
expect_contains "Rules.txt:3 [Init] error: variable G is used, but no line of the script sets it" "variable nobody sets"
expect_contains "Rules.txt:3 [Init] warning: CP ignores \"mě.txt\"" "ignored word"
run_console --check --json "$C"
if python3 -c '
import json, sys
rows = [json.loads(l) for l in sys.stdin]
assert rows[0] == {"event": "encoding", "file": "Rules.txt", "encoding": "Windows-1250"}, rows[0]
findings = [r for r in rows if r["event"] == "finding"]
assert {"file": "Rules.txt", "line": 4, "section": "Init", "severity": "warning"}.items() <= findings[-1].items(), findings[-1]
assert [f["line"] for f in findings] == [2, 3, 3, 3, 4], findings
' <<<"$OUT"; then pass; else fail "--check --json: one object per finding" "$OUT"; fi
printf '[Init]\r\nCP a.txt b.txt c.txt\r\n' > "$C/Rules.txt"
printf 'a' > "$C/a.txt"
run_console --check "$C"
expect_status 0 "warnings alone give status 0"
expect_contains "0 error(s), 1 warning(s)" "one warning"
run_console --check --bogus "$C"
expect_status 2 "bad command line gives status 2"

# ---- --trace: every line, and every failure a command ignores
T=$(new_addon trace)
$TABLES make "$T/dialog.tlk" "Hello" "Good day"
printf '>1\r\nDobry\r\n>5\r\nmimo\r\n' > "$T/patch.txt"
write_rules "$T" <<'RULES'
[Init]
SET A chybi
RM ${A}.txt
SET _STRREF no
DOSECTION Dalsi
[Dalsi]
RMDIR slozka
MV nic neco
REGSET R HKEY_CURRENT_USER\Software\Nikdo\Hodnota
PATCH2TLK patch.txt dialog.tlk vystup.tlk
ERROR konec
RULES
SETUP_REGISTRY_FILE=$WORK/registry.reg run_console --trace --json "$T"
expect_status 1 "traced run ends in the ERROR"
expect_contains '{"event":"line","caption":"Init","text":"RM ${A}.txt","section":"Init","line":3,"expanded":"RM chybi.txt"}' "line event with its expansion"
expect_contains '{"event":"warning","caption":"ignored","text":"RM: there is no file chybi.txt","section":"Init","line":3}' "RM's ignored failure"
expect_contains '"text":"RMDIR: there is no folder slozka","section":"Dalsi","line":7}' "RMDIR's ignored failure"
expect_contains '"text":"MV: nic could not be renamed to neco","section":"Dalsi","line":8}' "MV's failure"
expect_contains '"text":"REGSET: no key Software\\Nikdo' "registry miss"
expect_contains '"text":"PATCH2TLK: patch entry 5 is beyond the table'"'"'s 2 entries, not written"' "patch entry beyond the table"
expect_contains '"text":"Chyba na radku 11 - Chyba na radku 11 - konec.","section":"Dalsi","line":11}' "error names its line"
expect_eq "$(grep -c '"event":"line"' <<<"$OUT")" 9 "one event per line run"
# expect_block TEXT NAME: OUT holds TEXT, several lines in a row.
expect_block() { if [[ "$OUT" == *"$1"* ]]; then pass; else fail "$2: output lacks" "$1"$'\n---\n'"$OUT"; fi; }
SETUP_REGISTRY_FILE=$WORK/registry.reg run_console --trace "$T"
expect_block "line [Init:3]: RM \${A}.txt
    expanded: RM chybi.txt
warning [ignored]: RM: there is no file chybi.txt
    at: Init:3" "text trace names line, expansion and place"
run_console --json "$T"
expect_not_contains '"event":"line"' "no trace without --trace"
expect_not_contains '"section"' "JSON events unchanged without --trace"

# ---- --version and --help need no display
run_console --version
expect_status 0 "setup-console --version"
expect_contains "setup-console " "version printed"
if [ -x "$SETUP" ]; then
  OUT=$(DISPLAY= WAYLAND_DISPLAY= "$SETUP" --help 2>&1); STATUS=$?
  expect_status 0 "setup --help without a display"
  expect_contains "Usage: setup [ADDON-FOLDER]" "setup's usage"
  OUT=$(DISPLAY= "$SETUP" --version 2>&1); STATUS=$?
  expect_status 0 "setup --version without a display"
  expect_contains "setup " "setup's version"
fi

# ---- the progress line appears on a terminal only, and is cleared at the end
P=$(new_addon progress)
printf '[Init]\r\nSET _PROGRESS 10\r\nSET _PROGRESS 20\r\n' > "$P/Rules.txt"
TERMINAL=$(script -qec "\"$SETUP_CONSOLE\" \"$P\" >/dev/null" /dev/null | od -An -c | tr -s ' \n' ' ')
expect_contains_text() { if grep -qF -- "$1" <<<"$2"; then pass; else fail "$3: lacks '$1'" "$2"; fi; }
# Wine's console rewrites what reaches the terminal (escape codes around every
# character), so the line's exact bytes are looked at on Linux only.
if ! skip_on_windows "Wine's console rewrites the progress line's escape codes"; then
  expect_contains_text "p r o g r e s s : 2 0" "$TERMINAL" "progress line on the terminal"
  expect_contains_text '\r 033 [ K' "$TERMINAL" "progress line cleared"
fi
run_console "$P"
expect_not_contains "progress: 20$(printf '\r')" "no progress line when standard error is not a terminal"

finish

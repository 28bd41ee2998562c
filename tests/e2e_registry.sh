#!/usr/bin/env bash
# REGSET, REGWRITE and REGDELETEKEY through the headless runner: on Linux on
# a store file of the test's own, on Windows on the system's registry (in
# Wine's prefix, below a key of the test's own, checked as the registry
# editor exports it).
. "$(dirname "$0")/lib.sh"
export SETUP_REGISTRY_FILE="$WORK/store/registry.reg"
# The key the scripts work under: on Windows a key of the test's own instead
# of Software, which the first script deletes.
SOFTWARE=Software
on_windows && SOFTWARE="AddonSetupE2E-$$"
# with_software: stdin with every Software key replaced by $SOFTWARE (Windows only).
with_software() {
  if on_windows; then sed "s/\\\\[Ss][Oo][Ff][Tt][Ww][Aa][Rr][Ee]\\\\/\\\\$SOFTWARE\\\\/g; s/\\\\Software\$/\\\\$SOFTWARE/"; else cat; fi
}

# Written, read back (letter case of keys ignored), the empty rule, deletion.
A=$(new_addon values)
with_software <<'RULES' | write_rules "$A"
[Init]
SET Folder C:\Hry\Čeština s mezerou
REGWRITE ${Folder} HKEY_CURRENT_USER\Software\Game\Path
REGWRITE verze HKEY_LOCAL_MACHINE\Software\Game\
SET Kept default
REGSET Kept HKEY_CURRENT_USER\Software\Missing\Path
REGSET Made HKEY_CURRENT_USER\Software\Missing\Path
REGSET Read HKEY_CURRENT_USER\SOFTWARE\game\path
REGSET Default HKEY_LOCAL_MACHINE\Software\Game\
MESSAGE [${Kept}] [${Made}] [${Read}] [${Default}]
REGDELETEKEY HKEY_CURRENT_USER\Software
REGSET Gone HKEY_CURRENT_USER\Software\Game\Path
MESSAGE [${Gone}]
RULES
run_console "$A"
expect_status 0 "registry script runs"
expect_contains "message [setup-console]: [default] [] [C:\\Hry\\Čeština s mezerou] [verze]" "values read back"
expect_contains "message [setup-console]: []" "deleted key reads empty"
if on_windows; then
  WIN_SOFTWARE=$SOFTWARE
  EXPORT=$(reg_export "HKEY_LOCAL_MACHINE\\$WIN_SOFTWARE\\Game")
  expect_in_export() { if grep -qxF -- "$1" <<<"$EXPORT"; then pass; else fail "$2: export lacks '$1'" "$EXPORT"; fi; }
  expect_in_export "[HKEY_LOCAL_MACHINE\\$WIN_SOFTWARE\\Game]" "key in the registry"
  expect_in_export '@="verze"' "default value in the registry"
  if wine_tool reg query "HKEY_CURRENT_USER\\$WIN_SOFTWARE" >/dev/null 2>&1; then fail "deleted keys stay"; else pass; fi
  # Czech texts are Unicode in the registry.
  printf '[Init]\r\nREGWRITE C:\\Hry\\\xC8e\x9Atina HKEY_CURRENT_USER\\%s\\Game\\Path\r\n' "$SOFTWARE" > "$A/Rules.txt"
  run_console "$A"
  EXPORT=$(reg_export "HKEY_CURRENT_USER\\$WIN_SOFTWARE\\Game")
  expect_in_export '"Path"="C:\\Hry\\Čeština"' "Czech value as its characters"
  wine_tool reg add "HKEY_CURRENT_USER\\$WIN_SOFTWARE\\Game" /v Number /t REG_DWORD /d 42 /f >/dev/null 2>&1
  run_line() {
    local addon
    addon=$(new_addon "line$((++LINES))")
    printf '[Init]\n%s\n' "$1" | with_software | write_rules "$addon"
    run_console "$addon"
  }
  LINES=0
  run_line 'REGSET X HKEY_CURRENT_USER\Software\Game\Number'
  expect_contains "error [setup-console]: Chyba na radku 2 - Invalid data type for 'Number'" "non-string value"
  # Two installers at once: both write to the one registry.
  E=$(new_addon first)
  F=$(new_addon second)
  ITEMS=$(seq -s ' ' 1 40)
  printf '[Init]\r\nFOREACH i IN %s DO REGWRITE ${i} HKEY_CURRENT_USER\\%s\\Shared\\first${i}\r\n' "$ITEMS" "$SOFTWARE" > "$E/Rules.txt"
  printf '[Init]\r\nFOREACH i IN %s DO REGWRITE ${i} HKEY_CURRENT_USER\\%s\\Shared\\second${i}\r\n' "$ITEMS" "$SOFTWARE" > "$F/Rules.txt"
  "$SETUP_CONSOLE" "$E" >"$WORK/first.out" 2>&1 &
  FIRST=$!
  "$SETUP_CONSOLE" "$F" >"$WORK/second.out" 2>&1 &
  SECOND=$!
  wait $FIRST; S1=$?
  wait $SECOND; S2=$?
  expect_eq "$S1 $S2" "0 0" "both installers ran"
  EXPORT=$(reg_export "HKEY_CURRENT_USER\\$WIN_SOFTWARE\\Shared")
  expect_eq "$(grep -c '^"\(first\|second\)[0-9]*"=' <<<"$EXPORT")" "80" "all 80 values stored"
  wine_tool reg delete "HKEY_CURRENT_USER\\$WIN_SOFTWARE" /f >/dev/null 2>&1
  wine_tool reg delete "HKEY_LOCAL_MACHINE\\$WIN_SOFTWARE" /f >/dev/null 2>&1
  # The REGEDIT4 store file is the Linux stand-in; its own checks follow there.
  finish
  exit
fi

STORE=$(iconv -f CP1250 -t UTF-8 "$SETUP_REGISTRY_FILE" | tr -d '\r')
expect_eq "$(head -1 <<<"$STORE")" "REGEDIT4" "REGEDIT4 header"
if grep -q $'\r$' "$SETUP_REGISTRY_FILE"; then pass; else fail "store lines end with CR LF"; fi
expect_contains_store() { if grep -qxF -- "$1" <<<"$STORE"; then pass; else fail "$2: store lacks '$1'" "$STORE"; fi; }
expect_contains_store '[HKEY_LOCAL_MACHINE\Software\Game]' "key header"
expect_contains_store '@="verze"' "default value"
if grep -q "HKEY_CURRENT_USER" <<<"$STORE"; then fail "deleted keys stay" "$STORE"; else pass; fi

# Root names are compared exactly; a number makes REGSET fail.
cat >> "$SETUP_REGISTRY_FILE" <<'REG'
[HKEY_CURRENT_USER\Software\Game]
"Number"=dword:0000002a
REG
# run_line LINE: runs a script whose [Init] is that one line (UTF-8).
run_line() {
  local addon
  addon=$(new_addon "line$((++LINES))")
  printf '[Init]\n%s\n' "$1" | write_rules "$addon"
  run_console "$addon"
}
LINES=0
run_line 'REGSET X HKLM\Software\Game\Path'
expect_contains "error [setup-console]: Chyba na radku 2 - Neznamý kořen registru: HKLM." "short root name"
run_line 'REGWRITE x hkey_current_user\Software'
expect_contains "error [setup-console]: Chyba na radku 2 - Neznamý kořen registru: hkey_current_user." "lower-case root"
run_line 'REGSET X HKEY_CURRENT_USER\Software\Game\Number'
expect_contains "error [setup-console]: Chyba na radku 2 - Invalid data type for 'Number'" "non-string value"

# A damaged store is reported and left as it is.
C=$(new_addon damaged)
printf 'REGEDIT4\r\n[HKEY_CURRENT_USER\\Game]\r\n"Path"="C:\\Hry"\r\n' > "$WORK/damaged.reg"
cp "$WORK/damaged.reg" "$WORK/damaged-copy.reg"
printf '[Init]\r\nREGWRITE v HKEY_CURRENT_USER\\Game\\Other\r\n' > "$C/Rules.txt"
SETUP_REGISTRY_FILE="$WORK/damaged.reg" run_console "$C"
expect_status 1 "damaged store fails"
expect_contains "is damaged (line 3: a backslash inside quotes must be written \\\\) and was left unchanged" "damage reported"
if cmp -s "$WORK/damaged.reg" "$WORK/damaged-copy.reg"; then pass; else fail "damaged store was changed"; fi

# A store that cannot be written.
touch "$WORK/plainfile"
SETUP_REGISTRY_FILE="$WORK/plainfile/registry.reg" run_console "$C"
expect_contains "Chyba na radku 2 - Failed to set data for 'Other'" "refused write"

# Without SETUP_REGISTRY_FILE the store is under XDG_DATA_HOME.
D=$(new_addon default)
printf '[Init]\r\nREGWRITE v HKEY_USERS\\Key\\Name\r\n' > "$D/Rules.txt"
(unset SETUP_REGISTRY_FILE; XDG_DATA_HOME="$WORK/xdg" "$SETUP_CONSOLE" "$D" >/dev/null 2>&1)
expect_file "$WORK/xdg/addon-setup/registry.reg" "default store place"

# Two installers at once: neither loses the other's values.
E=$(new_addon first)
F=$(new_addon second)
ITEMS=$(seq -s ' ' 1 40)
printf '[Init]\r\nFOREACH i IN %s DO REGWRITE ${i} HKEY_CURRENT_USER\\Shared\\first${i}\r\n' "$ITEMS" > "$E/Rules.txt"
printf '[Init]\r\nFOREACH i IN %s DO REGWRITE ${i} HKEY_CURRENT_USER\\Shared\\second${i}\r\n' "$ITEMS" > "$F/Rules.txt"
export SETUP_REGISTRY_FILE="$WORK/shared.reg"
"$SETUP_CONSOLE" "$E" >"$WORK/first.out" 2>&1 &
FIRST=$!
"$SETUP_CONSOLE" "$F" >"$WORK/second.out" 2>&1 &
SECOND=$!
wait $FIRST; S1=$?
wait $SECOND; S2=$?
expect_eq "$S1 $S2" "0 0" "both installers ran"
expect_eq "$(grep -c '^"\(first\|second\)[0-9]*"=' "$SETUP_REGISTRY_FILE")" "80" "all 80 values stored"

finish

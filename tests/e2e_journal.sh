#!/usr/bin/env bash
# The install journal through the headless runner: an install killed after
# every possible record and then undone leaves the game folder and the
# registry exactly as they were; two add-ons; a damaged journal. On Linux the
# registry is a store file of the test's own; on Windows the system's (Wine's)
# below a key of the test's own, compared as the registry editor exports it.
. "$(dirname "$0")/lib.sh"
on_windows && export REG_SOFTWARE="AddonSetupJournalE2E-$$"
. "$(dirname "$0")/journal_lib.sh"
export SETUP_REGISTRY_FILE="$WORK/store/registry.reg"

# native REL: a name below $WORK as the program writes it (on Windows with
# Wine's drive letter and "\"), escaped as the journal and JSON escape it.
if on_windows; then NATIVE_WORK=$(wine_tool winepath -w "$WORK" | tr -d '\r'); else NATIVE_WORK=$WORK; fi
native() {
  local name="$NATIVE_WORK/$1"
  on_windows && name=${name//\//\\}
  printf '%s' "${name//\\/\\\\}"
}

# The registry's state, and the pristine one put back.
registry_state() {
  if on_windows; then reg_export "HKEY_CURRENT_USER\\$REG_SOFTWARE" | md5sum; else md5sum < "$SETUP_REGISTRY_FILE"; fi
}
reset_registry() {
  if on_windows; then
    wine_tool reg delete "HKEY_CURRENT_USER\\$REG_SOFTWARE" /f > /dev/null 2>&1
    wine_tool reg import "$NATIVE_WORK\\pristine.reg" > /dev/null 2>&1
  else
    cp -a "$WORK/pristine.reg" "$SETUP_REGISTRY_FILE"
  fi
}

# A pristine game and store, copied with their dates before every trial.
make_game "$WORK/pristine"
make_registry "$WORK/pristine.reg"
mkdir -p "$WORK/store"
GAME_BEFORE=$(snapshot "$WORK/pristine")
reset_registry
REG_BEFORE=$(registry_state)
reset_game() {
  rm -rf "$WORK/game" "$WORK/journal.log" "$WORK/journal.log.backup"
  cp -a "$WORK/pristine" "$WORK/game"
  reset_registry
}
expect_as_before() {
  expect_eq "$(snapshot "$WORK/game")" "$GAME_BEFORE" "$1: game folder as before"
  expect_eq "$(registry_state)" "$REG_BEFORE" "$1: registry as before"
}
ADDON=$(new_addon addon)
make_addon "$ADDON" '..\game\' '..\journal.log' 3 </dev/null

# The whole install, then undo.
reset_game
run_console "$ADDON"
expect_status 0 "journalled install"
RECORDS=$(wc -l < "$WORK/journal.log")
if [ "$RECORDS" -ge 20 ]; then pass; else fail "journal has a record per change (got $RECORDS)"; fi
if grep -q ' run time="' "$WORK/journal.log" && grep -F " write path=\"$(native game/dialog.tlk)\" in=\"" "$WORK/journal.log" | grep -q ' backup="' &&
  grep -qF " regdelete root=\"HKEY_CURRENT_USER\" key=\"$REG_SOFTWARE\\\\Game\\\\Old\" index=" "$WORK/journal.log"; then
  pass
else
  fail "journal names the run, the replaced talk table and the deleted key" "$(cat "$WORK/journal.log")"
fi
if [ "$(registry_state)" != "$REG_BEFORE" ]; then pass; else fail "the install changed the registry"; fi
run_console --undo "$WORK/journal.log"
expect_status 0 "undo of a whole install"
expect_contains "changes undone" "undo reports"
expect_as_before "whole install"
expect_no_file "$WORK/journal.log" "journal removed"
expect_no_file "$WORK/journal.log.backup" "backups removed"

# Killed after each record in turn (before the change it announces, or after
# one that finished), then undone.
bad=0
for ((n = 1; n <= RECORDS; n++)); do
  reset_game
  # (The shell's "Killed" notice is not wanted in the test's output.)
  { SETUP_JOURNAL_KILL_AFTER=$n "$SETUP_CONSOLE" "$ADDON" > /dev/null; status=$?; } 2> /dev/null
  OUT=$("$SETUP_CONSOLE" --undo "$WORK/journal.log" 2>&1)
  undo_status=$?
  if [ "$status" -ne 137 ] || [ "$undo_status" -ne 0 ] || [ "$(snapshot "$WORK/game")" != "$GAME_BEFORE" ] ||
    [ "$(registry_state)" != "$REG_BEFORE" ] || [ -e "$WORK/journal.log" ]; then
    bad=$((bad + 1))
    fail "killed after record $n (status $status, undo $undo_status)" \
      "$OUT"$'\n'"journal left: $(cat "$WORK/journal.log" 2>&1)"
  fi
done
[ "$bad" -eq 0 ] && pass

# Undo killed after each change it undid, then run again: it goes on where it
# stopped and the end is the same.
bad=0
for ((n = 1; n < 100; n++)); do
  reset_game
  "$SETUP_CONSOLE" "$ADDON" > /dev/null
  { SETUP_JOURNAL_KILL_AFTER=$n "$SETUP_CONSOLE" --undo "$WORK/journal.log" > /dev/null; status=$?; } 2> /dev/null
  [ "$status" -ne 137 ] && break
  OUT=$("$SETUP_CONSOLE" --undo "$WORK/journal.log" 2>&1)
  undo_status=$?
  if [ "$undo_status" -ne 0 ] || [ "$(snapshot "$WORK/game")" != "$GAME_BEFORE" ] ||
    [ "$(registry_state)" != "$REG_BEFORE" ] || [ -e "$WORK/journal.log" ]; then
    bad=$((bad + 1))
    fail "undo killed after its step $n, run again (status $undo_status)" \
      "$OUT"$'\n'"journal left: $(cat "$WORK/journal.log" 2>&1)"
  fi
done
[ "$bad" -eq 0 ] && pass
if [ "$n" -gt 10 ] && [ "$status" -eq 0 ]; then pass; else fail "undo was killed at only $((n - 1)) steps (then status $status)"; fi

# Rollback: an error at the end of [Init] undoes the whole section.
ROLL=$(new_addon rollback)
make_addon "$ROLL" '..\game\' '..\journal.log' 3 <<'RULES'
SET _ROLLBACK yes
CP files\missing.txt ${G}x.txt
RULES
reset_game
run_console "$ROLL"
expect_status 1 "failing install"
expect_contains "Cannot open file files\\missing.txt" "the error is shown"
expect_contains "The changes made by this section were undone." "the error says the changes were undone"
expect_as_before "rollback"
expect_no_file "$WORK/journal.log" "rolled-back journal removed"

# Two add-ons, the first undone: the second's files and talk table stay, reported.
reset_game
SECOND=$(new_addon second)
printf 'second\n' > "$SECOND/b.txt"
printf '>1\nSecond add-on\n' > "$SECOND/patch.txt"
write_rules "$SECOND" <<'RULES'
[Init]
SET _JOURNAL ..\second.log
CP b.txt ..\game\override\b.txt
PATCH2TLK patch.txt ..\game\dialog.tlk
RULES
run_console "$ADDON"
run_console "$SECOND"
expect_status 0 "second add-on installed"
TABLE=$(md5sum < "$WORK/game/dialog.tlk")
run_console --json --undo "$WORK/journal.log"
expect_status 1 "undo with changes left"
expect_contains '{"event":"left","caption":"Undo","text":"changed since it was installed","place":"'"$(native game/dialog.tlk)"'"}' "talk table reported"
expect_contains '"text":"folder is not empty","place":"'"$(native game/override)"'"}' "shared folder reported"
expect_contains '"journalRemoved":false' "journal kept"
expect_eq "$(md5sum < "$WORK/game/dialog.tlk")" "$TABLE" "second add-on's talk table kept"
expect_eq "$(cat "$WORK/game/override/b.txt")" "second" "second add-on's file kept"
expect_no_file "$WORK/game/override/f1.txt" "first add-on's file removed"
run_console --undo "$WORK/second.log"
expect_status 0 "second add-on undone"
run_console --undo "$WORK/journal.log"
expect_status 0 "first add-on's rest undone"
expect_as_before "both add-ons undone in turn"

# A last line cut short (a full disk, a power cut) is dropped and said so;
# everything else is undone.
reset_game
run_console "$ADDON"
printf '%s' "$((RECORDS + 1)) write path=\"$(native game)" >> "$WORK/journal.log"
run_console --undo "$WORK/journal.log"
expect_status 0 "journal with a torn last line undone"
expect_contains "last line was cut short" "torn line reported"
expect_as_before "torn last line"
expect_no_file "$WORK/journal.log" "torn journal removed"

# A damaged journal is refused before anything is undone.
reset_game
run_console "$ADDON"
INSTALLED=$(snapshot "$WORK/game")
sed -i '3s/override/OVERRIDE/' "$WORK/journal.log"
run_console --undo "$WORK/journal.log"
expect_status 1 "edited journal refused"
expect_contains "is damaged (line 3: the line was changed, or a line before it was removed); nothing was undone" "edited journal named"
head -c -4 "$WORK/journal.log" > "$WORK/cut.log" && cp "$WORK/cut.log" "$WORK/journal.log"
run_console --undo "$WORK/journal.log"
expect_contains "is damaged (line 3: the line was changed" "an edited journal with a torn end is still refused"
expect_eq "$(snapshot "$WORK/game")" "$INSTALLED" "nothing undone from a damaged journal"

# A journal others could change is refused, naming who, until trusted.
if ! on_windows; then
  reset_game
  run_console "$ADDON"
  chmod o+w "$WORK/journal.log"
  run_console --undo "$WORK/journal.log"
  expect_status 1 "journal writable by all refused"
  expect_contains "could have been changed by everyone ($WORK/journal.log is writable by all)" "who could change it"
  run_console --undo "$WORK/journal.log" --trust
  expect_status 0 "trusted journal undone"
  expect_as_before "trusted journal"
fi

# Command line.
run_console --force "$ADDON"
expect_status 2 "--force alone"
run_console --trust "$ADDON"
expect_status 2 "--trust alone"
run_console --undo "$WORK/none.log"
expect_status 0 "missing journal: nothing to undo"
expect_contains "There is nothing to undo: the journal" "missing journal named"

on_windows && wine_tool reg delete "HKEY_CURRENT_USER\\$REG_SOFTWARE" /f > /dev/null 2>&1

finish

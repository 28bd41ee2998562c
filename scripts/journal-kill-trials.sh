#!/usr/bin/env bash
# Long reliability run of the install journal: an install of FILES small files
# with a talk-table patch, folders, dates and registry writes is killed
# (SIGKILL, from outside) at a random moment, then undone; the game folder and
# the registry store must be byte for byte as before. Then rollback trials: an
# ERROR placed at a random line of the install, with _ROLLBACK set.
#
#   scripts/journal-kill-trials.sh [TRIALS] [FILES]     (defaults 50 and 300)
#
# Uses build/setup-console (or $SETUP_CONSOLE). Prints one line per failed
# trial and the figures at the end; exit status 1 when any trial failed.
TRIALS=${1:-50}
FILES=${2:-300}
HERE=$(cd "$(dirname "$0")" && pwd)
SETUP_CONSOLE=${SETUP_CONSOLE:-$HERE/../build/setup-console}
. "$HERE/../tests/lib.sh"
. "$HERE/../tests/journal_lib.sh"
export SETUP_REGISTRY_FILE="$WORK/store/registry.reg"

make_game "$WORK/pristine"
make_registry "$WORK/pristine.reg"
mkdir -p "$WORK/store"
GAME_BEFORE=$(snapshot "$WORK/pristine")
REG_BEFORE=$(md5sum < "$WORK/pristine.reg")
reset_game() {
  rm -rf "$WORK/game" "$WORK/journal.log" "$WORK/journal.log.backup"
  cp -a "$WORK/pristine" "$WORK/game"
  cp -a "$WORK/pristine.reg" "$SETUP_REGISTRY_FILE"
}
as_before() {
  [ "$(snapshot "$WORK/game")" == "$GAME_BEFORE" ] && [ "$(md5sum < "$SETUP_REGISTRY_FILE")" == "$REG_BEFORE" ] &&
    [ ! -e "$WORK/journal.log" ] && [ ! -e "$WORK/journal.log.backup" ]
}
now_ms() { date +%s%3N; }

ADDON=$(new_addon addon)
make_addon "$ADDON" '..\game\' '..\journal.log' "$FILES" </dev/null

# How long a whole install takes, to spread the kills over it.
reset_game
start=$(now_ms)
"$SETUP_CONSOLE" "$ADDON" > /dev/null
INSTALL_MS=$(($(now_ms) - start))
FULL_RECORDS=$(wc -l < "$WORK/journal.log")
"$SETUP_CONSOLE" --undo "$WORK/journal.log" > /dev/null

failed=0 mid_run=0 records_total=0
for ((t = 1; t <= TRIALS; t++)); do
  reset_game
  delay_ms=$((RANDOM % (INSTALL_MS + 1)))
  "$SETUP_CONSOLE" "$ADDON" > /dev/null 2>&1 &
  pid=$!
  sleep "$(printf '0.%03d' "$delay_ms")"
  [ "$delay_ms" -ge 1000 ] && sleep $((delay_ms / 1000))
  kill -KILL "$pid" 2> /dev/null
  { wait "$pid"; } 2> /dev/null
  records=0
  [ -e "$WORK/journal.log" ] && records=$(wc -l < "$WORK/journal.log")
  [ "$records" -lt "$FULL_RECORDS" ] && mid_run=$((mid_run + 1))
  records_total=$((records_total + records))
  if [ -e "$WORK/journal.log" ]; then
    OUT=$("$SETUP_CONSOLE" --undo "$WORK/journal.log" 2>&1) || { echo "trial $t: undo failed: $OUT"; }
  fi
  if ! as_before; then
    failed=$((failed + 1))
    echo "trial $t: killed after ${delay_ms} ms with $records records: not as before"
  fi
done

# Rollback after an error at a random line of [Init] (lines 2 to the end).
LINES=$(wc -l < "$ADDON/Rules.txt")
ROLL=$(new_addon rollback)
cp -r "$ADDON/files" "$ADDON/patch.txt" "$ROLL/"
rollback_failed=0
for ((t = 1; t <= TRIALS; t++)); do
  reset_game
  at=$((2 + RANDOM % (LINES - 1)))
  { echo '[Init]'; echo 'SET _ROLLBACK yes'; iconv -f CP1250 -t UTF-8 "$ADDON/Rules.txt" | tr -d '\r' |
    sed -n "2,${at}p"; echo 'ERROR boom'; } | write_rules "$ROLL"
  OUT=$("$SETUP_CONSOLE" "$ROLL" 2>&1)
  if { [ "$at" -ge 4 ] && ! grep -q "were undone" <<<"$OUT"; } || ! as_before; then
    rollback_failed=$((rollback_failed + 1))
    echo "rollback trial $t: error after line $at: not as before"
  fi
done

echo "install: $FILES files, $FULL_RECORDS records, ${INSTALL_MS} ms"
echo "kill trials: $TRIALS, killed mid-run: $mid_run, mean records at the kill: $((records_total / TRIALS)), not restored: $failed"
echo "rollback trials: $TRIALS, not restored: $rollback_failed"
[ "$failed" -eq 0 ] && [ "$rollback_failed" -eq 0 ]

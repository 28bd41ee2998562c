#!/usr/bin/env bash
# Long reliability run of the install journal: an install of FILES small files
# with a talk-table patch, folders, dates and registry writes is killed
# (SIGKILL, from outside) at a random moment, then undone; the game folder and
# the registry store must be byte for byte as before. Then rollback trials: an
# ERROR placed at a random line of the install, with _ROLLBACK set. Then torn
# tails: a whole install whose journal ends in part of one more record (as a
# power cut leaves it), undone. Then disk-full trials: the journal on a small
# file system of its own (a tmpfs of a random size, mounted for the trial;
# needs root, else these trials are skipped and say so) that fills during the
# install; the journal must stay whole lines, and undo (and rollback) must put
# everything back, copying the backups across file systems.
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

# Torn tails: part of one more record (a random length of a real line) after
# a whole install.
reset_game
"$SETUP_CONSOLE" "$ADDON" > /dev/null
SAMPLE_LINE=$(grep -m1 ' write path=' "$WORK/journal.log" | sed 's/^[0-9]*/'"$((FULL_RECORDS + 1))"'/')
"$SETUP_CONSOLE" --undo "$WORK/journal.log" > /dev/null
torn_failed=0
for ((t = 1; t <= TRIALS; t++)); do
  reset_game
  "$SETUP_CONSOLE" "$ADDON" > /dev/null
  cut=$((1 + RANDOM % (${#SAMPLE_LINE} - 1)))
  printf '%s' "${SAMPLE_LINE:0:cut}" >> "$WORK/journal.log"
  OUT=$("$SETUP_CONSOLE" --undo "$WORK/journal.log" 2>&1)
  if [ $? -ne 0 ] || ! grep -q "last line was cut short" <<<"$OUT" || ! as_before; then
    torn_failed=$((torn_failed + 1))
    echo "torn tail trial $t: $cut bytes of a record: not as before: $OUT"
  fi
done

# Disk-full trials on a small file system of the journal's own.
SMALL=$WORK/small
mkdir -p "$SMALL"
full_trials=0 full_failed=0 full_hit=0 full_rollback_failed=0 full_note=""
if ! mount -t tmpfs -o size=64k tmpfs "$SMALL" 2> /dev/null; then
  full_note="skipped: mounting a file system is not allowed here (needs root)"
else
  umount "$SMALL"
  SMALL_ADDON=$(new_addon small)
  make_addon "$SMALL_ADDON" '..\game\' "$SMALL/journal.log" "$FILES" < /dev/null
  SMALL_ROLL=$(new_addon smallroll)
  cp -r "$SMALL_ADDON/files" "$SMALL_ADDON/patch.txt" "$SMALL_ROLL/"
  { echo '[Init]'; echo 'SET _ROLLBACK yes'; iconv -f CP1250 -t UTF-8 "$SMALL_ADDON/Rules.txt" | tr -d '\r' | sed -n '2,$p';
    echo 'ERROR boom'; } | write_rules "$SMALL_ROLL"
  small_as_before() {
    [ "$(snapshot "$WORK/game")" == "$GAME_BEFORE" ] && [ "$(md5sum < "$SETUP_REGISTRY_FILE")" == "$REG_BEFORE" ] &&
      [ ! -e "$SMALL/journal.log" ] && [ ! -e "$SMALL/journal.log.backup" ]
  }
  for ((t = 1; t <= TRIALS; t++)); do
    full_trials=$((full_trials + 1))
    # From a few records' room up to more than the install needs.
    size_k=$((4 + RANDOM % (FULL_RECORDS / 8 + 8)))
    for addon in "$SMALL_ADDON" "$SMALL_ROLL"; do
      reset_game
      mount -t tmpfs -o "size=${size_k}k" tmpfs "$SMALL" || { echo "disk-full trial $t: cannot mount"; break; }
      OUT=$("$SETUP_CONSOLE" "$addon" 2>&1)
      grep -q "cannot be written\|cannot keep" <<<"$OUT" && full_hit=$((full_hit + 1))
      whole=yes
      [ -s "$SMALL/journal.log" ] && [ "$(tail -c 1 "$SMALL/journal.log" | od -An -c | tr -d ' ')" != '\n' ] && whole=no
      if [ "$addon" == "$SMALL_ADDON" ] && [ -e "$SMALL/journal.log" ]; then
        UNDO_OUT=$("$SETUP_CONSOLE" --undo "$SMALL/journal.log" 2>&1)
      else
        UNDO_OUT=""
      fi
      if [ "$whole" != yes ] || ! small_as_before; then
        if [ "$addon" == "$SMALL_ADDON" ]; then full_failed=$((full_failed + 1)); else full_rollback_failed=$((full_rollback_failed + 1)); fi
        echo "disk-full trial $t (${size_k} KiB, $(basename "$addon")): journal whole: $whole; not as before: $OUT $UNDO_OUT" | head -c 600
        echo
      fi
      umount "$SMALL"
    done
  done
fi

echo "install: $FILES files, $FULL_RECORDS records, ${INSTALL_MS} ms"
echo "kill trials: $TRIALS, killed mid-run: $mid_run, mean records at the kill: $((records_total / TRIALS)), not restored: $failed"
echo "rollback trials: $TRIALS, not restored: $rollback_failed"
echo "torn tail trials: $TRIALS, not restored: $torn_failed"
if [ -n "$full_note" ]; then
  echo "disk-full trials: $full_note"
else
  echo "disk-full trials: $full_trials installs and $full_trials rollbacks, disk full reached: $full_hit," \
    "install then undo not restored: $full_failed, rollback not restored: $full_rollback_failed"
fi
[ "$failed" -eq 0 ] && [ "$rollback_failed" -eq 0 ] && [ "$torn_failed" -eq 0 ] && [ "$full_failed" -eq 0 ] &&
  [ "$full_rollback_failed" -eq 0 ]

#!/usr/bin/env bash
# Files another program holds open, under Wine: a helper program holds a file
# without sharing, as a running game holds its data. A copy over it waits for
# a couple of seconds: released meanwhile, the copy succeeds; held longer, it
# fails with an error naming the file, and the old file is as it was.
#   win_held_files.sh RUNNER... HOLD_FILE.exe     (SETUP_CONSOLE: the runner of setup-console.exe)
. "$(dirname "$0")/lib.sh"
n=$#
runner=("${@:1:n-1}")
holder=${*:n:1}

# hold FILE MILLISECONDS [START-NAME]: starts the helper in the background and
# waits until it holds the file; HOLDER is its process. With START-NAME the
# time counts from when the script makes that folder, right before its CP.
hold() {
  local ready=$WORK/ready-$RANDOM
  # Its output goes to a file: Wine's own services, started with it, keep
  # whatever output they inherit open after the test.
  "${runner[@]}" "$holder" "$1" "$2" "$ready" ${3:+"$3"} >>"$WORK/holder.log" 2>&1 &
  HOLDER=$!
  for _ in $(seq 1 300); do
    [ -e "$ready" ] && return 0
    sleep 0.1
  done
  echo "the helper never held $1"
  return 1
}

A=$(new_addon held)
printf 'new' > "$A/new.txt"
printf 'old' > "$A/game.tlk"
write_rules "$A" <<'RULES'
[Init]
MKDIR copying
CP new.txt game.tlk
QUIT
RULES

# Released within the waits: the copy goes through.
hold "$A/game.tlk" 600 "$A/copying" || exit 1
run_console "$A"
wait "$HOLDER"
expect_status 0 "a file released within the waits is replaced"
expect_eq "$(cat "$A/game.tlk")" "new" "the copy took the released file's place"

# Held past the waits: a clear error naming the file; nothing changed.
printf 'old' > "$A/game.tlk"
rmdir "$A/copying"
hold "$A/game.tlk" 15000 "$A/copying" || exit 1
run_console "$A"
if kill -0 "$HOLDER" 2>/dev/null; then pass; else fail "the copy waited until the holder let go (the waits are not bounded)" "$OUT"; fi
expect_status 1 "a file held past the waits"
expect_contains "game.tlk is in use" "the error names the held file"
# Wine's Restart Manager names no holder, so the text is the one without a name.
expect_contains "Close the game" "the error says what to do"
wait "$HOLDER"
expect_eq "$(cat "$A/game.tlk")" "old" "the held file is as it was"
expect_eq "$(ls -A "$A" | tr '\n' ' ')" "Rules.txt copying game.tlk new.txt " "no half-made file left beside it"

# A source held without sharing for a moment (a virus scanner) is read once free.
B=$(new_addon held-source)
printf 'fresh' > "$B/data.txt"
write_rules "$B" <<'RULES'
[Init]
MKDIR copying
CP data.txt copy.txt
QUIT
RULES
hold "$B/data.txt" 600 "$B/copying" || exit 1
run_console "$B"
wait "$HOLDER"
expect_status 0 "a source released within the waits is read"
expect_eq "$(cat "$B/copy.txt" 2>/dev/null)" "fresh" "the copy of the released source"
finish

#!/usr/bin/env bash
# Install-journal benchmark: what recording costs, what undo costs, and that a
# replaced talk table is kept without a copy.
#
#   bench/journal/run.sh [REPEATS]
#
# Builds a Release setup-console in its own folder (BENCH_BUILD_DIR, default
# build-bench-journal beside the sources) and, in a work folder (BENCH_WORK,
# default a new folder in /tmp), times REPEATS times each (default 5):
#   plain     10,000 CP lines of 2 KiB files into an empty folder
#   journal   the same with SET _JOURNAL first (the journal beside the folder)
#   undo      setup-console --undo of that journal
# alternating them, and prints the medians of wall time and of CPU time (user
# and system, which the other programs on a shared machine disturb less) with
# the ratios journal/plain (target 1.15) and undo/journal (target 2). Then a 20 MB talk table is
# replaced by PATCH2TLK with and without a journal: the times, and whether
# the backup is the old file itself (same inode: no byte copied).
set -euo pipefail

REPEATS=${1:-5}
SOURCE_DIR=$(cd "$(dirname "$0")/../.." && pwd)
BUILD_DIR=${BENCH_BUILD_DIR:-$SOURCE_DIR/build-bench-journal}
WORK=${BENCH_WORK:-$(mktemp -d /tmp/setup-bench-journal-XXXXXX)}
COUNT=10000
trap 'rm -rf "$WORK"' EXIT

echo "building setup-console (Release) in $BUILD_DIR"
cmake -S "$SOURCE_DIR" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSETUP_WITH_FLTK=OFF >/dev/null
cmake --build "$BUILD_DIR" --target setup-console >/dev/null
CONSOLE=$BUILD_DIR/setup-console

echo "making test files in $WORK"
mkdir -p "$WORK/src/small"
head -c $((COUNT * 2048)) /dev/urandom | split -b 2048 -a 5 -d - "$WORK/src/small/f"
make_script() {  # NAME JOURNALLED(0/1)
  mkdir -p "$WORK/$1"
  {
    printf '[Init]\r\n'
    [ "$2" -eq 1 ] && printf 'SET _JOURNAL ..\\install.log\r\n'
    for ((i = 0; i < COUNT; i++)); do printf 'CP ..\\src\\small\\f%05d ..\\OUT\\F%05d\r\n' "$i" "$i"; done
    printf 'QUIT\r\n'
  } > "$WORK/$1/Rules.txt"
}
make_script plain 0
make_script journal 1

seconds() {  # COMMAND...: its wall time and CPU time, as "WALL,CPU"
  /usr/bin/time -f '%e %U %S' -o "$WORK/time" "$@" >/dev/null
  awk '{ printf "%s,%.3f", $1, $2 + $3 }' "$WORK/time"
}
fresh() { rm -rf "$WORK/out" "$WORK/install.log" "$WORK/install.log.backup"; mkdir "$WORK/out"; sync; }
median() { tr ' ' '\n' | grep . | sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
wall() { tr ' ' '\n' | cut -d, -f1 | median; }
cpu() { tr ' ' '\n' | grep . | cut -d, -f2 | median; }
row() {  # LABEL TIMES [BASE-TIMES NOTE]
  local w c
  w=$(wall <<<"$2")
  c=$(cpu <<<"$2")
  if [ $# -gt 2 ]; then
    printf '%-40s %8.3f %8.3f %7.2f %7.2f  %s\n' "$1" "$w" "$c" "$(echo "$w / $(wall <<<"$3")" | bc -l)" \
      "$(echo "$c / $(cpu <<<"$3")" | bc -l)" "$4"
  else
    printf '%-40s %8.3f %8.3f\n' "$1" "$w" "$c"
  fi
}

plain="" journal="" undo=""
for ((r = 0; r < REPEATS; r++)); do
  fresh
  plain+="$(cd "$WORK" && seconds "$CONSOLE" "$WORK/plain") "
  fresh
  journal+="$(cd "$WORK" && seconds "$CONSOLE" "$WORK/journal") "
  [ "$(ls "$WORK/out" | wc -l)" -eq "$COUNT" ] || { echo "journalled copies missing"; exit 2; }
  undo+="$(seconds "$CONSOLE" --undo "$WORK/install.log") "
  [ -z "$(ls "$WORK/out")" ] && [ ! -e "$WORK/install.log" ] || { echo "undo left files"; exit 2; }
done
printf '\n%-40s %8s %8s %7s %7s\n' "task (median of $REPEATS)" "wall [s]" "CPU [s]" "wall" "CPU"
row "$COUNT CP lines, no journal" "$plain"
row "$COUNT CP lines, journalled" "$journal" "$plain" "(ratios to no journal; target 1.15)"
row "undo of those $COUNT files" "$undo" "$journal" "(ratios to the journalled install; target 2)"

# A 20 MB talk table replaced by PATCH2TLK.
TLK=$WORK/tlk
mkdir -p "$TLK"
python3 "$SOURCE_DIR/bench/tlk/generate.py" "$TLK" 150000 20000 >/dev/null
for variant in plain journal; do
  mkdir -p "$TLK/$variant"
  cp "$TLK/patch.txt" "$TLK/dialog.tlk" "$TLK/$variant/"
  # The talk-table benchmark's settings, the game's table as the target.
  journal_line=""
  [ "$variant" == journal ] && journal_line='\r\nSET _JOURNAL ..\\tlk.log'
  sed -e "s/^\[Init\]\r\$/[Init]$journal_line\r/" -e 's/^PATCH2TLK .*/PATCH2TLK patch.txt dialog.tlk ..\\game\\dialog.tlk\r/' \
    "$TLK/Rules.txt" > "$TLK/$variant/Rules.txt"
done
tlk_plain="" tlk_journal="" same_inode=yes
for ((r = 0; r < REPEATS; r++)); do
  for variant in plain journal; do
    rm -rf "$TLK/game" "$TLK/tlk.log" "$TLK/tlk.log.backup"
    mkdir "$TLK/game"
    cp "$TLK/dialog.tlk" "$TLK/game/dialog.tlk"
    sync
    old_inode=$(stat -c %i "$TLK/game/dialog.tlk")
    t=$(cd "$TLK" && seconds "$CONSOLE" "$TLK/$variant")
    if [ "$variant" == plain ]; then tlk_plain+="$t "; else
      tlk_journal+="$t "
      backup=$(ls "$TLK/tlk.log.backup")
      [ "$(stat -c %i "$TLK/tlk.log.backup/$backup")" == "$old_inode" ] || same_inode=no
      cmp -s "$TLK/tlk.log.backup/$backup" "$TLK/dialog.tlk" || { echo "backup differs from the old table"; exit 2; }
    fi
  done
done
row "20 MB talk table replaced, no journal" "$tlk_plain"
row "20 MB talk table replaced, journalled" "$tlk_journal" "$tlk_plain" "(ratios to no journal)"
echo "backup is the old table's own file (same inode, no copy): $same_inode"

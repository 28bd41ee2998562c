#!/usr/bin/env bash
# Regression benchmark: the working tree's setup-console against the one of
# an earlier revision, on the same inputs in the same run.
#
#   bench/regression/run.sh REVISION [RUNS [NEW_REVISION]]
#
# Builds a Release setup-console of REVISION (a git worktree in a temporary
# folder) and of the working tree (BENCH_BUILD_DIR, default
# build-bench-regression) or of NEW_REVISION, then times both, alternating,
# RUNS times (default 9) on each task:
#   small  10,000 CP lines of 2 KiB files into an empty folder
#   large  one CP of a 1 GiB file
#   tlk    PATCH2TLK of a 150,000-entry talk table with a 20,000-entry patch
# and prints the medians of wall and CPU time (user + system) with the ratio
# new/old. Outputs are compared between the two builds: they must be equal.
set -euo pipefail

REVISION=${1:?usage: bench/regression/run.sh REVISION [RUNS [NEW_REVISION]]}
RUNS=${2:-9}
NEW_REVISION=${3:-}
SOURCE_DIR=$(cd "$(dirname "$0")/../.." && pwd)
BUILD_DIR=${BENCH_BUILD_DIR:-$SOURCE_DIR/build-bench-regression}
WORK=$(mktemp -d /tmp/setup-bench-regression-XXXXXX)
OLD_TREE=$WORK/old-tree
NEW_TREE=$SOURCE_DIR
cleanup() {
  git -C "$SOURCE_DIR" worktree remove --force "$OLD_TREE" >/dev/null 2>&1 || true
  [ -z "$NEW_REVISION" ] || git -C "$SOURCE_DIR" worktree remove --force "$WORK/new-tree" >/dev/null 2>&1 || true
  rm -rf "$WORK"
}
trap cleanup EXIT

build() {  # SOURCE BUILD
  cmake -S "$1" -B "$2" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSETUP_WITH_FLTK=OFF >/dev/null
  cmake --build "$2" --target setup-console >/dev/null
}
echo "building setup-console of $REVISION and of ${NEW_REVISION:-the working tree} (Release)"
git -C "$SOURCE_DIR" worktree add --detach "$OLD_TREE" "$REVISION" >/dev/null 2>&1
if [ -n "$NEW_REVISION" ]; then
  NEW_TREE=$WORK/new-tree
  BUILD_DIR=$WORK/new-build
  git -C "$SOURCE_DIR" worktree add --detach "$NEW_TREE" "$NEW_REVISION" >/dev/null 2>&1
fi
build "$OLD_TREE" "$WORK/old-build"
build "$NEW_TREE" "$BUILD_DIR"
declare -A CONSOLE=([old]=$WORK/old-build/setup-console [new]=$BUILD_DIR/setup-console)

echo "making test files in $WORK"
mkdir -p "$WORK/src/small" "$WORK/small" "$WORK/large" "$WORK/tlk"
head -c $((10000 * 2048)) /dev/urandom | split -b 2048 -a 5 -d - "$WORK/src/small/f"
head -c $((1024 * 1048576)) /dev/urandom > "$WORK/src/large.bin"
{
  printf '[Init]\r\n'
  for ((i = 0; i < 10000; i++)); do printf 'CP ..\\src\\small\\f%05d ..\\OUT\\F%05d\r\n' "$i" "$i"; done
  printf 'QUIT\r\n'
} > "$WORK/small/Rules.txt"
printf '[Init]\r\nCP ..\\src\\large.bin ..\\out\\large.bin\r\nQUIT\r\n' > "$WORK/large/Rules.txt"
python3 "$SOURCE_DIR/bench/tlk/generate.py" "$WORK/tlk" 150000 20000

prepare() {  # TASK: an empty target
  rm -rf "$WORK/out" "$WORK/tlk/out.tlk"
  mkdir "$WORK/out"
}
# Runs one build on one task; prints "WALL CPU".
timed() {  # BUILD TASK
  prepare "$2"
  python3 "$SOURCE_DIR/bench/regression/time_run.py" "$WORK/$2" "${CONSOLE[$1]}" .
}
# What a task left behind, to compare the builds' outputs.
output_of() {  # TASK
  case $1 in
    small) (cd "$WORK/out" && cat F00000 F04999 F09999 | md5sum && ls | wc -l) ;;
    large) md5sum < "$WORK/out/large.bin" ;;
    tlk) md5sum < "$WORK/tlk/out.tlk" ;;
  esac
}

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

printf '\n%-34s %9s %9s %9s %9s %7s %7s\n' "task (median of $RUNS)" "old wall" "new wall" "old CPU" "new CPU" "wall" "CPU"
for task in small large tlk; do
  : > "$WORK/old.times"
  : > "$WORK/new.times"
  for ((r = 0; r < RUNS; r++)); do
    timed old "$task" >> "$WORK/old.times"
    old_out=$(output_of "$task")
    timed new "$task" >> "$WORK/new.times"
    [ "$(output_of "$task")" = "$old_out" ] || { echo "$task: the two builds wrote different outputs"; exit 2; }
  done
  ow=$(cut -d' ' -f1 "$WORK/old.times" | median); nw=$(cut -d' ' -f1 "$WORK/new.times" | median)
  oc=$(cut -d' ' -f2 "$WORK/old.times" | median); nc=$(cut -d' ' -f2 "$WORK/new.times" | median)
  case $task in
    small) label="10,000 CP of 2 KiB files" ;;
    large) label="CP of a 1 GiB file" ;;
    tlk) label="PATCH2TLK, 150,000 entries" ;;
  esac
  printf '%-34s %9.4f %9.4f %9.4f %9.4f %7.2f %7.2f\n' "$label" "$ow" "$nw" "$oc" "$nc" \
    "$(echo "$nw / $ow" | bc -l)" "$(echo "$nc / $oc" | bc -l)"
done
echo "(ratios new/old; CPU is user + system, the figure other load disturbs least)"

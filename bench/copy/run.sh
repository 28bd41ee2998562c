#!/usr/bin/env bash
# Copy benchmark: CP lines of a script run by setup-console against cp, on the
# same files in the same run.
#
#   bench/copy/run.sh [REPEATS]
#
# Builds a Release setup-console in its own folder (BENCH_BUILD_DIR, default
# build-bench-copy beside the sources), makes a 1 GiB file of random bytes and
# 10,000 files of 2 KiB in a work folder (BENCH_WORK, default a new folder in
# /tmp; both copies go to the same file system), then times, REPEATS times
# each (default 5), alternating the two tools:
#   large  one CP line / cp of the 1 GiB file
#   small  10,000 CP lines / one cp -r of the folder
#   scale  2,000 CP lines, to show the time per file does not grow with the
#          number of files already in the target folder
# Every target is new: each run writes into an empty folder. The medians and
# the ratios are printed; the exit status is 1 when the large-file ratio is
# above 1.3.
set -euo pipefail

REPEATS=${1:-5}
SOURCE_DIR=$(cd "$(dirname "$0")/../.." && pwd)
BUILD_DIR=${BENCH_BUILD_DIR:-$SOURCE_DIR/build-bench-copy}
WORK=${BENCH_WORK:-$(mktemp -d /tmp/setup-bench-copy-XXXXXX)}
LARGE_MIB=1024
SMALL_COUNT=10000
SCALE_COUNT=2000
trap 'rm -rf "$WORK"' EXIT

echo "building setup-console (Release) in $BUILD_DIR"
cmake -S "$SOURCE_DIR" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSETUP_WITH_FLTK=OFF >/dev/null
cmake --build "$BUILD_DIR" --target setup-console >/dev/null
CONSOLE=$BUILD_DIR/setup-console

echo "making test files in $WORK"
mkdir -p "$WORK/src/small"
head -c $((LARGE_MIB * 1048576)) /dev/urandom > "$WORK/src/large.bin"
head -c $((SMALL_COUNT * 2048)) /dev/urandom | split -b 2048 -a 5 -d - "$WORK/src/small/f"

# One add-on folder per task; its Rules.txt copies into ..\out (Windows-style names).
make_script() {  # NAME COUNT-OF-SMALL-FILES (0: the large file)
  local dir=$WORK/$1
  mkdir -p "$dir"
  {
    printf '[Init]\r\n'
    if [ "$2" -eq 0 ]; then
      printf 'CP ..\\src\\large.bin ..\\out\\large.bin\r\n'
    else
      for ((i = 0; i < $2; i++)); do printf 'CP ..\\src\\small\\f%05d ..\\OUT\\F%05d\r\n' "$i" "$i"; done
    fi
    printf 'QUIT\r\n'
  } > "$dir/Rules.txt"
}
make_script large 0
make_script small "$SMALL_COUNT"
make_script scale "$SCALE_COUNT"

fresh_out() { rm -rf "$WORK/out"; mkdir "$WORK/out"; sync; }
now() { date +%s.%N; }
# Runs a command in a fresh target folder and prints its seconds.
timed() {
  fresh_out
  local start end
  start=$(now)
  "$@"
  end=$(now)
  echo "$end - $start" | bc -l
}
run_script() { (cd "$WORK" && "$CONSOLE" "$WORK/$1" >/dev/null); }
cp_large() { cp "$WORK/src/large.bin" "$WORK/out/large.bin"; }
cp_small() { cp -r "$WORK/src/small/." "$WORK/out/"; }
cp_scale() { (cd "$WORK/src/small" && cp $(printf 'f%05d ' $(seq 0 $((SCALE_COUNT - 1)))) "$WORK/out/"); }

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

declare -A script_times cp_times
for task in large small scale; do
  script_times[$task]=""
  cp_times[$task]=""
  for ((r = 0; r < REPEATS; r++)); do
    script_times[$task]+="$(timed run_script "$task") "
    cp_times[$task]+="$(timed "cp_$task") "
  done
done

# The copies are right: the last run of each task is checked.
timed run_script large >/dev/null && cmp -s "$WORK/src/large.bin" "$WORK/out/large.bin" || { echo "large copy differs"; exit 2; }
timed run_script small >/dev/null
for ((i = 0; i < SMALL_COUNT; i += 997)); do
  cmp -s "$WORK/src/small/$(printf f%05d $i)" "$WORK/out/$(printf F%05d $i)" || { echo "small copy $i differs"; exit 2; }
done
[ "$(ls "$WORK/out" | wc -l)" -eq "$SMALL_COUNT" ] || { echo "small copies missing or left over"; exit 2; }

printf '\n%-44s %12s %12s %8s\n' "task (median of $REPEATS)" "setup [s]" "cp [s]" "ratio"
declare -A ratio
for task in large small scale; do
  s=$(tr ' ' '\n' <<<"${script_times[$task]}" | grep . | median)
  c=$(tr ' ' '\n' <<<"${cp_times[$task]}" | grep . | median)
  ratio[$task]=$(echo "$s / $c" | bc -l)
  case $task in
    large) label="1 GiB file" ;;
    small) label="$SMALL_COUNT files of 2 KiB" ;;
    scale) label="$SCALE_COUNT files of 2 KiB" ;;
  esac
  printf '%-44s %12.3f %12.3f %8.2f\n' "$label" "$s" "$c" "${ratio[$task]}"
  declare "seconds_$task=$s"
done
per_file_small=$(echo "$seconds_small / $SMALL_COUNT * 1000000" | bc -l)
per_file_scale=$(echo "$seconds_scale / $SCALE_COUNT * 1000000" | bc -l)
printf '\nsetup-console per small file: %.1f us at %d files, %.1f us at %d files (growth %.2fx)\n' \
  "$per_file_scale" "$SCALE_COUNT" "$per_file_small" "$SMALL_COUNT" "$(echo "$per_file_small / $per_file_scale" | bc -l)"

if (( $(echo "${ratio[large]} <= 1.3" | bc -l) )); then
  echo "large file: within 1.3x of cp"
else
  echo "large file: SLOWER than 1.3x of cp"
  exit 1
fi

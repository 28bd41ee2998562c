#!/usr/bin/env bash
# The Windows benchmark: setup-console.exe under Wine against a small Windows
# program doing the same work the plain way (plain_copy.c: CopyFileW per
# file), on the inputs of the Linux benchmarks, in one run:
#   small    10,000 CP lines of 2 KiB files       / 10,000 CopyFileW
#   large    one CP of a 1 GiB file               / one CopyFileW
#   tlk      PATCH2TLK of the 150,000-entry table / one CopyFileW of the table
#   journal  the 10,000 CP lines with SET _JOURNAL / the same without
# the small copies and the journal again with the targets in 100 folders of
# 100 files each (an add-on's shape),
# and, for reading them, what single calls cost under Wine (name_costs.c).
# Both sides start as Windows programs under the same Wine server, so both
# pay Wine's start-up; the medians and the ratios are printed with their
# targets (1.3, 1.1, 2.5, 1.15). A measurement, not a test: CI does not run it.
#
#   bench/win/run.sh [RUNS]            # default 5 runs of each, alternating
#   BENCH_NO_BUILD=1 bench/win/run.sh  # use build-win/x86_64 as it is
#   BENCH_TASKS="tlk start" bench/win/run.sh 9   # only these rows
# Env: BENCH_WORK (work folder, default a new one in /tmp), LARGE_MIB (1024).
set -euo pipefail
RUNS=${1:-5}
HERE=$(cd "$(dirname "$0")" && pwd)
ROOT=$(cd "$HERE/../.." && pwd)
BUILD_WIN=${BUILD_WIN:-$ROOT/build-win}
LARGE_MIB=${LARGE_MIB:-1024}
SMALL_COUNT=10000

[ -n "${BENCH_NO_BUILD:-}" ] || "$ROOT/scripts/build-win.sh" x86_64 >/dev/null
CONSOLE=$BUILD_WIN/x86_64/setup-console.exe
WORK=${BENCH_WORK:-$(mktemp -d /tmp/setup-bench-win-XXXXXX)}
mkdir -p "$WORK"
x86_64-w64-mingw32-gcc -O2 -municode -static -o "$WORK/plain_copy.exe" "$HERE/plain_copy.c"
x86_64-w64-mingw32-gcc -O2 -municode -static -o "$WORK/name_costs.exe" "$HERE/name_costs.c"

export WINEPREFIX=${WINEPREFIX:-$BUILD_WIN/wineprefix} WINEDEBUG=-all DISPLAY=
export WINELOADER=/usr/lib/wine/wine64 WINEDLLOVERRIDES="mscoree,mshtml=;winedbg.exe=d"
WINESERVER=/usr/lib/wine/wineserver
[ -x "$WINESERVER" ] || WINESERVER=$(command -v wineserver)
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  timeout 300 "$WINELOADER" wineboot --init >/dev/null 2>&1 || true
  timeout 120 "$WINESERVER" -w || true
fi
# One persistent server for the whole run, so every start costs the same.
"$WINESERVER" -p -f &
server=$!
trap 'WINEPREFIX=$WINEPREFIX "$WINESERVER" -k 2>/dev/null || true; wait $server 2>/dev/null || true; rm -rf "$WORK"' EXIT

echo "making the inputs in $WORK"
mkdir -p "$WORK/src/small"
head -c $((LARGE_MIB * 1048576)) /dev/urandom > "$WORK/src/large.bin"
head -c $((SMALL_COUNT * 2048)) /dev/urandom | split -b 2048 -a 5 -d - "$WORK/src/small/f"
mkdir -p "$WORK/tlk"
python3 "$ROOT/bench/tlk/generate.py" "$WORK/tlk" 150000 20000 >/dev/null
# The talk table goes to ..\out, as the copies do.
sed -i 's/^PATCH2TLK .*/PATCH2TLK patch.txt dialog.tlk ..\\out\\dialog.tlk\r/' "$WORK/tlk/Rules.txt"

script() {  # NAME LINES...: an add-on folder whose [Init] runs the lines, then QUIT
  local dir=$WORK/$1
  shift
  mkdir -p "$dir"
  { printf '[Init]\r\n'; printf '%s\r\n' "$@"; printf 'QUIT\r\n'; } > "$dir/Rules.txt"
}
copy_lines() {  # the 10,000 CP lines, CR LF
  awk -v n=$SMALL_COUNT 'BEGIN { for (i = 0; i < n; i++) printf "CP ..\\src\\small\\f%05d ..\\out\\f%05d\r\n", i, i }'
}
mkdir -p "$WORK/small" "$WORK/journal"
{ printf '[Init]\r\n'; copy_lines; printf 'QUIT\r\n'; } > "$WORK/small/Rules.txt"
{ printf '[Init]\r\nSET _JOURNAL ..\\install.log\r\n'; copy_lines; printf 'QUIT\r\n'; } > "$WORK/journal/Rules.txt"
# The same copies into 100 folders of 100 files, as an add-on's folders are:
# there a look-up of a new name costs Wine little (see name_costs below).
spread_lines() {
  awk -v n=$SMALL_COUNT 'BEGIN { for (i = 0; i < n; i++) printf "CP ..\\src\\small\\f%05d ..\\out\\d%02d\\f%05d\r\n", i, int(i / 100), i }'
}
mkdir -p "$WORK/spread" "$WORK/spread_journal"
{ printf '[Init]\r\n'; spread_lines; printf 'QUIT\r\n'; } > "$WORK/spread/Rules.txt"
{ printf '[Init]\r\nSET _JOURNAL ..\\install.log\r\n'; spread_lines; printf 'QUIT\r\n'; } > "$WORK/spread_journal/Rules.txt"
awk -v n=$SMALL_COUNT 'BEGIN { for (i = 0; i < n; i++) printf "src\\small\\f%05d|out\\d%02d\\f%05d\n", i, int(i / 100), i }' > "$WORK/spread.list"
script large 'CP ..\src\large.bin ..\out\large.bin'
awk -v n=$SMALL_COUNT 'BEGIN { for (i = 0; i < n; i++) printf "src\\small\\f%05d|out\\f%05d\n", i, i }' > "$WORK/small.list"
echo 'src\large.bin|out\large.bin' > "$WORK/large.list"
echo 'tlk\dialog.tlk|out\dialog.tlk' > "$WORK/tlk.list"

now() { date +%s.%N; }
timed() {  # COMMAND...: seconds, in a fresh target folder (with SPREAD set, holding d00 to d99)
  rm -rf "$WORK/out" "$WORK/install.log" "$WORK/install.log.backup"
  mkdir "$WORK/out"
  [ -z "${SPREAD:-}" ] || for ((d = 0; d < 100; d++)); do mkdir "$WORK/out/$(printf 'd%02d' $d)"; done
  sync
  # The inputs in the page cache for both sides alike: the system may have
  # dropped them since the last task (this machine reclaims idle pages).
  find "$WORK/src" "$WORK/tlk" -type f -exec cat {} + >/dev/null
  local start end
  start=$(now)
  (cd "$WORK" && "$@" >/dev/null 2>&1) || { echo "failed: $*" >&2; exit 1; }
  end=$(now)
  echo "$end - $start" | bc -l
}
console() { "$WINELOADER" "$CONSOLE" "$1"; }
plain() { "$WINELOADER" "$WORK/plain_copy.exe" "$1"; }
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# Wine's own cost of starting a program, for reading the small figures.
printf 'x|out\\x\n' > "$WORK/empty.list"
printf 'x' > "$WORK/x"
script nothing
declare -A ours theirs
tasks=${BENCH_TASKS:-small large tlk journal spread spread_journal start}
for task in $tasks; do ours[$task]="" theirs[$task]=""; done
for ((r = 0; r < RUNS; r++)); do
  for task in $tasks; do
    case $task in
      small) a=$(timed console small) b=$(timed plain small.list) ;;
      large) a=$(timed console large) b=$(timed plain large.list) ;;
      tlk) a=$(timed console tlk) b=$(timed plain tlk.list) ;;
      journal) a=$(timed console journal) b=$(timed console small) ;;
      spread) a=$(SPREAD=1 timed console spread) b=$(SPREAD=1 timed plain spread.list) ;;
      spread_journal) a=$(SPREAD=1 timed console spread_journal) b=$(SPREAD=1 timed console spread) ;;
      start) a=$(timed console nothing) b=$(timed plain empty.list) ;;
    esac
    ours[$task]+="$a"$'\n' theirs[$task]+="$b"$'\n'
  done
done

printf '\nmedians of %d runs under Wine (%s)\n' "$RUNS" "$(wine64 --version 2>/dev/null || echo wine)"
printf '%-44s %10s %10s %7s %7s\n' task setup plain ratio target
row() {  # TASK LABEL TARGET
  local a b
  [[ " $tasks " == *" $1 "* ]] || return 0
  a=$(printf '%s' "${ours[$1]}" | median)
  b=$(printf '%s' "${theirs[$1]}" | median)
  printf '%-44s %9.3fs %9.3fs %7.2f %7s\n' "$2" "$a" "$b" "$(echo "$a / $b" | bc -l)" "$3"
}
row small "10,000 CP of 2 KiB / CopyFileW each" 1.3
row large "CP of $LARGE_MIB MiB / CopyFileW" 1.1
row tlk "PATCH2TLK 150,000 entries / CopyFileW" 2.5
row journal "10,000 CP journalled / not journalled" 1.15
row spread "the same CP in 100 folders / CopyFileW" "(1.3)"
row spread_journal "in 100 folders: journalled / not" "(1.15)"
row start "start-up alone: empty script / one CopyFileW" -

# What Wine charges for single calls that Windows answers from its own
# tables, for reading the figures above.
printf '\nsingle calls under Wine (microseconds each)\n'
mkdir "$WORK/names"
(cd "$WORK" && "$WINELOADER" ./name_costs.exe names) || echo "name_costs failed" >&2

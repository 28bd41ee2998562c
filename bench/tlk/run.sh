#!/usr/bin/env bash
# Benchmark of PATCH2TLK: builds a Release setup-console in its own build
# folder, generates three talk tables (50,000, 100,000 and 150,000 entries of
# dialogue-like texts, with patches of a seventh of their entries each) and
# times the patch run against cp of the same table.
#
#   bench/tlk/run.sh            # RUNS=7 runs per size by default
#   RUNS=15 bench/tlk/run.sh
set -euo pipefail
HERE=$(cd "$(dirname "$0")" && pwd)
ROOT=$(cd "$HERE/../.." && pwd)
BUILD=${BENCH_BUILD_DIR:-$ROOT/build-bench-tlk}
RUNS=${RUNS:-7}

cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSETUP_WITH_FLTK=OFF >/dev/null
cmake --build "$BUILD" --target setup-console >/dev/null
# Built as setup-console is: optimised, its own C++ run-time.
g++ -O2 -std=c++20 -static-libstdc++ -static-libgcc -o "$BUILD/tlk-system-floor" "$HERE/system_floor.cpp"

WORK=$(mktemp -d /tmp/tlk-bench-XXXXXX)
trap 'rm -rf "$WORK"' EXIT
folders=()
for size in "50000 7000" "100000 13500" "150000 20000"; do
  read -r entries patched <<<"$size"
  folder="$WORK/$entries"
  mkdir -p "$folder"
  python3 "$HERE/generate.py" "$folder" "$entries" "$patched"
  folders+=("$folder")
done

echo "PATCH2TLK (3 AUTOREPLACE pairs, _STRREF yes, style BG2) against cp; medians of $RUNS runs"
python3 "$HERE/measure.py" "$BUILD/setup-console" "$BUILD/tlk-system-floor" "$RUNS" "${folders[@]}"

#!/usr/bin/env bash
# Benchmark of tlktool: builds a Release tlktool in its own build folder,
# generates a 150,000-entry talk table (bench/tlk/generate.py) and an edited
# copy with a seventh of its texts changed (edit.py), checks the round trips
# once on them (roundtrip.py), then times export and diff against cp of the
# table (measure.py).
#
#   bench/tlktool/run.sh          # RUNS=11 runs by default
#   RUNS=21 ENTRIES=50000 bench/tlktool/run.sh
set -euo pipefail
HERE=$(cd "$(dirname "$0")" && pwd)
ROOT=$(cd "$HERE/../.." && pwd)
BUILD=${BENCH_BUILD_DIR:-$ROOT/build-bench-tlktool}
RUNS=${RUNS:-11}
ENTRIES=${ENTRIES:-150000}

cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSETUP_WITH_FLTK=OFF >/dev/null
cmake --build "$BUILD" --target tlktool >/dev/null

WORK=$(mktemp -d /tmp/tlktool-bench-XXXXXX)
trap 'rm -rf "$WORK"' EXIT
python3 "$ROOT/bench/tlk/generate.py" "$WORK" "$ENTRIES" 1
python3 "$HERE/edit.py" "$WORK/dialog.tlk" "$WORK/edited.tlk"

python3 "$HERE/roundtrip.py" "$BUILD/tlktool" "$WORK/dialog.tlk" "$WORK/edited.tlk" "$WORK"
echo "tlktool export and diff of $ENTRIES entries against cp; medians of $RUNS runs"
python3 "$HERE/measure.py" "$BUILD/tlktool" "$RUNS" "$WORK"

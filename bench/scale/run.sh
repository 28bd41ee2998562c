#!/usr/bin/env bash
# Growth benchmark: every kind of input the installer reads, at two sizes
# four times apart, run through a Release setup-console; prints the time of
# each and their ratio (linear growth gives about 4).
#
#   bench/scale/run.sh            # RUNS=3 runs per size by default
#   RUNS=5 bench/scale/run.sh
set -euo pipefail
HERE=$(cd "$(dirname "$0")" && pwd)
ROOT=$(cd "$HERE/../.." && pwd)
BUILD=${BENCH_BUILD_DIR:-$ROOT/build-bench-scale}
RUNS=${RUNS:-3}

if [ -z "${BENCH_BUILD_DIR:-}" ]; then
  cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSETUP_WITH_FLTK=OFF >/dev/null
fi
cmake --build "$BUILD" --target setup-console >/dev/null

WORK=$(mktemp -d /tmp/scale-bench-XXXXXX)
trap 'rm -rf "$WORK"' EXIT
python3 "$HERE/measure.py" "$BUILD/setup-console" "$WORK" "$RUNS" "$ROOT/bench/tlk/generate.py"

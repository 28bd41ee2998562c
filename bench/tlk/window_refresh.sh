#!/usr/bin/env bash
# What the windowed installer's progress refreshes cost during PATCH2TLK:
# builds a Release `setup` in its own build folder, makes an add-on whose
# button runs 32 PATCH2TLK commands on a 1,000-entry table (100 progress
# updates each, 3,200 in all, the progress picture growing a pixel at a time
# over a 640 x 480 background), and times it under a virtual X server from
# the click to the program's end. The baseline is the same script with no
# progress points, so that the progress never moves and nothing is drawn
# again. Prints the medians of RUNS runs (default 5) of both: wall time, and
# the X server's CPU time, where most of the drawing's cost lands.
#
#   bench/tlk/window_refresh.sh          # RUNS=9 bench/tlk/window_refresh.sh
set -euo pipefail
HERE=$(cd "$(dirname "$0")" && pwd)
ROOT=$(cd "$HERE/../.." && pwd)
BUILD=${BENCH_BUILD_DIR:-$ROOT/build-bench-window}
RUNS=${RUNS:-5}

cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$BUILD" --target setup >/dev/null

# The screen tests' helpers: a work folder, Xvfb on a free display, window
# look-ups, and both cleaned up at exit.
SETUP_BIN_DIR=$BUILD
. "$ROOT/tests/lib.sh"
. "$ROOT/tests/gui_lib.sh"
set -e

make_addon() {  # make_addon DIR POINTS
  mkdir -p "$1"
  python3 "$HERE/generate.py" "$1" 1000 150 >/dev/null
  convert -size 640x480 gradient:'#204080-#80c0ff' -type TrueColor BMP3:"$1/bg.bmp"
  convert -size 400x12 xc:'#00c000' -type TrueColor BMP3:"$1/bar.bmp"
  convert -size 60x30 xc:'#ff0000' -type TrueColor BMP3:"$1/go.bmp"
  {
    printf '[Init]\r\nSET _TITLE Refresh\r\nSET _IMAGE bg.bmp\r\nSETPROGRESSBAR 100 400 bar.bmp\r\n'
    printf 'SET _STRREF no\r\nSET _TLK_PROGRESS_POINTS %s\r\nBUTTON 20 20 go.bmp NONE NONE NONE Go\r\n[Go]\r\n' "$2"
    for _ in 1 2 3 4 5 6 7 8; do
      printf 'SET _PROGRESS 0\r\n'
      for _ in 1 2 3 4; do printf 'PATCH2TLK patch.txt dialog.tlk out.tlk\r\n'; done
    done
    printf 'QUIT\r\n'
  } >"$1/Rules.txt"
}
make_addon "$WORK/moving" 100
make_addon "$WORK/still" 0

start_xvfb
TICK=$(getconf CLK_TCK)
server_cpu() { awk '{print $14 + $15}' "/proc/$XVFB_PID/stat"; }

# run_once DIR: prints "wall_ms server_ms" from the click on Go to the end.
run_once() {
  start_setup "$1"
  window_origin "$(wait_window '^Refresh$')"
  xdotool mousemove $((WX + 40)) $((WY + 30))
  sleep 0.3
  local cpu0 t0 t1 cpu1
  cpu0=$(server_cpu)
  t0=$(date +%s%N)
  xdotool click 1
  wait "$SETUP_PID"
  SETUP_PID=""
  t1=$(date +%s%N)
  cpu1=$(server_cpu)
  echo "$(( (t1 - t0) / 1000000 )) $(( (cpu1 - cpu0) * 1000 / TICK ))"
}

median() { sort -n | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }

for kind in moving still; do
  : >"$WORK/$kind.times"
  for _ in $(seq "$RUNS"); do run_once "$WORK/$kind" >>"$WORK/$kind.times"; done
done
echo "32 PATCH2TLK of 1,000 entries under Xvfb, medians of $RUNS runs (click to end)"
printf '%-36s %10s %14s\n' "" "wall" "X server CPU"
printf '%-36s %8sms %12sms\n' "3,200 progress steps drawn" \
  "$(cut -d' ' -f1 "$WORK/moving.times" | median)" "$(cut -d' ' -f2 "$WORK/moving.times" | median)"
printf '%-36s %8sms %12sms\n' "progress still (nothing drawn)" \
  "$(cut -d' ' -f1 "$WORK/still.times" | median)" "$(cut -d' ' -f2 "$WORK/still.times" | median)"

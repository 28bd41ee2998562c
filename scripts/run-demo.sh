#!/usr/bin/env bash
# Builds the windowed installer and starts it on the demo add-on
# (examples/demo). With a display, the installer opens on it. Without one, it
# runs under a virtual X server for a few seconds, a screenshot of the screen
# is saved, and the script says where.
set -euo pipefail
cd "$(dirname "$0")/.."

BUILD=${SETUP_BUILD_DIR:-build}  # another build folder may be given

scripts/setup-deps.sh
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$BUILD" -j"$(nproc)" --target setup

SETUP=$(cd "$BUILD" && pwd)/setup
DEMO=$PWD/examples/demo

if [ -n "${DISPLAY:-}" ]; then
  exec "$SETUP" "$DEMO"
fi

SCREENSHOT=$(cd "$BUILD" && pwd)/demo-screenshot.png
WORK=$(mktemp -d /tmp/setup-demo-XXXXXX)
XVFB_PID=""
SETUP_PID=""
# Every step runs, whatever the one before it answered.
cleanup() {
  set +e
  if [ -n "$SETUP_PID" ]; then kill "$SETUP_PID" 2>/dev/null; wait "$SETUP_PID" 2>/dev/null; fi
  if [ -n "$XVFB_PID" ]; then kill "$XVFB_PID" 2>/dev/null; wait "$XVFB_PID" 2>/dev/null; fi
  rm -rf "$WORK"
}
trap cleanup EXIT

# Xvfb picks a free display number and writes it to fd 3 once it is ready.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$WORK/display" >"$WORK/xvfb.log" 2>&1 &
XVFB_PID=$!
for _ in $(seq 100); do [ -s "$WORK/display" ] && break; sleep 0.1; done
if [ ! -s "$WORK/display" ]; then
  echo "run-demo: Xvfb did not start" >&2
  cat "$WORK/xvfb.log" >&2
  exit 1
fi
export DISPLAY=":$(head -n1 "$WORK/display")"

"$SETUP" "$DEMO" >"$WORK/setup.log" 2>&1 &
SETUP_PID=$!
if ! timeout 15 xdotool search --sync --onlyvisible --pid "$SETUP_PID" >/dev/null 2>&1; then
  echo "run-demo: the installer's window did not appear" >&2
  cat "$WORK/setup.log" >&2
  exit 1
fi
sleep 1  # let the first paint land
import -window root "$SCREENSHOT"
echo "The demo ran under Xvfb (no DISPLAY was set)."
echo "Screenshot: $SCREENSHOT"

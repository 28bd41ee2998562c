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
SETUP_PID=""
. scripts/lib/xvfb.sh
# Every step runs, whatever the one before it answered.
cleanup() {
  set +e
  if [ -n "$SETUP_PID" ]; then kill "$SETUP_PID" 2>/dev/null; wait "$SETUP_PID" 2>/dev/null; fi
  stop_xvfb
  rm -rf "$WORK"
}
trap cleanup EXIT

start_xvfb "$WORK"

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

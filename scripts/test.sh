#!/usr/bin/env bash
# Sets up, builds and runs every test: the normal build with the windowed
# installer and its screen tests, a second build with AddressSanitizer and
# UndefinedBehaviorSanitizer, a short fuzzing run, and the Windows programs
# cross-built and tested under Wine (scripts/test-win.sh; SETUP_SKIP_WINDOWS=1
# leaves them out), then the release archives made and their unpacked
# programs run (scripts/test-release.sh).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup-deps.sh
JOBS=$(nproc)

echo "== layering"
scripts/check-layers.sh

echo "== build"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$JOBS"

echo "== sanitizer build"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSETUP_SANITIZE=ON -DSETUP_WITH_FLTK=OFF >/dev/null
cmake --build build-asan -j"$JOBS"

status=0
echo "== tests"
# The screen and end-to-end tests mostly wait, so more run at once than there are cores.
ctest --test-dir build -j$((JOBS * 2)) --output-on-failure || status=1

echo "== tests under the sanitizers"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-asan -j$((JOBS * 2)) --output-on-failure -E '^e2e_gui' || status=1

if [ -x scripts/run-fuzz.sh ]; then
  echo "== fuzzing"
  scripts/run-fuzz.sh || status=1
fi

if [ "${SETUP_SKIP_WINDOWS:-0}" != 1 ]; then
  echo "== Windows build and tests under Wine"
  scripts/test-win.sh || status=1
  # The release archives, made from the builds above, unpacked and run
  # (SETUP_SKIP_RELEASE=1 leaves this out).
  if [ "${SETUP_SKIP_RELEASE:-0}" != 1 ]; then
    echo "== release archives: identical rebuilds, signing, contents, the unpacked programs run"
    scripts/test-release.sh || status=1
  fi
fi

exit $status

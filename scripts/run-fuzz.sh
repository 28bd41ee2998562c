#!/usr/bin/env bash
# Builds every fuzz target (fuzz/*_fuzz.cpp) with clang, libFuzzer,
# AddressSanitizer and UndefinedBehaviorSanitizer in build-fuzz, then runs
# each briefly from its seeds in fuzz/corpus/<name without _fuzz>/.
#
#   scripts/run-fuzz.sh              # about 40 seconds in all
#   FUZZ_SECONDS=300 scripts/run-fuzz.sh
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${FUZZ_BUILD_DIR:-build-fuzz}
TOTAL=${FUZZ_SECONDS:-40}

targets=()
for source in fuzz/*_fuzz.cpp; do
  targets+=("$(basename "$source" .cpp)")
done

CC=clang CXX=clang++ cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DSETUP_FUZZ=ON -DSETUP_SANITIZE=ON -DSETUP_WITH_FLTK=OFF >/dev/null
cmake --build "$BUILD" -j"$(nproc)" --target "${targets[@]}"

per_target=$((TOTAL / ${#targets[@]}))
[ "$per_target" -ge 1 ] || per_target=1
WORK=$(mktemp -d /tmp/fuzz-run-XXXXXX)
trap 'rm -rf "$WORK"' EXIT
status=0
for target in "${targets[@]}"; do
  seeds="fuzz/corpus/${target%_fuzz}"
  corpus="$WORK/$target"
  mkdir -p "$corpus"
  [ -d "$seeds" ] && cp -r "$seeds"/. "$corpus"/
  echo "== $target (${per_target}s)"
  # Findings (crash-*, leak-*, timeout-*) are written to the current folder.
  if ! UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 "$BUILD/$target" -max_total_time="$per_target" \
      -rss_limit_mb=1024 -malloc_limit_mb=256 -timeout=10 -print_final_stats=1 "$corpus" 2>"$WORK/$target.log"; then
    tail -40 "$WORK/$target.log"
    status=1
  else
    grep -E "stat::number_of_executed_units|stat::peak_rss_mb" "$WORK/$target.log" || true
  fi
done
exit $status

#!/usr/bin/env bash
# The rights the Windows programs ask for at start, read from their
# manifests: setup.exe the highest the player has (one consent prompt for an
# administrator, a standard user's own rights otherwise), setup-console.exe
# the rights it was started with. Wine ignores both, so the text is the test.
#   win_manifest_levels.sh RUNNER... MANIFEST_LEVEL.exe SETUP.exe SETUP-CONSOLE.exe
set -u
n=$#
runner=("${@:1:n-3}")
reader=${*:n-2:1} setup=${*:n-1:1} console=${*:n:1}
failed=0
for pair in "$setup=highestAvailable false" "$console=asInvoker false"; do
  exe=${pair%%=*} want=${pair#*=}
  got=$(cd "$(dirname "$exe")" && "${runner[@]}" "$reader" "$(basename "$exe")" 2>&1 | tr -d '\r')
  [ -n "$got" ] || got="(no answer)"
  if [ "$got" = "$want" ]; then
    echo "ok: $(basename "$exe") asks for: $got"
  else
    echo "FAIL: $(basename "$exe") asks for \"$got\", not \"$want\""
    failed=1
  fi
done
exit $failed

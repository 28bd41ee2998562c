#!/usr/bin/env bash
# tests/lib.sh's ending of a script test, on small scripts: what ctest is told
# (0 passed, 1 failed, 77 skipped) for each mix of passed, failed and skipped
# cases, inside and outside CI, for screen tests and others.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The script: one passing check, then what the case says.
script() {  # script STEPS
  printf '. "%s/lib.sh"\n%s\nexpect_eq a a "passes"\n%s\nfinish\n' "$here" "${SCREEN:+SCREEN_TEST=1}" "$1" \
    > "$work/case.sh"
}

failures=0
# steps | CI | screen test | exit code | words the output must hold
cases=(
  "|||0|1 passed, 0 failed, 0 skipped"
  "expect_eq a b broken|||1|FAIL: broken"
  "skip_case 'no sparse files'|||77|skipped: no sparse files"
  "skip_case 'no sparse files'|true||77|1 passed, 0 failed, 1 skipped"
  "skip_case 'no sparse files'; expect_eq a b broken|||1|1 passed, 1 failed, 1 skipped"
  "skip_test 'setup is not built'; expect_eq a a never|||77|1 passed, 0 failed, 1 skipped"
  "skip_test 'setup is not built'|true|1|1|FAIL: setup is not built (a screen test must run in CI)"
  "skip_test 'setup is not built'||1|77|skipped: setup is not built"
  "skip_case 'no Linux window'|true|1|1|FAIL: no Linux window"
)
for c in "${cases[@]}"; do
  IFS='|' read -r steps ci screen code words <<<"$c"
  SCREEN=$screen script "$steps"
  out=$(cd "$work" && CI=$ci bash "$work/case.sh" 2>&1)
  status=$?
  if [ "$status" != "$code" ] || ! grep -qF -- "$words" <<<"$out"; then
    echo "FAIL: [$steps] CI=$ci screen=$screen: status $status (expected $code), output:"
    sed 's/^/    /' <<<"$out"
    failures=$((failures + 1))
  fi
done
echo "${#cases[@]} cases, $failures failed"
[ "$failures" -eq 0 ]

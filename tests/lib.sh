# Shared helpers for the end-to-end tests. Source it, call the checks, end with `finish`.
set -u
SETUP_CONSOLE=${SETUP_CONSOLE:-$(dirname "$0")/../build/setup-console}
PASSED=0
FAILED=0
SKIPPED=0
# The exit code that tells ctest a test was skipped (its SKIP_RETURN_CODE).
SKIP_CODE=77
# Under Wine the work folder lies below the home folder: Wine gives /tmp
# (Z:\tmp) an access list that lets everyone change it, so undo rightly
# refuses to trust a journal kept there, as it would on Windows.
# SETUP_E2E_TMP chooses it for a script that runs both builds.
if [ -n "${SETUP_E2E_TMP:-}" ]; then
  E2E_TMP=$SETUP_E2E_TMP
elif [ "${SETUP_PLATFORM:-posix}" = windows ]; then
  E2E_TMP=${HOME:-/root}/.cache/setup-e2e
else
  E2E_TMP=/tmp
fi
mkdir -p "$E2E_TMP"
WORK=$(mktemp -d "$E2E_TMP/setup-e2e-XXXXXX")
trap 'rm -rf "$WORK"' EXIT

# new_addon NAME: an empty add-on folder; its path is printed.
new_addon() { mkdir -p "$WORK/$1" && echo "$WORK/$1"; }

# write_rules DIR: stdin (UTF-8, LF) becomes DIR/Rules.txt in Windows-1250 with CR LF.
write_rules() { iconv -f UTF-8 -t CP1250 | sed 's/$/\r/' > "$1/Rules.txt"; }

# run_console ARGS...: runs setup-console, keeping OUT and STATUS.
run_console() {
  OUT=$("$SETUP_CONSOLE" "$@" 2>&1)
  STATUS=$?
}

pass() { PASSED=$((PASSED + 1)); }
fail() { FAILED=$((FAILED + 1)); echo "FAIL: $1"; [ -n "${2:-}" ] && printf '%s\n' "$2" | sed 's/^/    /'; }

expect_status() { if [ "$STATUS" -eq "$1" ]; then pass; else fail "$2: status $STATUS, expected $1" "$OUT"; fi; }
expect_contains() { if grep -qF -- "$1" <<<"$OUT"; then pass; else fail "$2: output lacks '$1'" "$OUT"; fi; }
expect_not_contains() { if grep -qF -- "$1" <<<"$OUT"; then fail "$2: output has '$1'" "$OUT"; else pass; fi; }
expect_eq() { if [ "$1" == "$2" ]; then pass; else fail "$3: got '$1', expected '$2'"; fi; }
expect_file() { if [ -e "$1" ]; then pass; else fail "$2: missing $1"; fi; }
expect_no_file() { if [ -e "$1" ]; then fail "$2: unexpected $1"; else pass; fi; }

# skip_case REASON: one case cannot run here. It is counted, and a test that
# passes with a case skipped tells ctest it was skipped, not passed.
# skip_test REASON: nothing of the test can run here: it ends as skipped.
# In a screen test (SCREEN_TEST=1) under CI (CI=true), where every program
# is built and every tool is at hand, either is a failure instead.
skip_case() {
  if [ "${CI:-}" = true ] && [ -n "${SCREEN_TEST:-}" ]; then
    fail "$1 (a screen test must run in CI)"
  else
    echo "skipped: $1"
    SKIPPED=$((SKIPPED + 1))
  fi
}
skip_test() {
  skip_case "$1"
  finish
  exit
}

finish() {
  echo "$PASSED passed, $FAILED failed, $SKIPPED skipped"
  [ "$FAILED" -eq 0 ] || return 1
  [ "$SKIPPED" -eq 0 ] || return "$SKIP_CODE"
}

# The Windows build runs under Wine (SETUP_PLATFORM=windows, set by the build).
SETUP_PLATFORM=${SETUP_PLATFORM:-posix}
on_windows() { [ "$SETUP_PLATFORM" = windows ]; }
# skip_on_windows REASON: true (and says why) where a check is of Linux behaviour only.
skip_on_windows() { if on_windows; then echo "skipped on Windows: $1"; return 0; fi; return 1; }
# wine_tool PROGRAM ARGS...: one of Wine's own programs (reg, winepath), in the tests' prefix.
wine_tool() { WINEDEBUG=-all "$SETUP_BIN_DIR/wine-tool" "$@"; }
# reg_export KEY: the key as Windows' registry editor exports it, UTF-8 with LF.
reg_export() {
  local file="$WORK/export-$RANDOM.reg"
  wine_tool reg export "$1" "$(wine_tool winepath -w "$file" | tr -d '\r')" /y >/dev/null 2>&1 || return 1
  iconv -f UTF-16 -t UTF-8 "$file" | tr -d '\r'
}

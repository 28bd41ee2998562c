#!/usr/bin/env bash
# Runs a Windows program under Wine with the loader of its architecture.
#   wine-run.sh ARCH PREFIX PROGRAM [ARGS...]     ARCH: x86_64 or i686
# PREFIX is the Wine prefix; scripts/test-win.sh and the screen tests make it
# and keep one wineserver running in it (scripts/lib/wine.sh).
set -euo pipefail
. "$(dirname "$0")/lib/wine.sh"
arch=$1 prefix=$2
shift 2
wine_env "$arch" "$prefix" || exit 2
# Console programs need no display; an unreachable one only slows Wine down.
export DISPLAY=${WINE_DISPLAY:-}
exec "$WINELOADER" "$@"

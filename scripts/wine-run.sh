#!/usr/bin/env bash
# Runs a Windows program under Wine with the loader of its architecture.
#   wine-run.sh ARCH PREFIX PROGRAM [ARGS...]     ARCH: x86_64 or i686
# Debian's `wine` script picks the 32-bit loader whenever wine32 is installed,
# even on machines that cannot run 32-bit code, so the loader is named here.
# PREFIX is the Wine prefix; the test scripts create it and keep one
# wineserver running in it.
set -euo pipefail
arch=$1 prefix=$2
shift 2
case "$arch" in
  x86_64) loader=/usr/lib/wine/wine64 ;;
  i686) loader=/usr/lib/wine/wine ;;
  *) echo "wine-run.sh: unknown architecture $arch" >&2; exit 2 ;;
esac
export WINEPREFIX=$prefix WINELOADER=$loader WINEDEBUG=${WINEDEBUG:--all} WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=;winedbg.exe=d}
# (By default a crash ends the program rather than waiting in Wine's debugger.)
# Console programs need no display; an unreachable one only slows Wine down.
export DISPLAY=${WINE_DISPLAY:-}
exec "$loader" "$@"

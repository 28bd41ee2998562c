# The one starter of Wine for the Windows programs: the loader of an
# architecture, the environment, a prefix made on first use and one
# persistent wineserver kept in it. Sourced (bash) by scripts/wine-run.sh,
# scripts/test-win.sh and the screen tests of setup.exe.
#
# Wine draws windows on the display its server was started with: a prefix
# that shows windows needs DISPLAY set before its first Wine command.
#
#   wine_env ARCH PREFIX   exports WINEPREFIX, WINELOADER and the settings
#                          every run shares; ARCH is x86_64 or i686
#   wine_prefix ARCH PREFIX  makes the prefix when it has no registry yet
#   wine_start_server PREFIX  one persistent server for the prefix
#                          (WINE_SERVER_PID), so every program starts fast
#   wine_stop_server PREFIX   ends that server and waits for it

WINESERVER=/usr/lib/wine/wineserver
[ -x "$WINESERVER" ] || WINESERVER=$(command -v wineserver || echo wineserver)
WINE_SERVER_PID=${WINE_SERVER_PID:-}

# Debian's `wine` script picks the 32-bit loader whenever wine32 is
# installed, even on machines that cannot run 32-bit code, so the loader is
# named here.
wine_loader() {
  case "$1" in
    x86_64) echo /usr/lib/wine/wine64 ;;
    i686) echo /usr/lib/wine/wine ;;
    *) echo "unknown Windows architecture $1" >&2; return 2 ;;
  esac
}

wine_env() {
  WINELOADER=$(wine_loader "$1") || return 2
  export WINEPREFIX=$2 WINELOADER
  # Wine's own add-ons (Mono, Gecko) are not wanted and would be asked for;
  # a crash ends the program instead of waiting in Wine's debugger.
  export WINEDEBUG=${WINEDEBUG:--all} WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=;winedbg.exe=d}
}

wine_prefix() {
  if [ ! -f "$2/system.reg" ]; then
    mkdir -p "$2"
    (wine_env "$1" "$2" && timeout 300 "$WINELOADER" wineboot --init) >/dev/null 2>&1 || true
    WINEPREFIX=$2 timeout 120 "$WINESERVER" -w || true
  fi
}

wine_start_server() {
  WINEPREFIX=$1 "$WINESERVER" -p -f &
  WINE_SERVER_PID=$!
  # The system's services start with the first program and keep the standard
  # handles it had: a caller reading that program's output through a pipe
  # would wait for them forever. They start here, on no pipe of anyone's.
  (wine_env x86_64 "$1" && timeout 120 "$WINELOADER" wineboot) </dev/null >/dev/null 2>&1 || true
}

wine_stop_server() {
  WINEPREFIX=$1 "$WINESERVER" -k 2>/dev/null || true
  if [ -n "$WINE_SERVER_PID" ]; then
    wait "$WINE_SERVER_PID" 2>/dev/null || true
    WINE_SERVER_PID=""
  fi
  return 0
}

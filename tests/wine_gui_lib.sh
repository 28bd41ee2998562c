# Helpers for the screen tests of setup.exe under Wine; source after lib.sh
# and gui_lib.sh. The tests share a Wine prefix of their own beside the one
# the unit tests use (made once, with the settings a server without a window
# manager needs), and each starts its own Xvfb and then its own wineserver
# (scripts/lib/wine.sh), which it stops at the end, so that Wine draws on
# that test's display.

. "$(dirname "${BASH_SOURCE[0]}")/../scripts/lib/wine.sh"
WINE_ARCH=${SETUP_WINE_ARCH:-x86_64}
WINE_RUN="$(dirname "${BASH_SOURCE[0]}")/../scripts/wine-run.sh"
SETUP_EXE="${SETUP_BIN_DIR:-}/setup.exe"
GUI_PREFIX="${SETUP_WINEPREFIX:-$WORK/wineprefix}-gui"

# skip_without_setup_exe: a build without setup.exe cannot run the test: it
# is skipped, except in CI, where every program is built.
skip_without_setup_exe() {
  [ -f "$SETUP_EXE" ] || skip_test "$SETUP_EXE is not built"
}

wine_cleanup() {
  if [ -n "$SETUP_PID" ]; then kill "$SETUP_PID" 2>/dev/null; wait "$SETUP_PID" 2>/dev/null; SETUP_PID=""; fi
  wine_stop_server "$GUI_PREFIX"
  gui_cleanup
}
trap wine_cleanup EXIT

# wine_cmd PROGRAM ARGS...: a Windows program in the test prefix, on the test's display.
wine_cmd() {
  WINE_DISPLAY=${DISPLAY:-} "$WINE_RUN" "$WINE_ARCH" "$GUI_PREFIX" "$@"
}

# prepare_prefix: makes the prefix on first use (after start_xvfb) and
# starts the test's wineserver in it. Without a window manager, Wine must not
# wait for one to hand out the keyboard focus (UseTakeFocus), a crash must
# end the program rather than open a dialog, and the screen is 96 dots per
# inch, as the tests measure in pixels.
prepare_prefix() {
  if [ ! -f "$GUI_PREFIX/.gui-ready" ]; then
    wine_prefix "$WINE_ARCH" "$GUI_PREFIX"
    cat >"$WORK/gui.reg" <<'REG'
REGEDIT4

[HKEY_CURRENT_USER\Software\Wine\X11 Driver]
"UseTakeFocus"="N"
"Decorated"="N"

[HKEY_CURRENT_USER\Software\Wine\WineDbg]
"ShowCrashDialog"=dword:00000000

[HKEY_CURRENT_USER\Control Panel\Desktop]
"LogPixels"=dword:00000060
REG
    wine_cmd regedit /S "$(wine_cmd winepath -w "$WORK/gui.reg" 2>/dev/null | tr -d '\r')" >/dev/null 2>&1
    WINEPREFIX=$GUI_PREFIX "$WINESERVER" -w
    touch "$GUI_PREFIX/.gui-ready"
  fi
  wine_start_server "$GUI_PREFIX"
}

# windows_path PATH: a Unix path as the Windows programs see it.
windows_path() {
  wine_cmd winepath -w "$1" 2>/dev/null | tr -d '\r'
}

# start_setup_exe DIR: setup.exe on an add-on folder, in the background.
start_setup_exe() {
  local dir
  dir=$(windows_path "$1")
  WINE_DISPLAY=$DISPLAY "$WINE_RUN" "$WINE_ARCH" "$GUI_PREFIX" "$SETUP_EXE" "$dir" >"$WORK/setup.log" 2>&1 &
  SETUP_PID=$!
}

# wait_wine_window REGEX: like wait_window, with time for Wine to start.
wait_wine_window() {
  timeout 40 xdotool search --sync --onlyvisible --name "$1" 2>/dev/null | head -n1
}

# open_demo_window: setup.exe started on the demo (copy_demo of gui_lib.sh);
# MAIN is its window.
open_demo_window() {
  copy_demo
  start_setup_exe "$WORK/demo"
  MAIN=$(wait_wine_window '^Kroniky Severu - instalace$')
  shown_or_end "$MAIN" "the demo's window"
}

# wait_new_window KNOWN...: waits up to 10 seconds for a visible window of
# setup.exe that is none of the known ones (a dialog without a title).
wait_new_window() {
  local id known
  for _ in $(seq 50); do
    for id in $(xdotool search --onlyvisible --class 'setup.exe' 2>/dev/null); do
      for known in "$@"; do [ "$id" == "$known" ] && continue 2; done
      echo "$id"
      return 0
    done
    sleep 0.2
  done
  return 1
}

# click_at X Y: a left click at a screen position, the pointer moved there first.
click_at() {
  xdotool mousemove "$1" "$2" sleep 0.2 click 1
}

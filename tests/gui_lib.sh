# Helpers for the screen tests of the windowed installer; source after lib.sh.
# Each test runs its own Xvfb (start_xvfb of scripts/lib/xvfb.sh: a 1024 x 768
# screen on a display number the server picks itself), so tests may run side
# by side. Every wait has a time limit. A screen test is skipped where it
# cannot run, and fails instead in CI, where every program is built.

SETUP="${SETUP_BIN_DIR:-$(dirname "$0")/../build}/setup"
SETUP_PID=""
SETUP_STATUS=""
SCREEN_TEST=1
. "$(dirname "${BASH_SOURCE[0]}")/../scripts/lib/xvfb.sh"

# skip_without_setup: a build without the windowed installer cannot run the test.
skip_without_setup() {
  [ -x "$SETUP" ] || skip_test "$SETUP is not built"
}

gui_cleanup() {
  if [ -n "$SETUP_PID" ]; then kill "$SETUP_PID" 2>/dev/null; wait "$SETUP_PID" 2>/dev/null; fi
  stop_xvfb
  rm -rf "$WORK"
}
trap gui_cleanup EXIT

# start_setup DIR: the installer on an add-on folder, in the background.
start_setup() {
  "$SETUP" "$1" >"$WORK/setup.log" 2>&1 &
  SETUP_PID=$!
}

# wait_window REGEX: prints the id of the visible window whose name matches,
# waiting up to 10 seconds; prints nothing when none appears.
wait_window() {
  timeout 10 xdotool search --sync --onlyvisible --name "$1" 2>/dev/null | head -n1
}

# shown_or_end ID WHAT: an empty ID means the window (WHAT) did not appear:
# the test fails with the installer's log and ends here.
shown_or_end() {
  [ -n "$1" ] && return 0
  fail "$2 did not appear" "$(cat "$WORK/setup.log")"
  finish
  exit
}

# copy_demo: the demo add-on in $WORK/demo, and a game for it in $WORK/game.
copy_demo() {
  cp -r "${SETUP_SOURCE_DIR:-$(dirname "$0")/..}/examples/demo" "$WORK/demo"
  mkdir -p "$WORK/game"
  : >"$WORK/game/Hra.exe"
}

# open_demo_window: the installer started on the demo; MAIN is its window.
open_demo_window() {
  copy_demo
  start_setup "$WORK/demo"
  MAIN=$(wait_window '^Kroniky Severu - instalace$')
  shown_or_end "$MAIN" "the demo's window"
}

# window_gone ID: waits up to 5 seconds for a window to close.
window_gone() {
  for _ in $(seq 50); do
    xdotool getwindowname "$1" >/dev/null 2>&1 || return 0
    sleep 0.1
  done
  return 1
}

# window_origin ID: sets WX, WY, WW, WH from the window's geometry.
window_origin() {
  eval "$(xdotool getwindowgeometry --shell "$1" | sed -n 's/^X=/WX=/p; s/^Y=/WY=/p; s/^WIDTH=/WW=/p; s/^HEIGHT=/WH=/p')"
}

# press_key ID KEY: focuses a window (without a window manager the keyboard
# follows the pointer otherwise) and presses a key in it.
press_key() {
  xdotool windowfocus --sync "$1" key "$2"
}

# pixel X Y: "R,G,B" of a screen pixel, from a fresh screenshot.
pixel() {
  import -window root -crop "1x1+$1+$2" +repage "$WORK/pixel.png" 2>/dev/null
  convert "$WORK/pixel.png" -format '%[fx:int(255*r+0.5)],%[fx:int(255*g+0.5)],%[fx:int(255*b+0.5)]' info: 2>/dev/null
}

# wait_pixel X Y RGB: waits up to 5 seconds for a screen pixel to show RGB;
# leaves the last colour seen in SEEN.
wait_pixel() {
  for _ in $(seq 25); do
    SEEN=$(pixel "$1" "$2")
    [ "$SEEN" == "$3" ] && return 0
    sleep 0.2
  done
  return 1
}

# expect_pixel X Y RGB WHAT
expect_pixel() {
  if wait_pixel "$1" "$2" "$3"; then pass; else fail "$4: pixel ($1, $2) is $SEEN, expected $3"; fi
}

# wait_exit: waits up to 10 seconds for the installer to end; its exit code
# is left in SETUP_STATUS ("running" when it did not end).
wait_exit() {
  SETUP_STATUS=running
  for _ in $(seq 100); do
    # A child that has ended stays a zombie until waited for.
    if [[ "$(ps -o stat= -p "$SETUP_PID" 2>/dev/null)" != [^Z]* ]]; then
      wait "$SETUP_PID" 2>/dev/null
      SETUP_STATUS=$?
      SETUP_PID=""
      return 0
    fi
    sleep 0.1
  done
  return 1
}

# demo_text_rows FILE FACTOR: how many rows of the demo's info label (44,116
# 476x110 in the script's pixels, times FACTOR) in a window screenshot hold
# text: rows that differ from the background, enlarged the same way, by more
# than JPEG noise.
demo_text_rows() {
  local f=$2 area
  area="$((476 * f))x$((110 * f))+$((44 * f))+$((116 * f))"
  convert "$WORK/demo/background.jpg" -filter point -resize "$((100 * f))%" -crop "$area" +repage \
    -type TrueColor "$WORK/bare.png"
  convert "$1" -crop "$area" +repage -type TrueColor "$WORK/label.png"
  compare -fuzz 12% "$WORK/bare.png" "$WORK/label.png" -compose src -highlight-color white \
    -lowlight-color black "$WORK/diff.png" 2>/dev/null
  convert "$WORK/diff.png" -colorspace gray -scale "1x$((110 * f))!" -depth 8 txt:- |
    awk 'NR > 1 && /gray\(|\(/ { if ($0 !~ /#000000/) n++ } END { print n + 0 }'
}

# demo_button_exact FILE FACTOR: how many pixels of the demo's Odinstalovat
# button (at 124, 310) in a window screenshot differ from its normal picture
# enlarged FACTOR times, each pixel a block.
demo_button_exact() {
  local f=$2 bw bh
  bw=$(identify -format %w "$WORK/demo/uninstall1.jpg")
  bh=$(identify -format %h "$WORK/demo/uninstall1.jpg")
  convert "$1" -crop "$((bw * f))x$((bh * f))+$((124 * f))+$((310 * f))" +repage -type TrueColor "$WORK/button.png"
  convert "$WORK/demo/uninstall1.jpg" -filter point -resize "$((100 * f))%" -type TrueColor "$WORK/button-expected.png"
  compare -metric AE "$WORK/button.png" "$WORK/button-expected.png" null: 2>&1 | sed 's/[^0-9].*//'
}

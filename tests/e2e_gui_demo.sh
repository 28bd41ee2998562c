#!/usr/bin/env bash
# The demo add-on installed through the real window under a virtual X server:
# Install asks for the game with the open-file dialog (a name typed into it),
# the files are copied (recorded in a journal), the progress bar fills, a
# message says it is done; Odinstalovat asks for the game again and undoes
# the install by its journal; Konec ends the program.
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/gui_lib.sh"
skip_without_setup
start_xvfb

open_demo_window
window_origin "$MAIN"
expect_eq "$WW x $WH" "560 x 360" "window sized to the background"
MX=$WX MY=$WY
GROOVE=$(pixel $((MX + 520)) $((MY + 290)))

# Instalovat (at 264, 310) opens the open-file dialog in the add-on's folder;
# the game's program is typed into its name box.
xdotool mousemove $((MX + 320)) $((MY + 328)) click 1
DIALOG=$(wait_window '^Otev')
if [ -z "$DIALOG" ]; then
  fail "the open-file dialog did not appear" "$(cat "$WORK/setup.log")"
  finish
  exit
fi
pass
xdotool windowfocus --sync "$DIALOG"
xdotool type --delay 5 "$WORK/game/Hra.exe"
xdotool key Return

BOX=$(wait_window '^setup$')
if [ -n "$BOX" ]; then
  pass
  for f in kapitoly mapa postavy; do
    if cmp -s "$WORK/demo/data/$f.txt" "$WORK/game/override/kroniky-$f.txt"; then pass; else fail "$f.txt not copied"; fi
  done
  # The bar's last pixel is lit now: it differs from the empty groove.
  FULL=$(pixel $((MX + 520)) $((MY + 290)))
  if [ "$FULL" != "$GROOVE" ]; then pass; else fail "the progress bar did not fill ($FULL)"; fi
  press_key "$BOX" Return
  window_gone "$BOX" && pass || fail "Return did not close the message"
else
  fail "the closing message did not appear" "$(cat "$WORK/setup.log")"
fi

# Odinstalovat (at 124, 310) asks for the game again and undoes the install.
if [ -e "$WORK/game/kroniky-severu.journal" ]; then pass; else fail "the install kept no journal"; fi
xdotool mousemove $((MX + 188)) $((MY + 328)) click 1
DIALOG=$(wait_window '^Otev')
if [ -n "$DIALOG" ]; then
  pass
  xdotool windowfocus --sync "$DIALOG"
  xdotool type --delay 5 "$WORK/game/Hra.exe"
  xdotool key Return
  BOX=$(wait_window '^setup$')
  if [ -n "$BOX" ]; then
    pass
    expect_eq "$(cd "$WORK/game" && ls -A)" "Hra.exe" "the game folder as before the install"
    press_key "$BOX" Return
    window_gone "$BOX" && pass || fail "Return did not close the message"
  else
    fail "the uninstall message did not appear" "$(cat "$WORK/setup.log")"
  fi
else
  fail "Odinstalovat did not ask for the game" "$(cat "$WORK/setup.log")"
fi

# Konec (at 404, 310) quits.
xdotool mousemove $((MX + 460)) $((MY + 328)) click 1
if wait_exit; then
  expect_eq "$SETUP_STATUS" 0 "exit code after Konec"
else
  fail "Konec did not end the program"
fi

finish

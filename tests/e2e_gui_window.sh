#!/usr/bin/env bash
# The windowed installer's main window under a virtual X server: its size,
# place and lack of a frame, the progress picture's width, an image button's
# hovered and pressed pictures and its click, a double click, the error
# display, Escape (which does not close it) and QUIT; a progress picture that
# grows or shrinks is drawn again where it changed. Dialogs are captioned
# with the application title, the program file's name: "setup". Pictures are
# solid colours so that single pixels tell what is shown.
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/gui_lib.sh"
skip_without_setup
start_xvfb

A=$(new_addon window)
( cd "$A"
  convert -size 300x200 xc:'#204080' -type TrueColor BMP3:bg.bmp
  convert -size 200x10 xc:'#00c000' -type TrueColor BMP3:bar.bmp
  convert -size 60x30 xc:'#ff0000' -type TrueColor BMP3:normal.bmp
  convert -size 60x30 xc:'#00ff00' -type TrueColor BMP3:hovered.bmp
  convert -size 60x30 xc:'#0000ff' -type TrueColor BMP3:pressed.bmp
  convert -size 40x20 xc:'#00ffff' -type TrueColor BMP3:count.bmp
  convert -size 40x20 xc:'#ff00ff' -type TrueColor BMP3:bad.bmp
  convert -size 40x20 xc:'#ffff00' -type TrueColor BMP3:bye.bmp
  convert -size 40x20 xc:'#808080' -type TrueColor BMP3:less.bmp )
write_rules "$A" <<'RULES'
[Init]
SET _TITLE Okno
SET _IMAGE bg.bmp
SETPROGRESSBAR 10 150 bar.bmp
SET _PROGRESS 50
BUTTON 200 20 normal.bmp hovered.bmp pressed.bmp NONE Go
BUTTON 20 20 count.bmp NONE NONE NONE Count
BUTTON 20 80 bad.bmp NONE NONE NONE Bad
BUTTON 200 100 bye.bmp NONE NONE NONE Bye
BUTTON 250 140 less.bmp NONE NONE NONE Less
[Go]
MESSAGE Kliknuto
MKDIR clicked
SET _PROGRESS 120
[Count]
TEST count1 MKDIR count2
TEST ! count1 MKDIR count1
[Bad]
ERROR Chyba v sekci
[Bye]
QUIT
[Less]
SET _PROGRESS 30
RULES

BG=32,64,128
start_setup "$A"
MAIN=$(wait_window '^Okno$')
shown_or_end "$MAIN" "the main window"

# Sized to the background, centred on the 1024 x 768 screen, no frame.
window_origin "$MAIN"
expect_eq "$WW x $WH" "300 x 200" "window size"
expect_eq "$WX,$WY" "362,284" "window position"
# Motif hints: flags, functions, decorations, ...; the decorations bit is set
# in the flags and no decoration is asked for.
HINTS=$(xprop -id "$MAIN" _MOTIF_WM_HINTS | sed 's/.*= //')
expect_eq "$(( $(cut -d, -f1 <<<"$HINTS") & 2 )),$(cut -d, -f3 <<<"$HINTS" | tr -d ' ')" "2,0x0" "no decorations asked for"
expect_pixel "$WX" "$WY" "$BG" "background at the window's corner"
expect_pixel $((WX + 299)) $((WY + 199)) "$BG" "background at the opposite corner"
expect_pixel $((WX - 1)) "$WY" "0,0,0" "nothing drawn beside the window"

# The progress picture shows 50 of its 200 pixels.
expect_pixel $((WX + 10 + 49)) $((WY + 155)) "0,192,0" "progress picture up to its width"
expect_pixel $((WX + 10 + 50)) $((WY + 155)) "$BG" "progress picture cut at its width"

# Hover, press, release: the section runs while the pressed picture shows.
GO_X=$((WX + 230)) GO_Y=$((WY + 35))
xdotool mousemove "$GO_X" "$GO_Y"
expect_pixel "$GO_X" "$GO_Y" "0,255,0" "hovered picture"
xdotool mousedown 1
expect_pixel "$GO_X" "$GO_Y" "0,0,255" "pressed picture"
xdotool mouseup 1
BOX=$(wait_window '^setup$')
if [ -n "$BOX" ]; then
  pass
  window_origin "$BOX"
  expect_pixel $((WX + 36)) $((WY + 24)) "255,255,255" "the message has no icon"
  expect_pixel "$GO_X" "$GO_Y" "0,0,255" "pressed picture while the section runs"
  press_key "$BOX" Return
  window_gone "$BOX" && pass || fail "Return did not close the message"
else
  fail "the click's message did not appear" "$(cat "$WORK/setup.log")"
fi
for _ in $(seq 50); do [ -d "$A/clicked" ] && break; sleep 0.1; done
expect_file "$A/clicked" "the clicked section ran"
window_origin "$MAIN"
expect_pixel $((WX + 10 + 119)) $((WY + 155)) "0,192,0" "progress grown by the section"
expect_pixel $((WX + 10 + 120)) $((WY + 155)) "$BG" "progress cut at its new width"

# A double click runs the section once.
xdotool mousemove $((WX + 40)) $((WY + 30)) click --repeat 2 --delay 80 1
for _ in $(seq 50); do [ -d "$A/count1" ] && break; sleep 0.1; done
expect_file "$A/count1" "the double-clicked section ran"
sleep 1
expect_no_file "$A/count2" "a double click runs its section only once"

# A shorter progress: the stretch it gave up shows the background again.
xdotool mousemove $((WX + 270)) $((WY + 150)) click 1
expect_pixel $((WX + 10 + 29)) $((WY + 155)) "0,192,0" "progress picture up to its smaller width"
expect_pixel $((WX + 10 + 30)) $((WY + 155)) "$BG" "background where the progress was"
expect_pixel $((WX + 10 + 119)) $((WY + 155)) "$BG" "background at the former end of the progress"

# An error in a section reaches the error display; the program goes on.
xdotool mousemove $((WX + 40)) $((WY + 90)) click 1
BOX=$(wait_window '^setup$')
if [ -n "$BOX" ]; then
  pass
  window_origin "$BOX"
  # The stop icon's red disc, away from its white cross.
  expect_pixel $((WX + 36)) $((WY + 24)) "196,43,28" "the error shows the stop icon"
  press_key "$BOX" Return
  window_gone "$BOX" && pass || fail "Return did not close the error"
else
  fail "the error display did not appear" "$(cat "$WORK/setup.log")"
fi

# Escape does not close the installer.
press_key "$MAIN" Escape
sleep 0.5
if xdotool getwindowname "$MAIN" >/dev/null 2>&1; then pass; else fail "Escape closed the main window"; fi

# QUIT ends the program with exit code 0.
window_origin "$MAIN"
xdotool mousemove $((WX + 220)) $((WY + 110)) click 1
if wait_exit; then
  expect_eq "$SETUP_STATUS" 0 "exit code after QUIT"
else
  fail "QUIT did not end the program"
fi

finish

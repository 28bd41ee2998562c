#!/usr/bin/env bash
# setup.exe's main window under Wine on a virtual X server: no frame and the
# background's size, a Czech title, the progress picture's width, an image
# button's hovered and pressed pictures and its click, the message box closed
# with a key, the error display's stop icon, the ask dialog typed into and
# confirmed, the borderless ask dialog with an image OK button, and QUIT.
# Pictures are solid colours so that single pixels tell what is shown.
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/gui_lib.sh"
. "$(dirname "$0")/wine_gui_lib.sh"
skip_without_setup_exe
start_xvfb
prepare_prefix

A=$(new_addon window)
( cd "$A"
  convert -size 300x200 xc:'#204080' -type TrueColor BMP3:bg.bmp
  convert -size 200x10 xc:'#00c000' -type TrueColor BMP3:bar.bmp
  convert -size 60x30 xc:'#ff0000' -type TrueColor BMP3:normal.bmp
  convert -size 60x30 xc:'#00ff00' -type TrueColor BMP3:hovered.bmp
  convert -size 60x30 xc:'#0000ff' -type TrueColor BMP3:pressed.bmp
  convert -size 40x20 xc:'#00ffff' -type TrueColor BMP3:ask.bmp
  convert -size 40x20 xc:'#ff00ff' -type TrueColor BMP3:bad.bmp
  convert -size 40x20 xc:'#ffff00' -type TrueColor BMP3:bye.bmp
  convert -size 40x20 xc:'#808080' -type TrueColor BMP3:ask2.bmp
  convert -size 260x120 xc:'#806020' -type TrueColor BMP3:askbg.bmp
  convert -size 60x20 xc:'#00ff00' -type TrueColor BMP3:ok1.bmp
  convert -size 60x20 xc:'#ffffff' -type TrueColor BMP3:ok2.bmp )
write_rules "$A" <<'RULES'
[Init]
SET _TITLE Okno Žluťoučký kůň
SET _IMAGE bg.bmp
SETPROGRESSBAR 10 150 bar.bmp
SET _PROGRESS 50
BUTTON 200 20 normal.bmp hovered.bmp pressed.bmp NONE Go
BUTTON 20 20 ask.bmp NONE NONE NONE Ask
BUTTON 20 80 bad.bmp NONE NONE NONE Bad
BUTTON 200 100 bye.bmp NONE NONE NONE Bye
BUTTON 250 150 ask2.bmp NONE NONE NONE Ask2
[Go]
MESSAGE Kliknuto
MKDIR clicked
SET _PROGRESS 120
[Ask]
SET NAME Jan
ASK4VARS WINWIDTH 300 WINHEIGHT 150 X 10 Y 10 W 200 NAME
MKDIR asked-${NAME}
[Ask2]
SET NAME2 Eva
ASK4VARS BACKGROUND askbg.bmp X 10 Y 10 W 200 NAME2 OKBUTTON 10 80 ok1.bmp ok2.bmp ok1.bmp NONE
MKDIR image-ok-${NAME2}
[Bad]
ERROR Chyba v sekci
[Bye]
QUIT
RULES

BG=32,64,128
start_setup_exe "$A"
MAIN=$(wait_wine_window '^Okno ')
shown_or_end "$MAIN" "the main window"
expect_eq "$(xdotool getwindowname "$MAIN")" "Okno Žluťoučký kůň" "Czech title through the wide-character functions"

# Sized to the background, centred on the 1024 x 768 screen, no frame.
window_origin "$MAIN"
expect_eq "$WW x $WH" "300 x 200" "window size"
expect_eq "$WX,$WY" "362,284" "window position"
expect_pixel "$WX" "$WY" "$BG" "background at the window's corner"
expect_pixel $((WX + 299)) $((WY + 199)) "$BG" "background at the opposite corner"
expect_pixel $((WX - 1)) "$WY" "0,0,0" "nothing drawn beside the window"

# The progress picture shows 50 of its 200 pixels.
expect_pixel $((WX + 10 + 49)) $((WY + 155)) "0,192,0" "progress picture up to its width"
expect_pixel $((WX + 10 + 50)) $((WY + 155)) "$BG" "progress picture cut at its width"

# red_pixels X Y W H: how many strongly red pixels a screen area holds.
red_pixels() {
  import -window root -crop "${3}x${4}+$1+$2" +repage "$WORK/area.png" 2>/dev/null
  convert "$WORK/area.png" -fx 'r>0.6 && g<0.35 && b<0.35' -format '%[fx:int(mean*w*h+0.5)]' info: 2>/dev/null
}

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
  expect_pixel "$GO_X" "$GO_Y" "0,0,255" "pressed picture while the section runs"
  window_origin "$BOX"
  expect_eq "$(red_pixels "$WX" "$WY" 80 "$WH")" 0 "the message has no stop icon"
  press_key "$BOX" Return
  window_gone "$BOX" && pass || fail "Return did not close the message"
else
  fail "the click's message did not appear" "$(cat "$WORK/setup.log")"
fi
for _ in $(seq 50); do [ -d "$A/clicked" ] && break; sleep 0.1; done
expect_file "$A/clicked" "the clicked section ran after the message"
window_origin "$MAIN"
expect_pixel $((WX + 10 + 119)) $((WY + 155)) "0,192,0" "progress grown by the section"
expect_pixel $((WX + 10 + 120)) $((WY + 155)) "$BG" "progress cut at its new width"

# An error in a section reaches the error display with the stop icon.
xdotool mousemove $((WX + 40)) $((WY + 90)) click 1
BOX=$(wait_window '^setup$')
if [ -n "$BOX" ]; then
  pass
  window_origin "$BOX"
  RED=$(red_pixels "$WX" "$WY" 80 "$WH")
  if [ "${RED:-0}" -gt 20 ]; then pass; else fail "the error display shows no stop icon ($RED red pixels)"; fi
  press_key "$BOX" Escape
  window_gone "$BOX" && pass || fail "Escape did not close the error display"
else
  fail "the error display did not appear" "$(cat "$WORK/setup.log")"
fi

# The ask dialog: bordered, at (192, 107) with its client area inside a
# 19-pixel title bar and 3-pixel frame; the box at (10, 10), "&OK" at (0, 100).
window_origin "$MAIN"
xdotool mousemove $((WX + 40)) $((WY + 30)) click 1
DIALOG=$(wait_new_window "$MAIN")
if [ -n "$DIALOG" ]; then
  pass
  # Wine draws the classic frame, so the outer rectangle is the model's too.
  window_origin "$DIALOG"
  expect_eq "$WX,$WY $WW x $WH" "192,107 300 x 150" "the ask dialog's outer place and size"
  CX=195 CY=129
  click_at $((CX + 40)) $((CY + 20))
  xdotool key ctrl+a
  xdotool type --delay 20 "Petr"
  click_at $((CX + 30)) $((CY + 112))
  for _ in $(seq 50); do [ -d "$A/asked-Petr" ] && break; sleep 0.1; done
  expect_file "$A/asked-Petr" "the typed text stored when the dialog is confirmed"
  window_gone "$DIALOG" && pass || fail "OK did not close the ask dialog"
else
  fail "the ask dialog did not appear" "$(cat "$WORK/setup.log")"
fi

# After BACKGROUND the dialog has no frame and the picture's size; its image
# OK button (at 10, 80) shows its hovered picture and confirms.
window_origin "$MAIN"
xdotool mousemove $((WX + 270)) $((WY + 160)) click 1
DIALOG=$(wait_new_window "$MAIN")
if [ -n "$DIALOG" ]; then
  pass
  window_origin "$DIALOG"
  expect_eq "$WX,$WY $WW x $WH" "192,107 260 x 120" "the borderless dialog's place and size"
  expect_pixel $((WX + 150)) $((WY + 60)) "128,96,32" "the dialog's background picture"
  xdotool mousemove $((WX + 40)) $((WY + 90))
  expect_pixel $((WX + 40)) $((WY + 90)) "255,255,255" "the image OK button's hovered picture"
  xdotool click 1
  for _ in $(seq 50); do [ -d "$A/image-ok-Eva" ] && break; sleep 0.1; done
  expect_file "$A/image-ok-Eva" "the image OK button confirms"
  window_gone "$DIALOG" && pass || fail "the image OK button did not close the dialog"
else
  fail "the borderless ask dialog did not appear" "$(cat "$WORK/setup.log")"
fi

# QUIT ends the program with exit code 0.
window_origin "$MAIN"
xdotool mousemove $((WX + 220)) $((WY + 110)) click 1
if wait_exit; then
  expect_eq "$SETUP_STATUS" 0 "exit code after QUIT"
else
  fail "QUIT did not end the program"
fi

finish

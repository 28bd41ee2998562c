#!/usr/bin/env bash
# The window commands through the headless runner: image buttons clicked with
# --click, the progress bar, the labels' layout, and picture errors.
. "$(dirname "$0")/lib.sh"

# le32 V / le16 V: little-endian bytes as printf escapes.
le32() { printf '\\x%02x\\x%02x\\x%02x\\x%02x' $(($1 & 255)) $(($1 >> 8 & 255)) $(($1 >> 16 & 255)) $(($1 >> 24 & 255)); }
le16() { printf '\\x%02x\\x%02x' $(($1 & 255)) $(($1 >> 8 & 255)); }

# solid_bmp FILE W H: a black 24-bit bitmap of W x H pixels.
solid_bmp() {
  local stride=$((($2 * 3 + 3) / 4 * 4))
  local bytes=$((stride * $3))
  {
    printf "BM$(le32 $((54 + bytes)))$(le32 0)$(le32 54)"
    printf "$(le32 40)$(le32 "$2")$(le32 "$3")$(le16 1)$(le16 24)$(le32 0)$(le32 $bytes)$(le32 2835)$(le32 2835)$(le32 0)$(le32 0)"
    head -c "$bytes" /dev/zero
  } > "$1"
}

A=$(new_addon buttons)
solid_bmp "$A/bg.bmp" 200 150
solid_bmp "$A/bar.bmp" 180 8
solid_bmp "$A/install.bmp" 60 24
solid_bmp "$A/install_hover.bmp" 60 24
solid_bmp "$A/quit.bmp" 40 24
write_rules "$A" <<'RULES'
[Init]
SET _TITLE Instalace
SET _IMAGE bg.bmp
SET _TARGETPATH C:\Hry\
SETPROGRESSBAR 10 130 bar.bmp
SETPATHPARAMS 20 15 B10 $FFFFFF Arial
SETINFOPARAMS 10 60 180 40 i9 0 Times New Roman
SET _PROGRESS $20
BUTTON 20 100 install.bmp install_hover.bmp install.bmp NONE Install
BUTTON 140 100 quit.bmp NONE NONE NONE Konec
BUTTON 90 100 quit.bmp
[Install]
SET VYSLEDEK hotovo
MESSAGE Instalace: ${VYSLEDEK}
SET _PROGRESS 180
[Konec]
QUIT
RULES

run_console "$A"
expect_status 0 "start-up with buttons"
expect_contains "width: 200" "window takes the background's width"
expect_contains "height: 150" "window takes the background's height"
expect_contains "progress: 32" "_PROGRESS \$20 is 32 pixels"
expect_contains "button 1: at 20,100 size 60x24 section Install" "first button"
expect_contains "button 2: at 140,100 size 40x24 section Konec" "second button"
expect_contains "button 3: at 90,100 size 40x24 section (none)" "button without a section"
expect_not_contains "Instalace: hotovo" "nothing runs without a click"

run_console --click Install "$A"
expect_status 0 "click on Install"
expect_contains "message [setup-console]: Instalace: hotovo" "the clicked section ran"
expect_contains "progress: 180" "progress after the click"

run_console --json --click install --click Konec "$A"
expect_status 0 "click, then quit"
expect_contains '"text":"Instalace: hotovo"' "section names match in any letter case"
expect_contains '"buttons":[{"left":20,"top":100,"width":60,"height":24,"section":"Install"}' "buttons in JSON"

run_console --click Nowhere "$A"
expect_status 2 "no button runs that section"
expect_contains "no image button runs the section Nowhere" "command-line error"

# Errors of the window commands, each on its own line of [Init].
B=$(new_addon errors)
solid_bmp "$B/a.bmp" 10 10
write_rules "$B" <<'RULES'
[Init]
DOSECTION Extension
[Extension]
BUTTON 1 1 obrazek.xyz
RULES
run_console "$B"
expect_status 1 "unknown picture extension"
expect_contains "Unknown picture file extension (.xyz)" "extension error text"

write_rules "$B" <<'RULES'
[Init]
BUTTON ${NIC} 1 a.bmp
RULES
run_console "$B"
expect_status 1 "bad X"
expect_contains "Chyba na radku 2 - Neplatna souradnice X pro umisteni obrazku" "X coordinate error"

write_rules "$B" <<'RULES'
[Init]
BUTTON 1 2 a.bmp a.bmp a.bmp chybi.bmp Install
SETPROGRESSBAR 5 6 rozbity.bmp
RULES
printf 'BM rozbity' > "$B/rozbity.bmp"
run_console "$B"
expect_contains "Chyba na radku 2 - Cannot open file chybi.bmp" "missing fourth picture"
expect_contains "button 1: at 1,2 size 0x0 section (none)" "the failed button stays, inert"

write_rules "$B" <<'RULES'
[Init]
SETPROGRESSBAR 5 6 rozbity.bmp
RULES
run_console "$B"
expect_contains "Cannot load picture rozbity.bmp: the file ends inside the file header" "damaged picture"

# A section that fails on a click reaches the error display; the next click runs.
C=$(new_addon click-error)
solid_bmp "$C/b.bmp" 30 30
write_rules "$C" <<'RULES'
[Init]
BUTTON 0 0 b.bmp b.bmp b.bmp b.bmp Spatne
BUTTON 40 0 b.bmp b.bmp b.bmp b.bmp Dobre
[Spatne]
ERROR Chyba v sekci
[Dobre]
MESSAGE Dobre
RULES
run_console --click Spatne --click Dobre "$C"
expect_status 1 "an error was shown"
expect_contains "error [setup-console]: Chyba na radku 5 - Chyba v sekci." "click error"
expect_contains "message [setup-console]: Dobre" "the next click still runs"

# GETPATH fills the path label at once from the answer.
D=$(new_addon getpath)
write_rules "$D" <<'RULES'
[Init]
SET _TARGETPATH C:\
GETPATH _TARGETPATH Hra|*.exe
GETFILEPATH SOUBOR Vse|*.*
MESSAGE ${SOUBOR}
RULES
run_console --answer 'C:\Games\BG\bg.exe' --answer '' "$D"
expect_status 0 "path questions"
expect_contains "path: C:\\Games\\BG\\" "folder of the chosen file"

finish

#!/usr/bin/env bash
# Checks that Windows programs import only DLLs that every Windows from 7 on
# ships, so a program runs with nothing installed beside it. After
# "--without DLL,...", the programs that follow must not import those DLLs at
# all (the console runner loads the shell's libraries only for EXEC: loading
# them at start-up costs every run).
#   win_imports.sh OBJDUMP [PROGRAM.exe...] [--without DLL,... PROGRAM.exe...]
set -u
objdump=$1
shift
# Lower-case names; the C run-time is the system's own msvcrt.dll.
allowed=" kernel32.dll user32.dll gdi32.dll advapi32.dll shell32.dll ole32.dll oleaut32.dll"
allowed+=" comdlg32.dll comctl32.dll shlwapi.dll msvcrt.dll ws2_32.dll version.dll uxtheme.dll msimg32.dll oleacc.dll "
passed=0 failed=0
without=" "
for exe in "$@"; do
  if [ "$exe" = --without ]; then
    without=next
    continue
  elif [ "$without" = next ]; then
    without=" $(echo "$exe" | tr 'A-Z,' 'a-z ') "
    continue
  fi
  dlls=$("$objdump" -p "$exe" | sed -n 's/^[[:space:]]*DLL Name: //p' | tr 'A-Z' 'a-z' | tr -d '\r')
  if [ -z "$dlls" ]; then
    echo "FAIL: $exe: no import table found"
    failed=$((failed + 1))
    continue
  fi
  bad=""
  for d in $dlls; do
    case "$allowed" in *" $d "*) ;; *) bad="$bad $d" ;; esac
    case "$without" in *" $d "*) bad="$bad $d (not at start-up)" ;; esac
  done
  if [ -n "$bad" ]; then
    echo "FAIL: $(basename "$exe") imports DLLs Windows does not ship, or that it must not load at start:$bad"
    failed=$((failed + 1))
  else
    echo "$(basename "$exe") imports:" $dlls
    passed=$((passed + 1))
  fi
done
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]

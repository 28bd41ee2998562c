#!/usr/bin/env bash
# scripts/linked-libraries.sh on small link maps: which libraries it finds,
# and that it stops at a linked file no line of the table owns. Then the real
# table: every library it names has a notice.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
check="$here/../scripts/linked-libraries.sh"
table="$here/../release/linked-libraries.txt"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# A map as GNU ld writes it: the archive members pulled in, then the files loaded.
# map MEMBER-LINES LOAD-LINES
map() {
  printf 'Archive member included to satisfy reference by file (symbol)\n\n'
  printf '%b' "$1"
  printf '\nDiscarded input sections\n\n .text 0x0 0x0 x.o\n\nMemory Configuration\n\n'
  printf 'Linker script and memory map\n\n'
  printf '%b' "$2"
}
own='LOAD CMakeFiles/setup-console.dir/src/app/ConsoleMain.cpp.o\nLOAD libsetup_core.a\n'
crt='LOAD /usr/lib/x86_64-linux-gnu/Scrt1.o\nLOAD /usr/lib/x86_64-linux-gnu/crti.o\nLOAD /usr/lib/gcc/x86_64-linux-gnu/12/crtbeginS.o\n'
jpeg='/usr/lib/x86_64-linux-gnu/libjpeg.a(jdapimin.c.o)\n                              libsetup_core.a(Jpeg.cpp.o) (jpeg_CreateDecompress)\n'
core='libsetup_core.a(Jpeg.cpp.o)\n                              CMakeFiles/x.dir/Main.cpp.o (DecodeJpeg)\n'

# name | expected status | --expect list ("-": none) | member lines | load lines | expected output (\n between lines) or words of the error
cases=(
  "own code and the C start-up|0|-|$core|$own$crt|gcc-runtime\nglibc"
  "a JPEG decoder pulled in|0|-|$core$jpeg|$own$crt|libjpeg-turbo\ngcc-runtime\nglibc"
  "shared libraries and unused archives put nothing in|0|-|$core|${own}LOAD /usr/lib/x86_64-linux-gnu/libX11.so\nLOAD /lib/x86_64-linux-gnu/libc.so.6\nLOAD /usr/lib/x86_64-linux-gnu/libfltk.a\nLOAD linker stubs\nLOAD dll stuff\n|"
  "an archive nobody owns|1|-|$core/usr/lib/x86_64-linux-gnu/libz.a(inflate.o)\n                              libsetup_core.a(Png.cpp.o) (inflate)\n|$own|/usr/lib/x86_64-linux-gnu/libz.a is linked in"
  "an object file nobody owns|1|-|$core|$own/opt/extra/helper.o\nLOAD /opt/extra/helper.o\n|/opt/extra/helper.o is linked in"
  "the build names what is linked|0|libjpeg-turbo gcc-runtime glibc|$core$jpeg|$own$crt|libjpeg-turbo\ngcc-runtime\nglibc"
  "the build forgot a library|1|gcc-runtime glibc|$core$jpeg|$own$crt|declared in the build: gcc-runtime glibc"
  "the build names one no longer linked|1|fltk gcc-runtime glibc|$core|$own$crt|libraries linked in: gcc-runtime glibc"
  "Windows: mingw-w64 start-up, DLL stubs, threads|0|-|/usr/x86_64-w64-mingw32/lib/libkernel32.a(dkrhs00123.o)\n                              x.o (CreateFileW)\n/usr/x86_64-w64-mingw32/lib/libwinpthread.a(mutex.o)\n                              x.o (pthread_mutex_lock)\n|LOAD /usr/x86_64-w64-mingw32/lib/crt2u.o\nLOAD /usr/lib/gcc/x86_64-w64-mingw32/12-posix/crtbegin.o\nLOAD CMakeFiles/setup.dir/resources/win32/setup.rc.res\n|gcc-runtime\nwinpthreads\nmingw-w64"
)
for c in "${cases[@]}"; do
  IFS='|' read -r name want expect members loads output <<<"$c"
  map "$members" "$loads" >"$work/p.map"
  args=()
  [ "$expect" = - ] || args=(--expect "$expect")
  out=$(bash "$check" "${args[@]}" "$table" "$work/p.map" 2>"$work/err")
  status=$?
  err=$(cat "$work/err")
  ok=1
  [ "$status" -eq "$want" ] || ok=0
  if [ "$want" -eq 0 ]; then
    [ "$out" = "$(printf '%b' "$output")" ] || ok=0
  else
    grep -qF -- "$output" <<<"$err" || ok=0
  fi
  if [ $ok -eq 1 ]; then
    echo "ok: $name"
  else
    echo "FAIL: $name: status $status (wanted $want)"
    printf '  out: %s\n  err: %s\n' "$out" "$err"
    failures=$((failures + 1))
  fi
done

# --version-of: the program's last --version line must name each library found.
printf '#!/bin/sh\necho "tool 1.0"\necho "Built with: %s"\n' "libjpeg-turbo, GCC run-time libraries" >"$work/forgetful"
printf '#!/bin/sh\necho "tool 1.0"\necho "Built with: %s"\n' "libjpeg-turbo, GCC run-time libraries, GNU C Library start-up files" >"$work/complete"
chmod +x "$work/forgetful" "$work/complete"
map "$core$jpeg" "$own$crt" >"$work/p.map"
if bash "$check" --version-of "$work/complete" "$table" "$work/p.map" >/dev/null 2>&1; then
  echo "ok: --version names every library"
else
  echo "FAIL: a --version naming every library was refused"; failures=$((failures + 1))
fi
if err=$(bash "$check" --version-of "$work/forgetful" "$table" "$work/p.map" 2>&1 >/dev/null); then
  echo "FAIL: a --version without glibc's start-up files passed"; failures=$((failures + 1))
elif grep -qF 'does not name GNU C Library start-up files' <<<"$err"; then
  echo "ok: a --version that leaves a library out fails"
else
  echo "FAIL: unexpected message: $err"; failures=$((failures + 1))
fi

# No map at all is an error, not an empty list.
if bash "$check" "$table" "$work/missing.map" >/dev/null 2>&1; then
  echo "FAIL: a missing map passed"; failures=$((failures + 1))
else
  echo "ok: a missing map fails"
fi

# Every library the table names has its notice, and every notice a library.
libraries=$(awk '!/^#/ && NF == 2 && $2 != "ours" { print $2 }' "$table" | sort -u)
notices=$(cd "$here/../release/notices" && ls -- *.txt | sed 's/\.txt$//' | sort)
if [ "$libraries" = "$notices" ]; then
  echo "ok: each library of the table has a notice"
else
  echo "FAIL: the table's libraries and the notices differ:"
  diff <(echo "$libraries") <(echo "$notices") | sed 's/^/  /'
  failures=$((failures + 1))
fi

echo "$failures failed"
[ "$failures" -eq 0 ]

#!/usr/bin/env bash
# The bytes we ship are the bytes we test. Makes the release archives
# (scripts/make-release.sh), signed with a throwaway certificate made here,
# and checks them:
#   - a second run, after the programs were linked anew, gives the same
#     SHA-256 for each archive; a run without a certificate says it made
#     unsigned programs;
#   - each archive holds the programs, tlktool, LICENSE, the notices of every
#     library its programs carry, the guide and the reference with links
#     that work inside it (the Windows text files with CR LF);
#   - the Windows programs' signatures verify (osslsigncode verify);
#   - unpacked into an empty folder outside the source tree, the programs
#     alone run the demo add-on: the Linux setup-console installs and undoes
#     it, the Linux setup shows its window under Xvfb, and the Windows
#     setup-console.exe installs and undoes it under Wine: the 32-bit one
#     where this machine runs 32-bit Windows programs, else the 64-bit twin
#     (packed the same way), and the output says which.
# Reuses the builds scripts/test.sh and scripts/test-win.sh made, and their
# Wine prefix (build-win/wineprefix).
#   scripts/test-release.sh
set -uo pipefail
cd "$(dirname "$0")/.."
SOURCE_DIR=$PWD
# The Windows programs undo a journal in the work folder: it lies where Wine
# does not let everyone change it (tests/lib.sh).
export SETUP_E2E_TMP=${SETUP_E2E_TMP:-${HOME:-/root}/.cache/setup-e2e}
. tests/lib.sh
. tests/gui_lib.sh
started=$SECONDS
BUILD_WIN=${BUILD_WIN:-$SOURCE_DIR/build-win}
WIN_ARCH=${RELEASE_WINDOWS_ARCH:-i686}
WINESERVER=/usr/lib/wine/wineserver
[ -x "$WINESERVER" ] || WINESERVER=$(command -v wineserver)
WINEPREFIX=$BUILD_WIN/wineprefix
server_pid=""
release_cleanup() {
  if [ -n "$server_pid" ]; then
    WINEPREFIX=$WINEPREFIX "$WINESERVER" -k 2>/dev/null
    wait "$server_pid" 2>/dev/null
  fi
  gui_cleanup
}
trap release_cleanup EXIT

# release DIST [VAR=VALUE...]: make-release.sh into DIST; its output in DIST.log.
release() {
  local dist=$1
  shift
  mkdir -p "$dist"
  env "$@" DIST="$dist" RELEASE_WINDOWS_ARCH="$WIN_ARCH" scripts/make-release.sh >"$dist.log" 2>&1
}
# unpack DIST DIR: both archives of DIST into DIR.
unpack() {
  mkdir -p "$2"
  tar -C "$2" -xzf "$1"/*.tar.gz && (cd "$2" && unzip -q "$1"/*.zip)
}

echo "== a throwaway code-signing certificate"
openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=Add-on installer test signing" \
  -addext extendedKeyUsage=codeSigning -keyout "$WORK/key.pem" -out "$WORK/cert.pem" 2>"$WORK/openssl.log"
echo "throwaway-$RANDOM$RANDOM" >"$WORK/password"
openssl pkcs12 -export -inkey "$WORK/key.pem" -in "$WORK/cert.pem" -out "$WORK/sign.pfx" \
  -passout "file:$WORK/password" 2>>"$WORK/openssl.log" || { cat "$WORK/openssl.log"; exit 1; }
sign=(SIGN_PFX="$WORK/sign.pfx" SIGN_PASSWORD_FILE="$WORK/password")

echo "== making the archives ($WIN_ARCH Windows programs)"
if ! release "$WORK/dist" "${sign[@]}"; then
  fail "make-release.sh failed" "$(tail -n 30 "$WORK/dist.log")"
  finish
  exit 1
fi
sed -n '/^== archives/,$p' "$WORK/dist.log"
grep -q 'Windows programs are signed' "$WORK/dist.log" && pass || fail "the release does not say it signed" "$(tail "$WORK/dist.log")"

echo "== the same bytes again, from programs linked anew"
for p in setup setup-console tlktool; do rm -f "build-release/$p" "$BUILD_WIN/$WIN_ARCH-release/$p.exe"; done
if release "$WORK/again" "${sign[@]}"; then
  if diff "$WORK/dist/SHA256SUMS" "$WORK/again/SHA256SUMS" >"$WORK/sums.diff"; then pass; else
    fail "a second run gave other archives" "$(cat "$WORK/sums.diff")"
  fi
else
  fail "the second make-release.sh failed" "$(tail -n 30 "$WORK/again.log")"
fi
(cd "$WORK/dist" && sha256sum -c --quiet SHA256SUMS) && pass || fail "sha256sum -c SHA256SUMS failed"

echo "== without a certificate: unsigned, and said so"
if release "$WORK/unsigned" SIGN_PFX=; then
  grep -q 'NOT signed' "$WORK/unsigned.log" && pass || fail "an unsigned release does not say so" "$(tail "$WORK/unsigned.log")"
  mkdir -p "$WORK/u" && (cd "$WORK/u" && unzip -q "$WORK"/unsigned/*.zip)
  if osslsigncode verify -CAfile "$WORK/cert.pem" -in "$WORK"/u/*/setup.exe >/dev/null 2>&1; then
    fail "the unsigned release's setup.exe has a signature"
  else pass; fi
else
  fail "make-release.sh without a certificate failed" "$(tail -n 30 "$WORK/unsigned.log")"
fi

# Everything below uses the unpacked archives alone.
out=$WORK/unpacked
unpack "$WORK/dist" "$out" || { fail "the archives do not unpack"; finish; exit 1; }
linux=$(echo "$out"/*-linux-x86_64) win=$(echo "$out"/*-windows*)
echo "== contents of ${linux##*/} and ${win##*/}"
for f in "$linux"/{setup,setup-console,tlktool,LICENSE,THIRD-PARTY-NOTICES.txt,GUIDE.md} \
    "$win"/{setup.exe,setup-console.exe,tlktool.exe,LICENSE,THIRD-PARTY-NOTICES.txt,GUIDE.md}; do
  expect_file "$f" "archive entry"
done
for dir in "$linux" "$win"; do
  tr -d '\r' <"$dir/LICENSE" | grep -qxF 'Copyright (c) 2026 The add-on installer authors' && pass || fail "${dir##*/}/LICENSE lacks the copyright line"
  for page in commands scripts window ask-dialog file-commands registry-and-launch tlk tlktool journal errors; do
    expect_file "$dir/docs/$page.md" "reference page"
  done
  # Every relative link of every page leads to a file of the archive.
  broken=$(find "$dir" -name '*.md' | sort | while read -r page; do
    grep -o '](\([^)]*\))' "$page" | sed 's/^](//; s/)$//' | tr -d '\r' | while read -r target; do
      case "$target" in *://* | mailto:* | '#'*) continue ;; esac
      [ -e "$(dirname "$page")/${target%%#*}" ] || echo "${page#"$dir"/} links to $target"
    done
  done)
  [ -z "$broken" ] && pass || fail "${dir##*/}: links that lead nowhere in the archive" "$broken"
done
# The Windows text files end their lines in CR LF, the Linux ones in LF.
for f in "$win"/{LICENSE,THIRD-PARTY-NOTICES.txt,GUIDE.md} "$win"/docs/*.md; do
  [ "$(grep -c $'\r$' "$f")" -eq "$(wc -l <"$f")" ] && pass || fail "${f#"$out"/}: not every line ends in CR LF"
done
grep -q $'\r' "$linux/GUIDE.md" "$linux/docs/commands.md" && fail "the Linux guide has CR" || pass
# No path of the machine that built them inside the programs.
for f in "$linux"/{setup,setup-console,tlktool} "$win"/*.exe; do
  grep -qaF "$SOURCE_DIR" "$f" && fail "${f#"$out"/} holds the source folder's path" || pass
done
# The test hooks stay in the tests' builds: a shipped program has none.
for f in "$linux"/{setup,setup-console} "$win"/setup*.exe; do
  grep -qaF SETUP_JOURNAL_KILL_AFTER "$f" && fail "${f#"$out"/} carries the journal's test hook" || pass
done

echo "== notices: every library each archive's programs carry"
for pair in "$linux:build-release" "$win:$BUILD_WIN/$WIN_ARCH-release"; do
  dir=${pair%%:*} build=${pair#*:}
  libraries=$(scripts/linked-libraries.sh release/linked-libraries.txt "$build"/{setup,setup-console,tlktool}.map) ||
    fail "the link maps of $build name a library without notice"
  [ -n "$libraries" ] || fail "no library found in $build's link maps"
  for library in $libraries; do
    name=$(head -n1 "release/notices/$library.txt")
    grep -qx "$name"$'\r\\?' "$dir/THIRD-PARTY-NOTICES.txt" && pass || fail "${dir##*/}/THIRD-PARTY-NOTICES.txt has no entry for $name"
  done
done
grep -qF 'based in part on the work of the Independent JPEG Group' "$linux/THIRD-PARTY-NOTICES.txt" && pass || fail "the IJG statement is missing"
grep -qF 'based in part on the work of the FLTK project' "$linux/THIRD-PARTY-NOTICES.txt" && pass || fail "the FLTK statement is missing"

echo "== the signatures of the Windows programs"
for f in "$win"/*.exe; do
  if osslsigncode verify -CAfile "$WORK/cert.pem" -in "$f" >"$WORK/verify.log" 2>&1; then pass; else
    fail "${f##*/}: the signature does not verify" "$(tail -n 5 "$WORK/verify.log")"
  fi
done

# The demo add-on, copied away from the source tree, and a game to install into.
new_game() { rm -rf "$WORK/game" && mkdir -p "$WORK/game" && : >"$WORK/game/Hra.exe"; }
cp -r examples/demo "$WORK/demo"
installed() { for f in kapitoly mapa postavy; do cmp -s "$WORK/demo/data/$f.txt" "$WORK/game/override/kroniky-$f.txt" || return 1; done; }
# bare PROGRAM ARGS...: a program with a bare environment, started outside the tree.
bare() { (cd "$WORK" && env -i PATH=/usr/bin:/bin HOME="$WORK" "$@"); }

echo "== Linux: setup-console installs the demo and undoes it"
new_game
OUT=$(bare "$linux/setup-console" --click Instalovat --answer "$WORK/game/Hra.exe" "$WORK/demo" 2>&1); STATUS=$?
expect_status 0 "install"
installed && pass || fail "the demo's files were not installed" "$OUT"
OUT=$(bare "$linux/setup-console" --undo "$WORK/game/kroniky-severu.journal" 2>&1); STATUS=$?
expect_status 0 "undo"
expect_no_file "$WORK/game/override/kroniky-mapa.txt" "undo"
for p in setup setup-console tlktool; do
  last=$(bare "$linux/$p" --version | tail -n1)
  for library in $(scripts/linked-libraries.sh release/linked-libraries.txt build-release/$p.map); do
    grep -qF "$(head -n1 "release/notices/$library.txt")" <<<"$last" && pass || fail "$p --version does not name $library: $last"
  done
done

echo "== Linux: setup shows the demo's window under Xvfb"
SETUP=$linux/setup
start_xvfb
new_game
(cd "$WORK" && env -i PATH=/usr/bin:/bin HOME="$WORK" DISPLAY="$DISPLAY" "$SETUP" "$WORK/demo" >"$WORK/setup.log" 2>&1) &
SETUP_PID=$!
MAIN=$(wait_window '^Kroniky Severu - instalace$')
if [ -n "$MAIN" ]; then
  pass
  window_origin "$MAIN"
  xdotool mousemove $((WX + 460)) $((WY + 328)) click 1  # Konec: QUIT
  wait_exit && expect_eq "$SETUP_STATUS" 0 "setup's exit status after Konec" || fail "setup did not end after Konec"
else
  fail "the window did not appear" "$(cat "$WORK/setup.log")"
fi

echo "== Windows: setup-console.exe installs the demo under Wine"
wine_arch=$WIN_ARCH
wine_dir=$win
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  echo "(creating the Wine prefix $WINEPREFIX)"
  timeout 300 scripts/wine-run.sh x86_64 "$WINEPREFIX" wineboot --init >/dev/null 2>&1
  WINEPREFIX=$WINEPREFIX timeout 120 "$WINESERVER" -w
fi
# Console programs only: the server runs without the display started above.
DISPLAY= WINEPREFIX=$WINEPREFIX "$WINESERVER" -p -f &
server_pid=$!
# wine PROGRAM ARGS...: its output (through a file: Wine's services keep
# a pipe open after the program ends) in OUT, its exit status in STATUS.
wine() {
  (cd "$WORK" && WINE_DISPLAY= timeout 120 "$SOURCE_DIR/scripts/wine-run.sh" "$wine_arch" "$WINEPREFIX" "$@") \
    >"$WORK/wine.out" 2>&1 </dev/null
  STATUS=$?
  OUT=$(tr -d '\r' <"$WORK/wine.out")
  return $STATUS
}
if [ "$wine_arch" = i686 ] && ! wine "$wine_dir/setup-console.exe" --version; then
  echo "== this machine runs no 32-bit Windows programs: testing the 64-bit twin"
  WIN_ARCH=x86_64
  if release "$WORK/dist64" "${sign[@]}"; then
    mkdir -p "$WORK/u64" && (cd "$WORK/u64" && unzip -q "$WORK"/dist64/*.zip)
    wine_arch=x86_64 wine_dir=$(echo "$WORK"/u64/*-windows-x86_64)
  else
    fail "make-release.sh of the 64-bit twin failed" "$(tail -n 30 "$WORK/dist64.log")"
  fi
fi
echo "== Windows program tested: $wine_arch setup-console.exe from ${wine_dir##*/}"
winpath() { local p=${1//\//\\}; echo "Z:$p"; }
new_game
wine "$wine_dir/setup-console.exe" --click Instalovat --answer "$(winpath "$WORK/game/Hra.exe")" "$(winpath "$WORK/demo")"
expect_status 0 "install under Wine"
installed && pass || fail "Wine: the demo's files were not installed" "$OUT"
wine "$wine_dir/setup-console.exe" --undo "$(winpath "$WORK/game/kroniky-severu.journal")"
expect_status 0 "undo under Wine"
expect_no_file "$WORK/game/override/kroniky-mapa.txt" "undo under Wine"
wine "$wine_dir/setup-console.exe" --version
last=$(tail -n1 <<<"$OUT")
grep -qF "mingw-w64" <<<"$last" && pass || fail "setup-console.exe --version does not name the mingw-w64 run-time: $last"

echo "== release check took $((SECONDS - started)) s"
finish

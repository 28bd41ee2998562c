#!/usr/bin/env bash
# Makes the archives an add-on author downloads, in dist/ (DIST=DIR elsewhere):
#   addon-setup-VERSION-windows.zip          setup.exe, setup-console.exe and
#                                            tlktool.exe (32-bit: they run on
#                                            every Windows from 7 on)
#   addon-setup-VERSION-linux-x86_64.tar.gz  setup, setup-console, tlktool
#   SHA256SUMS                               the archives' SHA-256 sums
# Each archive holds the author's guide (GUIDE.md), the reference for authors
# (docs/), the licence (LICENSE) and the notices of the libraries built into
# its programs (THIRD-PARTY-NOTICES.txt, found from the programs' link maps).
# The Windows archive's text files end their lines in CR LF.
#
# VERSION is what `git describe` says. The Windows programs come from
# scripts/build-win.sh (build-win/i686-release, without the test hooks), the Linux ones from a Release build
# in build-release/; both are stripped of symbols.
#
# The same commit gives the same bytes: every time stamp is the commit's
# (SOURCE_DATE_EPOCH, unless set), entries go in name order with fixed owners
# and modes, zip entries carry no extra fields, and the programs hold no build
# folder path or link time. Check a download with `sha256sum -c SHA256SUMS`.
#
# Signing the Windows programs (Authenticode, with osslsigncode): set
#   SIGN_PFX=FILE            a PKCS#12 file with the code-signing certificate
#                            and its private key
#   SIGN_PASSWORD_FILE=FILE  a file holding its password (none: no password)
#   SIGN_TIMESTAMP_URL=URL   optional: an RFC 3161 time-stamping server
# Without SIGN_PFX the archives are made unsigned, and the script says so.
#
# RELEASE_WINDOWS_ARCH=x86_64 packs the 64-bit Windows build instead, into
# addon-setup-VERSION-windows-x86_64.zip (for testing on machines that run no
# 32-bit programs; not a release archive).
set -euo pipefail
cd "$(dirname "$0")/.."
SOURCE_DIR=$PWD
DIST=${DIST:-$SOURCE_DIR/dist}
JOBS=${JOBS:-2}
WIN_ARCH=${RELEASE_WINDOWS_ARCH:-i686}
BUILD_WIN=${BUILD_WIN:-$SOURCE_DIR/build-win}
export BUILD_WIN

[ -f LICENSE ] || { echo "make-release: LICENSE is missing" >&2; exit 1; }
version=$(git describe --always --dirty 2>/dev/null || echo unknown)
SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct 2>/dev/null || echo 0)}
export SOURCE_DATE_EPOCH TZ=UTC LC_ALL=C
umask 022

# The reference pages an author needs, as they are in docs/.
AUTHOR_DOCS=(commands scripts window window-fltk window-win32 ask-dialog file-commands
  registry-and-launch tlk tlktool journal errors)
PROGRAMS=(setup setup-console tlktool)

if [ -n "${SIGN_PFX:-}" ]; then
  [ -f "$SIGN_PFX" ] || { echo "make-release: SIGN_PFX: no file $SIGN_PFX" >&2; exit 1; }
  command -v osslsigncode >/dev/null || { echo "make-release: signing needs osslsigncode (apt-get install osslsigncode)" >&2; exit 1; }
fi

export CMAKE_CXX_COMPILER_LAUNCHER=${CMAKE_CXX_COMPILER_LAUNCHER:-ccache}
export CMAKE_C_COMPILER_LAUNCHER=${CMAKE_C_COMPILER_LAUNCHER:-ccache}
command -v ccache >/dev/null || unset CMAKE_CXX_COMPILER_LAUNCHER CMAKE_C_COMPILER_LAUNCHER

scripts/setup-deps.sh
echo "== Windows programs ($WIN_ARCH)"
# A build of their own, without the test hooks the tests' build carries.
JOBS=$JOBS SETUP_BUILD_TARGETS="${PROGRAMS[*]}" SETUP_BUILD_SUFFIX=-release SETUP_TEST_HOOKS=OFF \
  scripts/build-win.sh "$WIN_ARCH"
echo "== Linux programs (x86_64)"
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DSETUP_TEST_HOOKS=OFF >/dev/null
cmake --build build-release -j"$JOBS" --target "${PROGRAMS[@]}"

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
mkdir -p "$DIST"

# notices BUILD-DIR: THIRD-PARTY-NOTICES.txt for the programs of BUILD-DIR,
# from what their link maps say was linked in.
notices() {
  local maps=() library
  for p in "${PROGRAMS[@]}"; do maps+=("$1/$p.map"); done
  local libraries
  libraries=$(scripts/linked-libraries.sh release/linked-libraries.txt "${maps[@]}")
  printf 'Libraries of other projects inside these programs\n'
  printf '=================================================\n\n'
  printf 'The programs in this folder (%s) are static: they carry the\n' "${PROGRAMS[*]}"
  printf 'following libraries of other projects inside them. Each one is named\n'
  printf 'below with what its licence asks of those who hand it out.\n'
  for library in $libraries; do
    printf '\n\n%s\n' "$(head -n1 "release/notices/$library.txt")"
    head -n1 "release/notices/$library.txt" | sed 's/./-/g'
    tail -n +2 "release/notices/$library.txt"
  done
}

# stage_folder NAME BUILD-DIR crlf|lf PROGRAM-FILES...
stage_folder() {
  local dir=$stage/$1 build=$2 eol=$3
  shift 3
  mkdir -p "$dir/docs"
  cp "$@" "$dir/"
  cp LICENSE "$dir/LICENSE"
  notices "$build" >"$dir/THIRD-PARTY-NOTICES.txt"
  # The guide lies at the top: its links to the reference lead into docs/.
  sed -E 's#\]\(([a-z0-9-]+\.md)#](docs/\1#g' docs/authors-guide.md >"$dir/GUIDE.md"
  for page in "${AUTHOR_DOCS[@]}"; do cp "docs/$page.md" "$dir/docs/"; done
  if [ "$eol" = crlf ]; then
    find "$dir" -type f \( -name '*.md' -o -name '*.txt' -o -name LICENSE \) -exec sed -i 's/\r*$/\r/' {} +
  fi
}

# sign FILE...: Authenticode signatures, dated at the commit.
sign() {
  local f pass=()
  [ -z "${SIGN_PASSWORD_FILE:-}" ] || pass=(-readpass "$SIGN_PASSWORD_FILE")
  for f in "$@"; do
    osslsigncode sign -pkcs12 "$SIGN_PFX" "${pass[@]}" -h sha256 -n "Add-on installer" \
      -time "$SOURCE_DATE_EPOCH" ${SIGN_TIMESTAMP_URL:+-ts "$SIGN_TIMESTAMP_URL"} \
      -in "$f" -out "$f.signed" >/dev/null
    mv "$f.signed" "$f"
  done
}

# fix_entries DIR: the commit's time, owner-independent modes.
fix_entries() {
  find "$1" -type d -exec chmod 755 {} +
  find "$1" -type f -exec chmod 644 {} +
  local p
  for p in "${PROGRAMS[@]}"; do
    for f in "$1/$p" "$1/$p.exe"; do [ ! -f "$f" ] || chmod 755 "$f"; done
  done
  find "$1" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
}

win_name=addon-setup-$version-windows
[ "$WIN_ARCH" = i686 ] || win_name=$win_name-$WIN_ARCH
win_build=$BUILD_WIN/$WIN_ARCH-release
win_programs=()
for p in "${PROGRAMS[@]}"; do win_programs+=("$win_build/$p.exe"); done
stage_folder "$win_name" "$win_build" crlf "${win_programs[@]}"
win_programs=("${PROGRAMS[@]/#/$stage/$win_name/}")
win_programs=("${win_programs[@]/%/.exe}")
"$WIN_ARCH-w64-mingw32-strip" "${win_programs[@]}"
if [ -n "${SIGN_PFX:-}" ]; then
  sign "${win_programs[@]}"
  signed="signed with $SIGN_PFX"
else
  signed="NOT signed (no SIGN_PFX given): Windows warns about programs from the web that are unsigned"
fi
fix_entries "$stage/$win_name"

linux_name=addon-setup-$version-linux-x86_64
stage_folder "$linux_name" build-release lf "${PROGRAMS[@]/#/build-release/}"
strip "${PROGRAMS[@]/#/$stage/$linux_name/}"
fix_entries "$stage/$linux_name"

win_zip=$DIST/$win_name.zip linux_tgz=$DIST/$linux_name.tar.gz
rm -f "$win_zip" "$linux_tgz"
(cd "$stage" && find "$win_name" | sort | zip -q -X -9 -@ "$win_zip")
tar -C "$stage" --sort=name --mtime="@$SOURCE_DATE_EPOCH" --owner=0 --group=0 --numeric-owner \
  --format=gnu -cf - "$linux_name" | gzip -9 -n >"$linux_tgz"
(cd "$DIST" && sha256sum "${win_zip##*/}" "${linux_tgz##*/}" >SHA256SUMS)

echo "== archives (SOURCE_DATE_EPOCH=$SOURCE_DATE_EPOCH)"
for f in "$win_zip" "$linux_tgz"; do
  printf '%8d KiB  %s\n' $(( ($(stat -c %s "$f") + 1023) / 1024 )) "$f"
done
echo "   $DIST/SHA256SUMS"
echo "== the Windows programs are $signed"

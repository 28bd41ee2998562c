# Helpers for the install-journal tests: a small game folder, an add-on that
# changes it in every way the journal records, and exact snapshots.
# Needs lib.sh (WORK, write_rules) sourced first.

# make_game DIR: a game folder with files of known dates.
make_game() {
  mkdir -p "$1/data" "$1/empty"
  printf 'talk table' > "$1/dialog.tlk"
  printf 'config' > "$1/data/config.ini"
  printf 'old' > "$1/data/old.txt"
  printf 'notes' > "$1/data/notes.txt"
  touch -d '2001-02-03 04:05:06.123456789' "$1/dialog.tlk" "$1/data/"*
}

# The key the add-on's registry changes go below: Software on Linux (in the
# test's own store); a test may name a key of its own (REG_SOFTWARE) where the
# registry is the system's.
REG_SOFTWARE=${REG_SOFTWARE:-Software}

# make_registry FILE: a store with keys the add-on changes and deletes, in
# the form the installer writes (a key with values has a header of its own;
# one with only subkeys is implied by theirs); the deleted key holds a number
# and bytes too, which undo must put back as they were.
make_registry() {
  mkdir -p "$(dirname "$1")"
  printf 'REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\%s\\Game]\r\n"Path"="C:\\\\Game"\r\n"Lang"="cz"\r\n\r\n[HKEY_CURRENT_USER\\%s\\Game\\Old]\r\n"Mod"="1"\r\n"Count"=dword:0000002a\r\n"Bytes"=hex:00,01,fe,ff\r\n\r\n[HKEY_CURRENT_USER\\%s\\Other]\r\n@="x"\r\n\r\n' \
    "$REG_SOFTWARE" "$REG_SOFTWARE" "$REG_SOFTWARE" > "$1"
}

# make_addon DIR GAME JOURNAL FILES: an add-on that installs FILES small files
# into GAME (a path relative to DIR, Windows style) and records in JOURNAL.
# Extra lines for [Init] come from stdin.
make_addon() {
  local dir=$1 game=$2 journal=$3 count=$4 i list=""
  mkdir -p "$dir/files"
  for ((i = 1; i <= count; i++)); do
    printf 'file %d\n' "$i" > "$dir/files/f$i.txt"
    list="$list f$i.txt"
  done
  printf '>1\nPatched\n' > "$dir/patch.txt"
  {
    cat <<RULES
[Init]
SET _JOURNAL $journal
SET G $game
MKDIR \${G}override
FOREACH f IN$list DO CP files\\\${f} \${G}override\\\${f}
CP files\\f1.txt \${G}data\\config.ini
RM \${G}data\\old.txt
MV \${G}data\\notes.txt \${G}data\\notes-old.txt
SET D 1.2.2003 4:05:06
SETFILEDATE D \${G}data\\config.ini
SETFILEDATE D \${G}override\\f1.txt
PATCH2TLK patch.txt \${G}dialog.tlk
RMDIR \${G}empty
REGWRITE \${G} HKEY_CURRENT_USER\\$REG_SOFTWARE\\Game\\Path
REGWRITE 1 HKEY_CURRENT_USER\\$REG_SOFTWARE\\Game\\Mod\\Installed
REGDELETEKEY HKEY_CURRENT_USER\\$REG_SOFTWARE\\Game\\Old
RULES
    cat
  } | write_rules "$dir"
}

# snapshot DIR: every entry's name and kind, every file's size, date (to the
# nanosecond) and content hash. Folder dates are left out: they change with
# every entry made in them.
snapshot() {
  (cd "$1" && find . -mindepth 1 -printf '%P %y\n' | LC_ALL=C sort &&
    find . -type f -printf '%P %s %T@\n' | LC_ALL=C sort &&
    find . -type f -print0 | LC_ALL=C sort -z | xargs -0 -r md5sum)
}

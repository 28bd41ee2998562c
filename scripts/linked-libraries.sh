#!/usr/bin/env bash
# Names the libraries of other projects that a program carries, from the map
# its link wrote (GNU ld -Map: every object file loaded and every archive
# member pulled in), by the table release/linked-libraries.txt.
#   linked-libraries.sh [--expect "LIBRARY..."] [--version-of PROGRAM] TABLE MAP...
# Prints each library once, in the table's order. Fails, naming the file, when
# a map holds a file that no line of the table matches; with --expect, also
# when the libraries found differ from the ones given (the programs name
# them in --version, so a new or dropped library must change that list too);
# with --version-of, when the last line of PROGRAM --version does not name
# each library found (by the first line of its notice).
set -euo pipefail
expect=""
expecting=0
program=""
while [ $# -gt 0 ]; do
  case "$1" in
    --expect) expect=$2 expecting=1; shift 2 ;;
    --version-of) program=$2; shift 2 ;;
    *) break ;;
  esac
done
[ $# -ge 2 ] || { echo "usage: linked-libraries.sh [--expect \"LIBRARY...\"] [--version-of PROGRAM] TABLE MAP..." >&2; exit 2; }
table=$1
shift

patterns=() owners=()
while read -r pattern owner rest; do
  case "$pattern" in '' | '#'*) continue ;; esac
  if [ -z "$owner" ] || [ -n "$rest" ]; then
    echo "$table: bad line: $pattern $owner $rest" >&2
    exit 2
  fi
  patterns+=("$pattern") owners+=("$owner")
done <"$table"

# The files a map names: objects loaded whole, and archives a member was
# taken from. Shared libraries (and linker scripts) put nothing inside.
linked_files() {
  awk '
    /^Archive member included to satisfy reference by file/ { members = 1; next }
    members && /^(Discarded input sections|Allocating common symbols|Memory Configuration|As-needed library included|Merging program properties|There are no discarded input sections)/ { members = 0 }
    members && /^[^ \t].*\(/ { file = $1; sub(/\(.*/, "", file); print file; next }
    # ("LOAD linker stubs", "LOAD dll stuff" are the linker at work, not files)
    $1 == "LOAD" && NF == 2 && $2 !~ /\.(a|so|so\.[0-9.]+|dll|lib)$/ { print $2 }
  ' "$1" | sort -u
}

status=0
found=()
for map in "$@"; do
  [ -s "$map" ] || { echo "$map: no link map (was the program linked?)" >&2; status=1; continue; }
  files=$(linked_files "$map")
  [ -n "$files" ] || { echo "$map: names no linked file; is it a link map?" >&2; status=1; continue; }
  while read -r path; do
    name=${path##*/}
    owner=""
    for i in "${!patterns[@]}"; do
      # shellcheck disable=SC2053  # the table's patterns are globs
      if [[ $name == ${patterns[$i]} ]]; then owner=${owners[$i]}; break; fi
    done
    if [ -z "$owner" ]; then
      echo "$map: $path is linked in, but $table says nothing about it: add its library and notice" >&2
      status=1
    elif [ "$owner" != ours ]; then
      found+=("$owner")
    fi
  done <<<"$files"
done

# The libraries found, in the table's order.
listed=()
for owner in "${owners[@]}"; do
  [ "$owner" != ours ] || continue
  for f in "${found[@]+"${found[@]}"}"; do
    if [ "$f" = "$owner" ]; then
      case " ${listed[*]+"${listed[*]}"} " in *" $owner "*) ;; *) listed+=("$owner") ;; esac
      break
    fi
  done
done
printf '%s\n' "${listed[@]+"${listed[@]}"}"

if [ $expecting -eq 1 ] && [ $status -eq 0 ]; then
  want=$(tr ' ' '\n' <<<"$expect" | sed '/^$/d' | sort)
  got=$(printf '%s\n' "${listed[@]+"${listed[@]}"}" | sed '/^$/d' | sort)
  if [ "$want" != "$got" ]; then
    echo "libraries linked in: $(echo $got); declared in the build: $(echo $want)" >&2
    status=1
  fi
fi
if [ -n "$program" ] && [ $status -eq 0 ]; then
  last=$("$program" --version | tr -d '\r' | tail -n1)
  for library in "${listed[@]+"${listed[@]}"}"; do
    name=$(head -n1 "$(dirname "$table")/notices/$library.txt")
    if ! grep -qF -- "$name" <<<"$last"; then
      echo "$program --version does not name $name: $last" >&2
      status=1
    fi
  done
fi
exit $status

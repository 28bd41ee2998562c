#!/usr/bin/env bash
# Fails when the source tree breaks its layering (docs/architecture.md):
#  - a file includes a layer above its own;
#  - a file includes a platform folder (os/posix, os/win32, desktop/*) other
#    than its own; only the programs in app/ choose a platform;
#  - a POSIX, Linux, X11 or FLTK header is included outside os/posix,
#    desktop/fltk, app and the tests.
# Tests (*_test.cpp and the headers they share) may use any layer: they wire
# real layers together. Usage: scripts/check-layers.sh [SOURCE-DIR]
set -euo pipefail
src=${1:-$(dirname "$0")/../src}
cd "$src"

# Layers from the bottom up; a file may include its own layer and those below.
layer_rank() {
  case $1 in
    base) echo 1 ;; os) echo 2 ;; picture) echo 3 ;; engine) echo 4 ;; journal) echo 5 ;;
    tlk) echo 6 ;; ui) echo 7 ;; commands) echo 8 ;; check) echo 9 ;; desktop | tlktool) echo 10 ;;
    app) echo 11 ;; *) echo 0 ;;
  esac
}

# The platform folder a path lies in ("" for shared code).
platform_of() {
  case $1 in
    os/*/*) echo "${1%/*}" ;;
    desktop/*/*) echo "${1%/*}" ;;
    *) echo "" ;;
  esac
}

# Headers that exist only on POSIX systems, Linux, X11 or with FLTK.
system_only='^(unistd|fcntl|dirent|pwd|grp|spawn|poll|pthread|dlfcn|termios|syslog|libgen|fnmatch|glob|wordexp|sched|semaphore|strings)\.h$|^(sys|linux|asm|netinet|arpa|net|X11|FL|fontconfig|Xft)/'
system_allowed='^(os/posix|desktop/fltk|app)/'

failures=0
fail() {
  echo "$1" >&2
  failures=$((failures + 1))
}

while IFS= read -r file; do
  file=${file#./}
  case $file in
    *_test.cpp | *TestSupport.h) continue ;;
  esac
  layer=${file%%/*}
  rank=$(layer_rank "$layer")
  if [ "$rank" = 0 ]; then
    fail "$file: lies in no layer (src/$layer is not one)"
    continue
  fi
  platform=$(platform_of "$file")
  while IFS= read -r line; do
    number=${line%%:*}
    if [[ $line =~ \#[[:space:]]*include[[:space:]]*\"([^\"]+)\" ]]; then
      target=${BASH_REMATCH[1]}
      target_rank=$(layer_rank "${target%%/*}")
      if [ "$target_rank" -gt "$rank" ]; then
        fail "$file:$number: $layer includes $target from the layer above it"
      fi
      target_platform=$(platform_of "$target")
      if [ -n "$target_platform" ] && [ "$target_platform" != "$platform" ] && [ "$layer" != app ]; then
        fail "$file:$number: includes $target of the platform folder $target_platform"
      fi
    elif [[ $line =~ \#[[:space:]]*include[[:space:]]*\<([^\>]+)\> ]]; then
      header=${BASH_REMATCH[1]}
      if [[ $header =~ $system_only ]] && ! [[ $file =~ $system_allowed ]]; then
        fail "$file:$number: includes the system header <$header> outside os/posix, desktop/fltk and app"
      fi
    fi
  done < <(grep -n '^[[:space:]]*#[[:space:]]*include' "$file" || true)
done < <(find . -type f \( -name '*.cpp' -o -name '*.h' \) | sort)

if [ "$failures" -gt 0 ]; then
  echo "check-layers: $failures include(s) break the layering" >&2
  exit 1
fi
echo "check-layers: the layering holds"

#!/usr/bin/env bash
# scripts/check-layers.sh on small trees: each case adds one file to an
# otherwise clean tree and says whether the check must pass or fail, and with
# which words in its message.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
check="$here/../scripts/check-layers.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

make_clean_tree() {
  rm -rf "$work/src"
  mkdir -p "$work/src"/{base,os/posix,engine,ui,commands,check,desktop/fltk,desktop/console,app}
  printf '#include <string>\n' > "$work/src/base/Text.h"
  printf '#include "base/Text.h"\n' > "$work/src/os/FileSystem.h"
  printf '#include <unistd.h>\n#include "os/FileSystem.h"\n' > "$work/src/os/posix/FileSystem.cpp"
  printf '#include "os/FileSystem.h"\n' > "$work/src/engine/Parser.h"
  printf '#include "engine/Parser.h"\n' > "$work/src/ui/Form.h"
  printf '#include <FL/Fl.H>\n#include "ui/Form.h"\n' > "$work/src/desktop/fltk/View.cpp"
  printf '#include "desktop/fltk/View.h"\n#include "desktop/console/Desktop.h"\n' > "$work/src/app/Main.cpp"
}

failures=0
# expected result | file | its content | words the message must hold
cases=(
  "pass|engine/Parser_test.cpp|#include <unistd.h>\n#include \"ui/Form.h\"|"
  "pass|os/posix/Shell.cpp|#include <spawn.h>\n#include <sys/wait.h>|"
  "pass|commands/Cmd.cpp|#include \"ui/Form.h\"\n#include \"base/Text.h\"|"
  "fail|engine/Flow.cpp|#include \"ui/Form.h\"|engine/Flow.cpp:1: engine includes ui/Form.h from the layer above it"
  "fail|base/Lines.cpp|#include \"os/FileSystem.h\"|base includes os/FileSystem.h"
  "fail|os/FileDates.h|#include <sys/stat.h>|<sys/stat.h> outside"
  "fail|engine/Wait.cpp|#include <unistd.h>|<unistd.h> outside"
  "fail|ui/Paint.cpp|#include <FL/fl_draw.H>|<FL/fl_draw.H> outside"
  "fail|desktop/console/Ask.cpp|#include <X11/Xlib.h>|<X11/Xlib.h> outside"
  "fail|commands/Copy.cpp|#include \"os/posix/FileTransfer.h\"|platform folder os/posix"
  "fail|desktop/console/Out.cpp|#include \"desktop/fltk/FltkFonts.h\"|platform folder desktop/fltk"
  "fail|platform/Old.cpp|#include <string>|lies in no layer"
  "pass|check/Checker.cpp|#include \"commands/Cmd.h\"\n#include \"engine/Parser.h\"|"
  "pass|desktop/console/Report.cpp|#include \"check/Checker.h\"|"
  "fail|commands/Lint.cpp|#include \"check/Checker.h\"|commands includes check/Checker.h from the layer above it"
  "fail|check/Out.cpp|#include \"desktop/console/Out.h\"|check includes desktop/console/Out.h from the layer above it"
  "fail|engine/Spaced.cpp|  #  include \"commands/Cmd.h\"|engine includes commands/Cmd.h"
  "pass|journal/Undo.cpp|#include \"os/Registry.h\"\n#include \"engine/CommandSet.h\"|"
  "pass|commands/Undo.cpp|#include \"journal/Undo.h\"|"
  "fail|journal/Log.cpp|#include \"commands/Cmd.h\"|journal includes commands/Cmd.h"
  "fail|engine/Log.cpp|#include \"journal/Undo.h\"|engine includes journal/Undo.h"
)

make_clean_tree
if ! output=$("$check" "$work/src" 2>&1); then
  echo "FAIL: the clean tree does not pass: $output"
  failures=$((failures + 1))
fi

for entry in "${cases[@]}"; do
  IFS='|' read -r expected file content words <<< "$entry"
  make_clean_tree
  mkdir -p "$(dirname "$work/src/$file")"
  printf "$content\n" > "$work/src/$file"
  if output=$("$check" "$work/src" 2>&1); then result=pass; else result=fail; fi
  if [ "$result" != "$expected" ]; then
    echo "FAIL: $file should $expected the check, it did $result: $output"
    failures=$((failures + 1))
  elif [ -n "$words" ] && [[ $output != *"$words"* ]]; then
    echo "FAIL: $file: the message lacks \"$words\": $output"
    failures=$((failures + 1))
  fi
done

[ "$failures" -eq 0 ] && echo "layer check: all cases as expected"
exit $((failures > 0))

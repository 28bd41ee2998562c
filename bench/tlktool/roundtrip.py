#!/usr/bin/env python3
"""Checks the round trips of tlktool on two tables OLD and NEW whose texts
use LF line breaks (style BG2): patching OLD with diff(OLD, NEW) gives NEW's
texts byte for byte, and patching OLD with export(OLD) gives OLD's.

usage: roundtrip.py TLKTOOL OLD NEW WORK_FOLDER
"""
import os
import subprocess
import sys

from edit import read_table


def texts(path):
    return [text for _, text in read_table(path)[1]]


def tool(tlktool, *args):
    done = subprocess.run([tlktool, *args], stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    if done.returncode != 0 or "warning" in done.stderr:
        sys.exit("tlktool %s: status %d\n%s" % (" ".join(args), done.returncode, done.stderr))
    return done.stderr


def main():
    tlktool, old, new, work = sys.argv[1:5]
    diff, export = os.path.join(work, "roundtrip-diff.txt"), os.path.join(work, "roundtrip-export.txt")
    from_diff, from_export = os.path.join(work, "from-diff.tlk"), os.path.join(work, "from-export.tlk")
    tool(tlktool, "diff", old, new, "-o", diff)
    tool(tlktool, "patch", diff, old, from_diff, "--style", "BG2")
    tool(tlktool, "export", old, "-o", export)
    tool(tlktool, "patch", export, old, from_export, "--style", "BG2")
    old_texts, new_texts = texts(old), texts(new)
    changed = sum(a != b for a, b in zip(old_texts, new_texts))
    failures = []
    if texts(from_diff) != new_texts:
        failures.append("patch(diff(OLD, NEW), OLD) does not have NEW's texts")
    if texts(from_export) != old_texts:
        failures.append("patch(export(OLD), OLD) does not have OLD's texts")
    if failures:
        sys.exit("\n".join(failures))
    print("round trips hold: %d entries, %d changed by the diff, %d non-empty texts exported" % (
        len(old_texts), changed, sum(1 for t in old_texts if t)))


if __name__ == "__main__":
    main()

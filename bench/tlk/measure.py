#!/usr/bin/env python3
"""Times PATCH2TLK through setup-console against cp of the same table, for
each benchmark folder given, and prints one line per folder.

usage: measure.py SETUP_CONSOLE SYSTEM_FLOOR RUNS FOLDER...

Each run removes the previous outputs, then runs cp, dd and setup-console
one after the other, so all meet the same machine load. cp copies inside the
kernel (copy_file_range); dd with 256 KB blocks is a plain read/write copy,
the least any program that looks at the bytes must spend. SYSTEM_FLOOR
(system_floor.cpp) makes the system calls setup-console makes for the same
table and patch, with none of its other work: the least this way of writing
the table costs. Wall and CPU (user + system) times are medians over the runs.

Peak memory is the largest resident set of setup-console over three more runs
started by GNU time (/usr/bin/time -f %M). The figure wait4 gives for a child
of this script is no good: Linux counts the resident set of the process that
started the child (this Python, about 14 MB) in the child's peak.
"""
import os
import statistics
import subprocess
import sys
import time


def run(command, cwd):
    start = time.perf_counter()
    process = subprocess.Popen(command, cwd=cwd, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    _, status, usage = os.wait4(process.pid, 0)
    wall = time.perf_counter() - start
    process.returncode = os.waitstatus_to_exitcode(status)
    errors = process.stderr.read().decode(errors="replace")
    process.stderr.close()
    if process.returncode != 0:
        sys.exit("%s failed in %s (%d): %s" % (command[0], cwd, process.returncode, errors))
    return wall, usage.ru_utime + usage.ru_stime, usage.ru_maxrss * 1024


def peak_rss(console, folder):
    """Largest resident set of setup-console in bytes, over three runs; None
    without GNU time."""
    if not os.path.exists("/usr/bin/time"):
        return None
    peak = 0
    for _ in range(3):
        if os.path.exists(os.path.join(folder, "out.tlk")):
            os.remove(os.path.join(folder, "out.tlk"))
        done = subprocess.run(["/usr/bin/time", "-f", "%M", console, "."], cwd=folder, stdout=subprocess.DEVNULL,
                              stderr=subprocess.PIPE, text=True, check=True)
        peak = max(peak, int(done.stderr.strip().splitlines()[-1]) * 1024)
    return peak


def check_output(folder):
    """The written table holds as many entries as the source."""
    with open(os.path.join(folder, "dialog.tlk"), "rb") as f:
        source_count = int.from_bytes(f.read(16)[12:16], "little")
    with open(os.path.join(folder, "out.tlk"), "rb") as f:
        out_count = int.from_bytes(f.read(16)[12:16], "little")
    if source_count != out_count:
        sys.exit("%s: out.tlk has %d entries, the source %d" % (folder, out_count, source_count))
    return source_count


def main():
    console, floor, runs, folders = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4:]
    print("%8s %8s %8s | %9s %9s %9s %6s %6s | %9s %9s %6s | %9s %6s | %8s %8s %6s" % (
        "entries", "patched", "table", "cp wall", "dd wall", "patch", "/cp", "/dd", "cp cpu", "patch", "/cp",
        "floor", "/cp", "peak", "limit", "us/ent"))
    for folder in folders:
        table = os.path.getsize(os.path.join(folder, "dialog.tlk"))
        with open(os.path.join(folder, "patch.txt"), "rb") as f:
            patched = f.read().count(b"\n>") + 1
        cp_wall, cp_cpu, dd_wall, patch_wall, patch_cpu, floor_cpu = [], [], [], [], [], []
        for _ in range(runs):
            for name in ("out.tlk", "copy.tlk", "dd.tlk", "floor.tlk"):
                if os.path.exists(os.path.join(folder, name)):
                    os.remove(os.path.join(folder, name))
            wall, cpu, _ = run(["cp", "dialog.tlk", "copy.tlk"], folder)
            cp_wall.append(wall)
            cp_cpu.append(cpu)
            wall, _, _ = run(["dd", "if=dialog.tlk", "of=dd.tlk", "bs=256K", "status=none"], folder)
            dd_wall.append(wall)
            wall, cpu, _ = run([console, "."], folder)
            patch_wall.append(wall)
            patch_cpu.append(cpu)
            _, cpu, _ = run([floor, "."], folder)
            floor_cpu.append(cpu)
        entries = check_output(folder)
        peak = peak_rss(console, folder)
        cw, dw, pw = statistics.median(cp_wall), statistics.median(dd_wall), statistics.median(patch_wall)
        cc, pc, fc = statistics.median(cp_cpu), statistics.median(patch_cpu), statistics.median(floor_cpu)
        limit = table + 32 * 2**20
        peak_text = "%6.1fMB" % (peak / 2**20) if peak is not None else "%8s" % "n/a"
        print("%8d %8d %6.1fMB | %7.1fms %7.1fms %7.1fms %5.2fx %5.2fx | %7.1fms %7.1fms %5.2fx | %7.1fms %5.2fx | %s %6.1fMB %6.3f" % (
            entries, patched, table / 2**20, cw * 1e3, dw * 1e3, pw * 1e3, pw / cw, pw / dw, cc * 1e3, pc * 1e3,
            pc / cc if cc > 0 else float("inf"), fc * 1e3, fc / cc if cc > 0 else float("inf"), peak_text,
            limit / 2**20, pw * 1e6 / entries))


if __name__ == "__main__":
    main()

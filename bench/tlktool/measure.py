#!/usr/bin/env python3
"""Times tlktool export and diff against cp of the same table, for the
benchmark folder given (dialog.tlk and edited.tlk in it).

usage: measure.py TLKTOOL RUNS FOLDER

Each run removes the previous outputs, then runs cp, export and diff one
after the other, so all meet the same machine load. Wall and CPU (user +
system) times are medians over the runs. Peak memory is the largest
resident set over three more runs of each, started by GNU time (a child of
this script would be charged the script's own memory).
"""
import os
import statistics
import subprocess
import sys
import time

COMMANDS = {
    "cp": ["cp", "dialog.tlk", "copy.tlk"],
    "export": ["{tool}", "export", "dialog.tlk", "-o", "export.txt"],
    "diff": ["{tool}", "diff", "dialog.tlk", "edited.tlk", "-o", "diff.txt"],
}
OUTPUTS = ("copy.tlk", "export.txt", "diff.txt")


def command(name, tool):
    return [tool if word == "{tool}" else word for word in COMMANDS[name]]


def run(argv, cwd):
    start = time.perf_counter()
    process = subprocess.Popen(argv, cwd=cwd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(process.pid, 0)
    wall = time.perf_counter() - start
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit("%s failed in %s" % (" ".join(argv), cwd))
    return wall, usage.ru_utime + usage.ru_stime


def peak_rss(argv, folder):
    peak = 0
    for _ in range(3):
        done = subprocess.run(["/usr/bin/time", "-f", "%M", *argv], cwd=folder, stdout=subprocess.DEVNULL,
                              stderr=subprocess.PIPE, text=True, check=True)
        peak = max(peak, int(done.stderr.strip().splitlines()[-1]) * 1024)
    return peak


def main():
    tool, runs, folder = os.path.abspath(sys.argv[1]), int(sys.argv[2]), sys.argv[3]
    walls = {name: [] for name in COMMANDS}
    cpus = {name: [] for name in COMMANDS}
    for _ in range(runs):
        for name in OUTPUTS:
            if os.path.exists(os.path.join(folder, name)):
                os.remove(os.path.join(folder, name))
        for name in COMMANDS:
            wall, cpu = run(command(name, tool), folder)
            walls[name].append(wall)
            cpus[name].append(cpu)
    table = os.path.getsize(os.path.join(folder, "dialog.tlk"))
    edited = os.path.getsize(os.path.join(folder, "edited.tlk"))
    limits = {"export": table + 32 * 2**20, "diff": table + edited + 32 * 2**20}
    cp_wall, cp_cpu = statistics.median(walls["cp"]), statistics.median(cpus["cp"])
    print("table %.1f MB, edited %.1f MB; cp %.1f ms wall, %.1f ms CPU" % (
        table / 2**20, edited / 2**20, cp_wall * 1e3, cp_cpu * 1e3))
    print("%-7s %9s %6s %9s %6s %9s %9s %8s" % ("", "wall", "/cp", "cpu", "/cp", "peak", "limit", "output"))
    for name in ("export", "diff"):
        wall, cpu = statistics.median(walls[name]), statistics.median(cpus[name])
        peak = peak_rss(command(name, tool), folder) if os.path.exists("/usr/bin/time") else None
        output = os.path.getsize(os.path.join(folder, name + ".txt"))
        print("%-7s %7.1fms %5.2fx %7.1fms %5.2fx %9s %7.1fMB %6.1fMB" % (
            name, wall * 1e3, wall / cp_wall, cpu * 1e3, cpu / cp_cpu if cp_cpu > 0 else float("inf"),
            "%.1fMB" % (peak / 2**20) if peak is not None else "n/a", limits[name] / 2**20, output / 2**20))


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Runs a command in a folder and prints its wall time and CPU time (user +
system) in seconds, to the microsecond: usage: time_run.py FOLDER COMMAND..."""
import os
import subprocess
import sys
import time

folder, command = sys.argv[1], sys.argv[2:]
start = time.perf_counter()
process = subprocess.Popen(command, cwd=folder, stdout=subprocess.DEVNULL)
_, status, usage = os.wait4(process.pid, 0)
wall = time.perf_counter() - start
if os.waitstatus_to_exitcode(status) != 0:
    sys.exit("%s failed in %s" % (command[0], folder))
print("%.6f %.6f" % (wall, usage.ru_utime + usage.ru_stime))

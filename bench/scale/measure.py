#!/usr/bin/env python3
"""Times setup-console on each kind of input at two sizes four times apart.

usage: measure.py SETUP_CONSOLE WORK_FOLDER RUNS TLK_GENERATOR

Each case writes an add-on folder (Rules.txt and whatever it reads) for a
size, runs the installer RUNS times and keeps the median CPU time (user and
system) of the installer: on a shared machine the wall time mostly measures
the wait for a processor. The ratio large/small is about 4 for a cost linear
in the input and about 16 for one that grows with its square.
"""
import os
import resource
import statistics
import subprocess
import sys

CONSOLE, WORK, RUNS, TLK_GENERATOR = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4]


def write(path, data):
    with open(path, "wb") as f:
        f.write(data.encode("cp1250") if isinstance(data, str) else data)


def rules(folder, body):
    write(os.path.join(folder, "Rules.txt"), "[Init]\r\n" + body)


def store_path(folder):
    return os.path.join(folder, "registry.reg")


# ---- the cases: each makes the folder for a size and returns a description

def foreach_list(folder, n):
    rules(folder, "FOREACH F IN " + " ".join("i%d" % i for i in range(n)) + " DO SET X ${F}\r\n")
    return "%d items" % n


def expansion(folder, n):
    rules(folder, "SET A ab\r\nSET X " + "${A}" * n + "\r\n")
    return "%d references" % n


def sections(folder, n):
    body = "".join("DOSECTION S%d\r\n" % i for i in range(n))
    body += "".join("[S%d]\r\nSET X %d\r\n" % (i, i) for i in range(n))
    rules(folder, body)
    return "%d sections" % n


def registry_values(folder, n):
    lines = ["REGEDIT4", "", "[HKEY_CURRENT_USER\\Software\\Game]"]
    lines += ['"Value%d"="%d"' % (i, i) for i in range(n)]
    write(store_path(folder), "\r\n".join(lines) + "\r\n")
    rules(folder, "REGSET X HKEY_CURRENT_USER\\Software\\Game\\value7\r\n"
                  "REGWRITE new HKEY_CURRENT_USER\\Software\\Game\\Added\r\n")
    return "%d values in one key" % n


def key_depth_writes(folder, n):
    path = "\\".join("key%d" % i for i in range(n))
    rules(folder, "".join("REGWRITE %d HKEY_CURRENT_USER\\%s\\v%d\r\n" % (i, path, i) for i in range(50)))
    return "50 writes %d keys deep" % n


def key_depth_store(folder, n):
    write(store_path(folder), "REGEDIT4\r\n[HKEY_CURRENT_USER\\" + "\\".join(["k"] * n) + "]\r\n")
    rules(folder, "REGSET X HKEY_CURRENT_USER\\k\\v\r\n")
    return "store with a key %d deep (refused)" % n


def generated_tlk(folder, entries, patched):
    subprocess.run([sys.executable, TLK_GENERATOR, folder, str(entries), str(patched)], check=True)


def patch_file(folder, n):
    generated_tlk(folder, 150000, n)
    return "patch of %d entries, 150,000-entry table" % n


def talk_table(folder, n):
    generated_tlk(folder, n, n // 7)
    return "%d-entry table, patch of %d" % (n, n // 7)


CASES = [
    ("Script line: FOREACH list", foreach_list, 250000, 0),
    ("Script line: expansion", expansion, 100000, 0),
    ("Script: section look-up", sections, 20000, 0),
    ("Registry store: values", registry_values, 20000, 0),
    ("Registry: key depth, writes", key_depth_writes, 128, 0),
    ("Registry: key depth, store file", key_depth_store, 100000, 1),
    ("PATCH2TLK: patch file", patch_file, 37500, 0),
    ("PATCH2TLK: talk table", talk_table, 37500, 0),
]


def cpu_of_children():
    usage = resource.getrusage(resource.RUSAGE_CHILDREN)
    return usage.ru_utime + usage.ru_stime


def run_once(folder):
    env = dict(os.environ, SETUP_REGISTRY_FILE=store_path(folder))
    before = cpu_of_children()
    done = subprocess.run([CONSOLE, folder], env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    return cpu_of_children() - before, done.returncode, done.stdout


def measure(name, make, size, expected_status):
    times = []
    what = ""
    for factor in (1, 4):
        folder = os.path.join(WORK, "%s-%d" % (make.__name__, factor))
        os.makedirs(folder, exist_ok=True)
        what = make(folder, size * factor)
        samples = []
        original_store = None
        if os.path.exists(store_path(folder)):
            with open(store_path(folder), "rb") as f:
                original_store = f.read()
        for _ in range(RUNS):
            # Every run starts from the same store.
            if original_store is not None:
                write(store_path(folder), original_store)
            elif os.path.exists(store_path(folder)):
                os.remove(store_path(folder))
            seconds, status, output = run_once(folder)
            if status != expected_status:
                sys.exit("%s: exit status %d\n%s" % (name, status, output.decode("utf-8", "replace")[-2000:]))
            samples.append(seconds)
        times.append(statistics.median(samples))
    print("| %s | %s | %.3f s | %.3f s | %.2f |" % (name, what, times[0], times[1], times[1] / times[0]))
    sys.stdout.flush()


print("| Input | Large size | CPU, size 1x | CPU, size 4x | Ratio |")
print("|---|---|---|---|---|")
only = os.environ.get("ONLY")
for name, make, size, status in CASES:
    if only and only not in make.__name__:
        continue
    measure(name, make, size, status)

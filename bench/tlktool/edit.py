#!/usr/bin/env python3
"""Makes the table an author would make by editing texts: a copy of a talk
table with the texts of every EVERY-th entry (and the first) replaced by new
dialogue-like texts, never empty, so that a patch can carry every change.

usage: edit.py SOURCE TARGET [EVERY] [SEED]
"""
import os
import random
import struct
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tlk"))
from generate import dialogue_text  # noqa: E402


def read_table(path):
    """(header fields, [(record fields, text)])"""
    with open(path, "rb") as f:
        data = f.read()
    signature, version, language, count, texts_at = struct.unpack_from("<4s4siii", data, 0)
    entries = []
    for n in range(count):
        record = struct.unpack_from("<I16siiiii", data, 20 + 40 * n)
        offset, size = record[4], record[5]
        entries.append((record, data[texts_at + offset:texts_at + offset + size] if size > 0 else b""))
    return (signature, version, language), entries


def write_table(path, header, entries):
    signature, version, language = header
    records, texts = bytearray(), bytearray()
    for record, text in entries:
        flags, sound, volume, pitch, _, _, length = record
        records += struct.pack("<I16siiiii", flags, sound, volume, pitch, len(texts), len(text), length)
        texts += text
    with open(path, "wb") as f:
        f.write(struct.pack("<4s4siii", signature, version, language, len(entries), 20 + 40 * len(entries)))
        f.write(records)
        f.write(texts)


def main():
    source, target = sys.argv[1], sys.argv[2]
    every = int(sys.argv[3]) if len(sys.argv) > 3 else 7
    rng = random.Random(int(sys.argv[4]) if len(sys.argv) > 4 else 2)
    header, entries = read_table(source)
    for n in range(0, len(entries), every):
        text = b""
        while not text:
            text = dialogue_text(rng).encode("latin-1")
        entries[n] = (entries[n][0], text + b" (edited)")
    write_table(target, header, entries)


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Writes a benchmark add-on folder: a TLK V3.0 talk table of dialogue-like
texts, a patch file replacing some of its entries, and a Rules.txt that runs
PATCH2TLK with _STRREF set and three AUTOREPLACE pairs.

usage: generate.py FOLDER ENTRIES PATCH_ENTRIES [SEED]
"""
import random
import struct
import sys

WORDS = (
    "the a you I to and of it is that in me my we what your not have this be for on with do "
    "will are can no but so all there they here know go him was if just at like about come "
    "gold sword shield magic spell temple guard city gate king queen lord lady captain enemy "
    "friend journey road river forest mountain tavern ale coin quest danger dragon orc goblin "
    "wizard priest thief ranger paladin druid bard monk elf dwarf halfling gnome human blade "
    "armour ring amulet scroll potion wand staff bow arrow helmet boots cloak gloves belt "
    "ancient cursed blessed hidden sacred dark bright cold warm silent broken lost found "
    "\xe8as \x9eena d\xedt\xec \xfakol p\xf8\xedb\xech m\xecsto hrad me\xe8 \x9at\xedt kouzlo "
).split()
PUNCTUATION = [".", ".", ".", "!", "?", ",", "..."]


def sentence(rng):
    words = [rng.choice(WORDS) for _ in range(rng.randint(3, 16))]
    words[0] = words[0].capitalize()
    return " ".join(words) + rng.choice(PUNCTUATION)


def dialogue_text(rng):
    """Lengths as in a game's talk table: many names and short replies, most
    lines a few sentences, some long descriptions with paragraphs."""
    kind = rng.random()
    if kind < 0.05:
        return ""
    if kind < 0.30:
        return " ".join(rng.choice(WORDS) for _ in range(rng.randint(1, 4))).capitalize()
    if kind < 0.93:
        text = " ".join(sentence(rng) for _ in range(rng.randint(1, 2)))
        if rng.random() < 0.2:
            text += " <CHARNAME>?"
        return text
    paragraphs = [" ".join(sentence(rng) for _ in range(rng.randint(2, 6))) for _ in range(rng.randint(2, 5))]
    return "\n\n".join(paragraphs)


def table_bytes(rng, count):
    records = bytearray()
    texts = bytearray()
    for n in range(count):
        text = dialogue_text(rng).encode("latin-1")
        flags = 1 if not text else (7 if rng.random() < 0.1 else 3)
        sound = ("SND%05d" % n).encode() if rng.random() < 0.3 else b""
        records += struct.pack("<I16siiiii", flags, sound, 0, 0, len(texts), len(text), 0)
        texts += text
    header = struct.pack("<4s4siii", b"TLK ", b"V3.0", 0, count, 20 + 40 * count)
    return header + records + texts


def patch_bytes(rng, count, patched):
    lines = []
    for number in sorted(rng.sample(range(count), patched)):
        lines.append(">%d" % number)
        lines.extend((dialogue_text(rng) or "<NO TEXT>").split("\n"))
        lines.append("")
    return ("\r\n".join(lines) + "\r\n").encode("latin-1")


RULES = """[Init]
SET _STRREF yes
SET _TLK_STYLE BG2
SET _TLK_PROGRESS_POINTS 100
SET AUTOREPLACE1 /gold/silver
SET AUTOREPLACE2 /<CHARNAME>/<PLAYER1>
SET AUTOREPLACE3 /\xe8as/doba
PATCH2TLK patch.txt dialog.tlk out.tlk
"""


def main():
    folder, entries, patched = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
    rng = random.Random(int(sys.argv[4]) if len(sys.argv) > 4 else 1)
    with open(folder + "/dialog.tlk", "wb") as f:
        f.write(table_bytes(rng, entries))
    with open(folder + "/patch.txt", "wb") as f:
        f.write(patch_bytes(rng, entries, patched))
    with open(folder + "/Rules.txt", "wb") as f:
        f.write(RULES.replace("\n", "\r\n").encode("latin-1"))


if __name__ == "__main__":
    main()

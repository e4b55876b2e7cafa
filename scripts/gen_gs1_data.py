"""What the generators read from data/gs1: the GS1 syntax dictionary, one
entry per AI with its components, and the code lists. Not a generator
itself; gen_ai_table.py, gen_gs1_check_table.py and gen_gs1_samples.py share it.

Every generator writes into the checkout by default, or under the folder
given with --into (the drift test compares such a copy with the checkout).
"""
import os
import re
import sys

from tsv_rows import read_tsv

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DATA = os.path.join(ROOT, "data", "gs1")
DICTIONARY = os.path.join(DATA, "syntax-dictionary.tsv")
CODE_LISTS = os.path.join(DATA, "code-lists.tsv")
LIBRARY_ROWS = os.path.join(DATA, "library-rows.tsv")

# "N6", "X..20", "[N..12]": optional bracket, character set, variable marker, length.
COMPONENT = re.compile(r"^(\[)?([NXYZ])(\.\.)?(\d+)(\])?$")


class Component:
    def __init__(self, token, ai):
        parts = token.split(",")
        match = COMPONENT.match(parts[0])
        if not match or bool(match.group(1)) != bool(match.group(5)):
            sys.exit(f"{ai}: unreadable component {token!r}")
        self.format = parts[0]
        self.optional = bool(match.group(1))
        self.charset = match.group(2)
        self.longest = int(match.group(4))
        self.shortest = 1 if match.group(3) else self.longest
        self.linters = parts[1:]


class Entry:
    """One AI of the dictionary (a range row gives one entry per AI)."""

    def __init__(self, ai, row):
        self.ai = ai
        self.first = row["ai_first"]
        self.last = row["ai_last"]
        self.predefined_length = row["predefined_length"] == "1"
        self.components = [Component(t, ai) for t in row["components"].split(" ")]
        self.req = row["req"]
        self.ex = row["ex"]
        self.title = row["title"]
        self.dl_attribute = row["dl_attribute"] == "1"
        # "dlpkey" or "dlpkey=22,10,21|235": a Digital Link primary key and
        # the sequences of key qualifiers that may follow it in the path.
        key = row["dlpkey"]
        self.dl_primary_key = key.startswith("dlpkey")
        self.dl_qualifiers = key.partition("=")[2]

    @property
    def format(self):
        return " ".join(c.format for c in self.components)

    @property
    def max_data_length(self):
        return sum(c.longest for c in self.components)

    @property
    def check_digit_component(self):
        """1-based component that ends in a mod-10 check digit; 0: none."""
        for i, c in enumerate(self.components):
            if "csum" in c.linters:
                return i + 1
        return 0


def dictionary_rows():
    rows = list(read_tsv(DICTIONARY))
    previous = ""
    for r in rows:
        first, last = r["ai_first"], r["ai_last"]
        if not re.fullmatch(r"\d{2,4}", first) or len(last) != len(first) or last < first:
            sys.exit(f"unreadable AI range {first}..{last}")
        if first <= previous:
            sys.exit(f"{first} is out of order")
        if r["predefined_length"] not in ("0", "1"):
            sys.exit(f"{first}: predefined_length is {r['predefined_length']!r}")
        previous = last
    return rows


def dictionary_entries():
    """Every AI of the dictionary, ranges spelt out, in ascending order."""
    entries = []
    for r in dictionary_rows():
        width = len(r["ai_first"])
        for n in range(int(r["ai_first"]), int(r["ai_last"]) + 1):
            entries.append(Entry(str(n).zfill(width), r))
    return entries


def code_lists():
    """{linter: sorted codes}."""
    lists = {}
    for r in read_tsv(CODE_LISTS):
        lists.setdefault(r["linter"], []).append(r["code"])
    return {linter: sorted(set(codes)) for linter, codes in lists.items()}


def output_root(argv, usage):
    """The checkout, or the folder after --into."""
    if len(argv) == 1:
        return ROOT
    if len(argv) == 3 and argv[1] == "--into":
        return argv[2]
    sys.exit(usage)


def write_generated(root, relative_path, text):
    path = os.path.join(root, relative_path)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="ascii", newline="\n") as out:
        out.write(text)


def c_string(text):
    """A C string literal of ASCII text."""
    if any(ord(c) > 127 for c in text):
        sys.exit(f"{text!r} is not ASCII")
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'

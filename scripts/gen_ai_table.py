#!/usr/bin/env python3
"""Builds the application identifier table of the GS1 path from the library's
own rows (data/gs1/library-rows.tsv) and the GS1 syntax dictionary
(data/gs1/syntax-dictionary.tsv), and the list of the dictionary's AIs that
the tests build element strings from.

usage: scripts/gen_ai_table.py [--into FOLDER]

Writes src/input/ai_table_rows.cpp and tests/input/gs1_identifier_list.cpp.
The library's rows stay as they are; every AI of the dictionary that none of
them matches (by equality, or a four-digit one by its first three digits
and 'x') is added: variable length unless GS1 predefines it, its longest
field the sum of its components. All rows go into one table in ascending
byte order, which the lookup scans from the top.
"""
import re
import sys

from gen_gs1_data import LIBRARY_ROWS, dictionary_entries, output_root, write_generated
from tsv_rows import read_tsv

TABLE_OUT = "src/input/ai_table_rows.cpp"
LIST_OUT = "tests/input/gs1_identifier_list.cpp"

# Mac OS Roman bytes of the only letters outside ASCII that the German texts use.
GERMAN_LETTERS = {"Ä": 0x80, "Ö": 0x85, "ä": 0x8A, "ö": 0x9A, "ü": 0x9F}
# The list's titles write units with superscripts; the table's texts are ASCII.
ASCII_UNITS = {"²": "2", "³": "3"}
# Identifiers that the list gives no title.
MISSING_TITLES = {
    "8110": "COUPON CODE (NORTH AMERICA)",
    "8112": "PAPERLESS COUPON CODE (NORTH AMERICA)",
}


def c_escape(text):
    return text.replace("\\", "\\\\").replace('"', '\\"')


def ascii_literal(text, what):
    if any(ord(c) > 127 for c in text):
        sys.exit(f"{what}: {text!r} is not ASCII")
    return '"' + c_escape(text) + '"'


def german_literal(text, what):
    # A hex escape swallows every hex digit after it, so each one closes its literal.
    out = '"'
    for c in text:
        if c in GERMAN_LETTERS:
            out += f'\\x{GERMAN_LETTERS[c]:02X}" "'
        elif ord(c) > 127:
            sys.exit(f"{what}: {c!r} in {text!r} has no place in the German texts")
        else:
            out += c_escape(c)
    out += '"'
    return out.replace(' ""', "")


def matches(row_ai, ai):
    return row_ai == ai or (len(ai) == 4 and row_ai == ai[:3] + "x")


def original_rows():
    rows = list(read_tsv(LIBRARY_ROWS))
    ais = [r["ai"] for r in rows]
    if len(rows) != 126 or ais != sorted(ais) or len(set(ais)) != len(ais):
        sys.exit("the library's rows are not 126 distinct identifiers in ascending order")
    for r in rows:
        if not re.fullmatch(r"\d{2,3}|\d{3}[\dx]", r["ai"]):
            sys.exit(f"unreadable identifier {r['ai']!r}")
    return rows


def listed_rows():
    """The dictionary's AIs in the columns the table and the tests use."""
    return [{"ai": e.ai, "fnc1_required": "0" if e.predefined_length else "1",
             "max_data_length": str(e.max_data_length), "format": e.format, "title": e.title}
            for e in dictionary_entries()]


def english_title(r):
    title = MISSING_TITLES.get(r["ai"], r["title"])
    for symbol, plain in ASCII_UNITS.items():
        title = title.replace(symbol, plain)
    if not title:
        sys.exit(f"{r['ai']}: no title")
    return title


class Texts:
    """The rows' texts in one block, each closed by a NUL and kept once: a row
    holds where its texts start, so the table has no pointers for the loader
    to relocate at every start."""

    def __init__(self):
        self.literals = []
        self.offsets = {}
        self.size = 0

    def offset(self, literal, text):
        if literal not in self.offsets:
            self.offsets[literal] = self.size
            self.literals.append(literal)
            self.size += len(text.encode("latin-1")) + 1
            if self.size > 0xFFFF:
                sys.exit("the table's texts outgrow a 16-bit offset")
        return self.offsets[literal]

    def source(self):
        # One literal a text: a hex escape cannot run into the next text's digits.
        return "".join(f"    {literal[:-1]}\\0\"\n" for literal in self.literals)


def table_row(texts, ai, label_de, label_en, name_de, name_en, variable, digits, max_length, note):
    at = [texts.offset(german_literal(label_de, ai), label_de), texts.offset(ascii_literal(label_en, ai), label_en),
          texts.offset(german_literal(name_de, ai), name_de), texts.offset(ascii_literal(name_en, ai), name_en)]
    return (f'    {{{ascii_literal(ai, ai)}, {at[0]}, {at[1]}, {at[2]}, {at[3]}, {variable}, {digits}, '
            f'{max_length}}},{note}\n')


def main():
    root = output_root(sys.argv, __doc__)
    own = original_rows()
    listed = listed_rows()

    texts = Texts()
    entries = [(r["ai"], table_row(texts, r["ai"], r["label_de"], r["label_en"], r["name_de"], r["name_en"],
                                   r["variable_length"], r["ai_digits"], r["max_data_length"], ""))
               for r in own]
    added = [r for r in listed if not any(matches(o["ai"], r["ai"]) for o in own)]
    for r in added:
        title = english_title(r)
        entries.append((r["ai"], table_row(texts, r["ai"], title, title, title, title, r["fnc1_required"],
                                           len(r["ai"]), r["max_data_length"], "  // from the GS1 list")))
    entries.sort(key=lambda e: e[0].encode("ascii"))

    table = ("// Generated by scripts/gen_ai_table.py from data/gs1/library-rows.tsv\n"
             "// and data/gs1/syntax-dictionary.tsv; do not edit by hand.\n"
             "// German texts are Mac OS Roman bytes.\n"
             '#include "input/ai_table.h"\n\n'
             "namespace kvra2 {\n\n"
             "const char kAiTexts[] =\n")
    table += texts.source()
    table += ("    ;\n\n"
              "const AiEntry kAiTable[] = {\n")
    table += "".join(text for _, text in entries)
    table += ("};\n\n"
              "const int kAiTableSize = static_cast<int>(sizeof kAiTable / sizeof kAiTable[0]);\n"
              "\n}  // namespace kvra2\n")
    write_generated(root, TABLE_OUT, table)

    identifiers = ("// Generated by scripts/gen_ai_table.py from data/gs1/syntax-dictionary.tsv;\n"
                   "// do not edit by hand.\n"
                   '#include "gs1_identifier_list.h"\n\n'
                   "const Gs1ListedIdentifier kGs1ListedIdentifiers[] = {\n")
    for r in listed:
        identifiers += (f'    {{"{r["ai"]}", {"true" if r["fnc1_required"] == "1" else "false"}, '
                        f'{r["max_data_length"]}, "{c_escape(r["format"])}"}},\n')
    identifiers += ("};\n\n"
                    "const int kGs1ListedIdentifierCount =\n"
                    "    static_cast<int>(sizeof kGs1ListedIdentifiers / sizeof kGs1ListedIdentifiers[0]);\n")
    write_generated(root, LIST_OUT, identifiers)
    print(f"{len(own)} own rows, {len(added)} added from the list, {len(entries)} in all", file=sys.stderr)


if __name__ == "__main__":
    main()

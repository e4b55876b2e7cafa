"""Rows of a tab-separated file with a header line, as dictionaries; blank
lines and lines starting with '#' are skipped."""
import sys


def read_tsv(path):
    with open(path, encoding="utf-8") as tsv:
        header = None
        for line in tsv:
            line = line.rstrip("\n")
            if not line or line.startswith("#"):
                continue
            fields = line.split("\t")
            if header is None:
                header = fields
                continue
            if len(fields) != len(header):
                sys.exit(f"{path}: {len(fields)} fields in {line!r}")
            yield dict(zip(header, fields))

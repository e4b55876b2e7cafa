#!/usr/bin/env python3
"""Renders one label per row of a CSV of serials with a thread pool.

    render_csv.py serials.csv --column serial --template '(01)09501101530003(21){}' --gs1 -o out/label.png

Row N (after the header) is written to out/label-NNNN.png, the names
kvra2 --batch gives line N. A LabelMaker makes and writes each label in
one C call without the GIL, so the threads render in parallel.
"""

import argparse
import csv
import os
import sys
from concurrent.futures import ThreadPoolExecutor

import kvra2


def numbered(path: str, number: int) -> str:
    """label.png, 7 -> label-0007.png, as kvra2 --batch numbers its files."""
    stem, extension = os.path.splitext(path)
    return f"{stem}-{number:04d}{extension}"


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("csv")
    parser.add_argument("--column", default="serial", help="the column of the serials (default serial)")
    parser.add_argument("--template", default="{}", help="the data text, {} standing for the serial")
    parser.add_argument("--gs1", action="store_true", help="the data is GS1 bracketed notation")
    parser.add_argument("-o", "--output", default="label.png", help="numbered like kvra2 --batch")
    parser.add_argument("-j", "--jobs", type=int, default=os.cpu_count())
    args = parser.parse_args()

    with open(args.csv, newline="", encoding="utf-8") as rows:
        serials = [row[args.column] for row in csv.DictReader(rows)]
    labels = kvra2.LabelMaker(gs1=args.gs1)  # what every row shares: any of kvra2.Label's keywords

    def render(number_and_serial):
        number, serial = number_and_serial
        try:
            labels.save(args.template.format(serial), numbered(args.output, number))
            return None
        except kvra2.Error as error:
            return f"row {number}: {error}"

    with ThreadPoolExecutor(max_workers=args.jobs) as pool:
        failures = [f for f in pool.map(render, enumerate(serials, start=1)) if f]
    for failure in failures:
        print(f"render_csv: {failure}", file=sys.stderr)
    print(f"render_csv: {len(serials) - len(failures)} of {len(serials)} labels written", file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

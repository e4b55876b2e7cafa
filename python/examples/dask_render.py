#!/usr/bin/env python3
"""Renders a large CSV of serials on Dask's distributed scheduler.

    dask_render.py serials.csv --column serial --template '(01)09501101530003(21){}' --gs1 \\
        -o out/label.png --workers 2

The CSV is read in blocks of lines (dask.bag.read_text); each worker
renders its blocks through kvra2 and writes the files itself, so only the
failures travel back. Row N (after the header) becomes out/label-NNNN.png,
the file kvra2 --batch writes for line N. Without --scheduler a
LocalCluster of --workers processes is started; with it, the example joins
that cluster (its workers must see the same output folder). The rows may
not hold quoted line breaks: blocks are cut at lines.
"""

import argparse
import csv
import os
import sys

import dask
import dask.bag
from dask.distributed import Client, LocalCluster


def numbered(path, number):
    """label.png, 7 -> label-0007.png, as kvra2 --batch numbers its files."""
    stem, extension = os.path.splitext(path)
    return f"{stem}-{number:04d}{extension}"


def render_block(lines, first_line, column, template, options, output):
    """Renders one block of CSV lines, line first_line (0: the header) first; returns the failures."""
    import kvra2  # on the worker

    maker = kvra2.LabelMaker(**options)  # options checked once per block
    failures = []
    for offset, row in enumerate(csv.reader(line.rstrip("\r\n") for line in lines)):
        number = first_line + offset  # the header is line 0, so data row N is number N
        if number == 0:
            continue
        try:
            maker.save(template.format(row[column]), numbered(output, number))
        except (kvra2.Error, IndexError) as error:
            failures.append(f"row {number}: {error}")
    return failures


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("csv")
    parser.add_argument("--column", default="serial")
    parser.add_argument("--template", default="{}", help="the data text, {} standing for the serial")
    parser.add_argument("--gs1", action="store_true")
    parser.add_argument("-o", "--output", default="label.png")
    parser.add_argument("--workers", type=int, default=2, help="worker processes of the local cluster")
    parser.add_argument("--threads", type=int, default=1, help="threads of each worker")
    parser.add_argument("--blocksize", default="1MiB", help="bytes of CSV a task renders")
    parser.add_argument("--scheduler", help="the address of a running cluster's scheduler")
    args = parser.parse_args()

    with open(args.csv, newline="", encoding="utf-8") as head:
        column = next(csv.reader(head)).index(args.column)
    output = os.path.abspath(args.output)
    options = {"gs1": args.gs1}  # any of kvra2.LabelMaker's keywords

    if args.scheduler:
        cluster = None
        client = Client(args.scheduler)
    else:
        cluster = LocalCluster(n_workers=args.workers, threads_per_worker=args.threads, processes=True,
                               dashboard_address=None)
        client = Client(cluster)
    try:
        blocks = dask.bag.read_text(args.csv, blocksize=args.blocksize, encoding="utf-8")
        counts = blocks.map_partitions(lambda lines: [sum(1 for _ in lines)]).compute()
        firsts = [sum(counts[:i]) for i in range(len(counts))]
        tasks = [
            dask.delayed(render_block)(block, first, column, args.template, options, output)
            for block, first in zip(blocks.to_delayed(), firsts)
        ]
        failures = [f for block in dask.compute(*tasks) for f in block]
    finally:
        client.close()
        if cluster is not None:
            cluster.close()
    rows = sum(counts) - 1
    for failure in failures:
        print(f"dask_render: {failure}", file=sys.stderr)
    print(f"dask_render: {rows - len(failures)} of {rows} labels written", file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

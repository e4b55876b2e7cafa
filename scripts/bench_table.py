#!/usr/bin/env python3
"""Runs the benchmarks with repetitions and prints a Markdown table of the
medians: time per call (the median ratio times the median limit), the limit
measured beside it (a malloc and memset of
the bytes the call produces, or the peer the benchmark names in its label:
zint, libzint, libpng, the warm label), their ratio and the goal where there
is one. A row that compares bytes (its counter limit_bytes) shows bytes in
both columns, its time in the notes. Exits with 1 when a median misses its
goal.
Usage: scripts/bench_table.py [--goals] [--repetitions N] [BENCH_BINARY [FILTER]],
FILTER a regular expression of the benchmarks to run (all by default);
--goals runs only the benchmarks that hold a goal of the speed work (each
beside its peer) and checks every one of them, 3 repetitions unless told."""
import argparse
import json
import subprocess
import sys

# The goal rows, each beside its peer in the same run: PNG to memory and
# pixels through the C API against libzint, the tool's one label, first
# label and batches against zint (the first label against the warm one),
# the PNG's bytes against libpng's defaults, and KVRA2createCode against a
# memset of its bitmap.
GOAL_ROWS = "|".join([
    "CApi/PngToMemoryVsZint/.*/kept:1",
    "CApi/PixelsVsZintBuffer",
    "Tool/OneLabelPng300DpiVsZint",
    "Tool/Batch10000Png300DpiVsZint",
    "Png/BytesWithTextVsLibpng",
    "renderSymbol/text300dpi",
])

parser = argparse.ArgumentParser()
parser.add_argument("--goals", action="store_true")
parser.add_argument("--repetitions", type=int)
parser.add_argument("binary", nargs="?", default="build/bench/kvra2_bench")
parser.add_argument("filter", nargs="?")
arguments = parser.parse_args()
benchmarks = arguments.filter or (GOAL_ROWS if arguments.goals else ".")
repetitions = arguments.repetitions or (3 if arguments.goals else 7)
run = subprocess.run(
    [arguments.binary, "--benchmark_format=json", f"--benchmark_repetitions={repetitions}",
     "--benchmark_report_aggregates_only=true", "--benchmark_min_time=0.2",
     f"--benchmark_filter={benchmarks}"],
    check=True, capture_output=True, text=True)
results = json.loads(run.stdout)["benchmarks"]


def microseconds(nanoseconds):
    if nanoseconds >= 1e6:
        return f"{nanoseconds / 1e6:.2f} ms"
    return f"{nanoseconds / 1000:.2f} µs" if nanoseconds >= 1000 else f"{nanoseconds:.0f} ns"


print("| benchmark | time | limit | limit is | × limit | goal | notes |")
print("|---|---:|---:|---|---:|---:|---|")
failed = False
for result in results:
    # The median of the repetitions; a single run's own figures.
    if result.get("aggregate_name", "median" if repetitions == 1 else "") != "median":
        continue
    goal = result.get("goal_x", 0)
    ratio = result["x_limit"]
    verdict = ""
    if goal:
        verdict = f"≤ {goal:g}×" + (" ✓" if ratio <= goal else " ✗")
        failed = failed or ratio > goal
    against = result.get("label") or "memset"
    name = result["run_name"].removesuffix("/manual_time")  # timed by the benchmark itself
    # The call's own time, from its ratio: a benchmark's real time may hold
    # its peer's runs too (the tool's rows time every program of a turn).
    ours = microseconds(ratio * result["limit_ns"])
    limit = microseconds(result["limit_ns"])
    notes = ""
    if "limit_bytes" in result:
        notes = f"time {microseconds(result['png_us'] * 1000)} vs {limit}"
        ours, limit = f"{result['png_bytes']:.0f} B", f"{result['limit_bytes']:.0f} B"
    elif "x_bytes" in result:
        notes = f"{result['png_bytes']:.0f} B, {result['x_bytes']:.3f}× the limit's bytes"
    elif "x_zint" in result:
        notes = f"{result['x_zint']:.2f}× zint"
    print(f"| {name} | {ours} | {limit} | {against} | {ratio:.2f} | {verdict} | {notes} |")
sys.exit(1 if failed else 0)

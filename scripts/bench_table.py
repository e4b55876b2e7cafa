#!/usr/bin/env python3
"""Runs the benchmarks with repetitions and prints a Markdown table of the
medians: time per call, the limit measured beside it (a malloc and memset of
the bytes the call produces, or zint's call for the same symbol where the
benchmark says so in its label), their ratio and the goal where there is
one. Exits with 1 when a median misses its goal.
Usage: scripts/bench_table.py [BENCH_BINARY [FILTER]], FILTER a regular
expression of the benchmarks to run (all by default)."""
import json
import subprocess
import sys

binary = sys.argv[1] if len(sys.argv) > 1 else "build/bench/kvra2_bench"
benchmarks = sys.argv[2] if len(sys.argv) > 2 else "."
run = subprocess.run(
    [binary, "--benchmark_format=json", "--benchmark_repetitions=7",
     "--benchmark_report_aggregates_only=true", "--benchmark_min_time=0.2",
     f"--benchmark_filter={benchmarks}"],
    check=True, capture_output=True, text=True)
results = json.loads(run.stdout)["benchmarks"]


def microseconds(nanoseconds):
    return f"{nanoseconds / 1000:.2f} µs" if nanoseconds >= 1000 else f"{nanoseconds:.0f} ns"


print("| benchmark | time | limit | limit is | × limit | goal |")
print("|---|---:|---:|---|---:|---:|")
failed = False
for result in results:
    if result.get("aggregate_name") != "median":
        continue
    goal = result.get("goal_x", 0)
    ratio = result["x_limit"]
    verdict = ""
    if goal:
        verdict = f"≤ {goal:g}×" + (" ✓" if ratio <= goal else " ✗")
        failed = failed or ratio > goal
    against = result.get("label") or "memset"
    name = result["run_name"].removesuffix("/manual_time")  # timed by the benchmark itself
    print(f"| {name} | {microseconds(result['real_time'])} | "
          f"{microseconds(result['limit_ns'])} | {against} | {ratio:.2f} | {verdict} |")
sys.exit(1 if failed else 0)

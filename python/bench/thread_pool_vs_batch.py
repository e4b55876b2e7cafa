#!/usr/bin/env python3
"""Times N labels from a Python thread pool against kvra2 --batch for the same labels.

    KVRA2_TOOL=build/tools/kvra2 python3 python/bench/thread_pool_vs_batch.py [--labels 10000] [--format png]

Both write the same numbered files (label-0001.png, ...) into fresh folders
of a temporary directory, with one worker per core (--jobs); the runs alternate
and the best of --runs is reported for each, and their ratio (the goal: at most
1.5). The load average is printed too: on a busy machine neither scales.
"""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent))
import kvra2  # noqa: E402

_CHUNK = 16


def numbered(path: str, number: int) -> str:
    stem, extension = os.path.splitext(path)
    return f"{stem}-{number:04d}{extension}"


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--labels", type=int, default=10_000)
    parser.add_argument("--format", default="png")
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--jobs", type=int, default=os.cpu_count())
    parser.add_argument("--tool", default=os.environ.get("KVRA2_TOOL", "build/tools/kvra2"))
    args = parser.parse_args()

    lines = [f"(01)09501101530003(21){serial:08d}" for serial in range(args.labels)]
    with tempfile.TemporaryDirectory() as scratch:
        batch = Path(scratch, "batch.txt")
        batch.write_text("\n".join(lines) + "\n")

        def fresh(name: str) -> str:
            folder = Path(scratch, name)
            shutil.rmtree(folder, ignore_errors=True)
            folder.mkdir()
            return str(folder / f"label.{args.format}")

        def tool_run() -> float:
            output = fresh("tool")
            start = time.perf_counter()
            subprocess.run(
                [args.tool, "--gs1", "--batch", str(batch), "-j", str(args.jobs), "-o", output],
                check=True,
                stderr=subprocess.DEVNULL,
            )
            return time.perf_counter() - start

        def python_run() -> float:
            output = fresh("python")
            start = time.perf_counter()

            def render(first):
                for number in range(first, min(first + _CHUNK, len(lines) + 1)):
                    kvra2.Label(lines[number - 1], gs1=True).save(numbered(output, number))

            # Tasks of a few labels each: a task per label would time the pool's own queue.
            with ThreadPoolExecutor(max_workers=args.jobs) as pool:
                for _ in pool.map(render, range(1, len(lines) + 1, _CHUNK)):
                    pass
            return time.perf_counter() - start

        # Interleaved, so that a busy spell of the machine hits both alike.
        tool_times, python_times = [], []
        for _ in range(args.runs):
            tool_times.append(tool_run())
            python_times.append(python_run())
        tool_best, python_best = min(tool_times), min(python_times)
        same = all(
            Path(scratch, "tool", name).read_bytes() == Path(scratch, "python", name).read_bytes()
            for name in os.listdir(Path(scratch, "tool"))
        )
    print(f"{args.labels} {args.format} labels, {args.jobs} workers, best of {args.runs}; load {os.getloadavg()[0]:.1f}")
    print(f"kvra2 --batch:      {tool_best:7.3f} s")
    print(f"Python thread pool: {python_best:7.3f} s")
    print(f"ratio:              {python_best / tool_best:7.2f} (goal <= 1.5); files equal: {same}")
    return 0 if same else 1


if __name__ == "__main__":
    sys.exit(main())

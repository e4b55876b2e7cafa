#!/usr/bin/env python3
"""Times N labels from a Python thread pool against kvra2 --batch for the same labels.

    KVRA2_TOOL=build/tools/kvra2 python3 python/bench/thread_pool_vs_batch.py [--labels 10000] [--threads 1,2,4,8,15]

For each number of threads, kvra2 --batch -j THREADS and a pool of as many
Python threads write the same numbered files (label-0001.png, ...) into
fresh folders of a temporary directory, in two ways: LabelMaker.save (one C
call a label) and Label(...).save (two). The runs alternate, so that a busy
spell of the machine hits all alike, and the best of --runs is reported for
each, with its ratio to the tool's (the goal: at most 1.5) and its speed-up
over one thread. The load average is printed too: on a busy machine
nothing scales. Every Python file is compared with the tool's.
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
from typing import Callable, Dict, List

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
    parser.add_argument("--threads", default=f"1,2,4,8,{os.cpu_count()}", help="comma-separated counts")
    parser.add_argument("--switch-interval", type=float, help="sys.setswitchinterval for the run, in seconds")
    parser.add_argument("--tool", default=os.environ.get("KVRA2_TOOL", "build/tools/kvra2"))
    args = parser.parse_args()
    thread_counts = [int(count) for count in args.threads.split(",")]
    if args.switch_interval is not None:
        sys.setswitchinterval(args.switch_interval)  # this process's own choice, for measuring

    lines = [f"(01)09501101530003(21){serial:08d}" for serial in range(args.labels)]
    maker = kvra2.LabelMaker(gs1=True)
    same = True
    with tempfile.TemporaryDirectory() as scratch:
        batch = Path(scratch, "batch.txt")
        batch.write_text("\n".join(lines) + "\n")

        def fresh(name: str) -> str:
            folder = Path(scratch, name)
            shutil.rmtree(folder, ignore_errors=True)
            folder.mkdir()
            return str(folder / f"label.{args.format}")

        def tool_run(threads: int) -> float:
            output = fresh("tool")
            start = time.perf_counter()
            subprocess.run(
                [args.tool, "--gs1", "--batch", str(batch), "-j", str(threads), "-o", output],
                check=True,
                stderr=subprocess.DEVNULL,
            )
            return time.perf_counter() - start

        def pool_run(name: str, save: Callable[[str, str], None], threads: int) -> float:
            output = fresh(name)
            start = time.perf_counter()

            def render(first: int) -> None:
                for number in range(first, min(first + _CHUNK, len(lines) + 1)):
                    save(lines[number - 1], numbered(output, number))

            # Tasks of a few labels each: a task per label would time the pool's own queue.
            with ThreadPoolExecutor(max_workers=threads) as pool:
                for _ in pool.map(render, range(1, len(lines) + 1, _CHUNK)):
                    pass
            return time.perf_counter() - start

        ways: Dict[str, Callable[[int], float]] = {
            "tool": tool_run,
            "maker": lambda threads: pool_run("maker", maker.save, threads),
            "label": lambda threads: pool_run("label", lambda data, path: kvra2.Label(data, gs1=True).save(path),
                                             threads),
        }
        best: Dict[str, Dict[int, float]] = {way: {} for way in ways}
        for threads in thread_counts:
            times: Dict[str, List[float]] = {way: [] for way in ways}
            for _ in range(args.runs):
                for way, run in ways.items():
                    times[way].append(run(threads))
            for way in ways:
                best[way][threads] = min(times[way])
            for way in ("maker", "label"):
                same = same and all(
                    Path(scratch, "tool", name).read_bytes() == Path(scratch, way, name).read_bytes()
                    for name in os.listdir(Path(scratch, "tool"))
                )

    first = thread_counts[0]
    print(f"{args.labels} {args.format} labels, best of {args.runs}; load {os.getloadavg()[0]:.1f}; "
          f"switch interval {sys.getswitchinterval() * 1000:g} ms")
    print("threads   kvra2 --batch       LabelMaker.save            Label().save")
    for threads in thread_counts:
        tool, made, label = best["tool"][threads], best["maker"][threads], best["label"][threads]
        print(f"{threads:7d}  {tool:7.3f} s x{best['tool'][first] / tool:4.1f}"
              f"   {made:7.3f} s x{best['maker'][first] / made:4.1f} ratio {made / tool:4.2f}"
              f"   {label:7.3f} s x{best['label'][first] / label:4.1f} ratio {label / tool:4.2f}")
    print(f"(xN: speed-up over {first} thread(s); ratio: to the tool, goal <= 1.5); files equal: {same}")
    return 0 if same else 1


if __name__ == "__main__":
    sys.exit(main())

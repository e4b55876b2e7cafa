#!/usr/bin/env python3
"""Runs every generator of tables into a temporary folder and fails when a
file it makes differs from the one committed in the checkout, or when the
checkout lacks it: the generated sources must be what data/gs1 gives.

usage: check_generated_files.py [REPOSITORY]
"""
import filecmp
import os
import subprocess
import sys
import tempfile

GENERATORS = ["gen_ai_table.py", "gen_gs1_check_table.py", "gen_gs1_samples.py"]


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.dirname(os.path.dirname(
        os.path.abspath(__file__))))
    failures = []
    with tempfile.TemporaryDirectory() as scratch:
        for generator in GENERATORS:
            script = os.path.join(root, "scripts", generator)
            if not os.path.exists(script):
                continue
            subprocess.run([sys.executable, script, "--into", scratch], check=True,
                           stderr=subprocess.DEVNULL)
        for folder, _, files in os.walk(scratch):
            for name in files:
                made = os.path.join(folder, name)
                relative = os.path.relpath(made, scratch)
                committed = os.path.join(root, relative)
                if not os.path.exists(committed):
                    failures.append(f"{relative}: generated, but missing from the checkout")
                elif not filecmp.cmp(made, committed, shallow=False):
                    failures.append(f"{relative}: differs from what the generator makes now")
        if not failures and not os.listdir(scratch):
            failures.append("no generator wrote anything")
    for failure in failures:
        print(failure, file=sys.stderr)
    if failures:
        print("run the generators in scripts/ (no arguments) and commit their output", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())

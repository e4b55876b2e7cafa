"""The README's Python section, its shell lines pasted one by one into a fresh shell.

The shell has a python3 first on PATH that is not Debian's, as pyenv's is
(here one that refuses to run), so a step that leans on whichever python3,
pip or an activated venv comes first fails; the lines run in a clone's root
with HOME a scratch folder, as a newcomer's would.
"""

import re
import shutil
import subprocess
from pathlib import Path

import numpy
from PIL import Image

from conftest import PACKAGE_ROOT, example_environment
from decoders import zxing_texts
from test_examples import readme_python_section

NOT_DEBIANS = """#!/bin/sh
echo "$0: not Debian's Python (as pyenv's): name /usr/bin/python3 or the venv's python" >&2
exit 1
"""


def shell_lines(section: str) -> list:
    """Every line of the section's sh blocks, in order."""
    blocks = re.findall(r"```sh\n(.*?)```", section, re.S)
    return [line for block in blocks for line in block.splitlines() if line.strip()]


def clone_with_library(root: Path) -> Path:
    """python/ and the library built beside it, as in a clone after ./run."""
    import kvra2

    clone = root / "clone"
    shutil.copytree(PACKAGE_ROOT, clone / "python", ignore=shutil.ignore_patterns("build", "*.egg-info", "__pycache__"))
    (clone / "build").symlink_to(Path(kvra2._library.lib.path).resolve().parent.parent)  # build/src/libkvra2...
    return clone


def fresh_shell_environment(root: Path) -> dict:
    """A login's environment: HOME of its own, an interpreter not Debian's first on PATH."""
    shims = root / "pyenv-shims"
    shims.mkdir()
    for name in ["python3", "python", "pip", "pip3"]:
        shim = shims / name
        shim.write_text(NOT_DEBIANS)
        shim.chmod(0o755)
    environment = example_environment()
    for variable in ["PYTHONPATH", "KVRA2_LIBRARY", "VIRTUAL_ENV", "PYTHONHOME"]:
        environment.pop(variable, None)  # the installed copy finds the clone's library
    environment["HOME"] = str(root / "home")
    environment["PATH"] = f"{shims}:/usr/bin:/bin"
    (root / "home").mkdir()
    return environment


def test_the_readme_python_section_runs_line_by_line(tmp_path):
    section = readme_python_section()
    lines = shell_lines(section)
    assert any(line.startswith("/usr/bin/python3 -m venv") for line in lines), lines
    clone = clone_with_library(tmp_path)
    (python_example,) = re.findall(r"```python\n(.*?)```", section, re.S)
    (clone / "label.py").write_text(python_example)  # "Saved as label.py"

    # An interactive shell reads and runs one line at a time, as pasted;
    # -e stops at the first line that fails, so its error is the last said.
    done = subprocess.run(
        ["bash", "--norc", "--noprofile", "-e", "-x"], input="\n".join(lines) + "\n", cwd=clone,
        env=fresh_shell_environment(tmp_path), capture_output=True, text=True, timeout=600, check=False,
    )
    assert done.returncode == 0, done.stdout + done.stderr
    assert "id,serial\n1,00000001\n" in done.stdout, done.stdout  # the CSV's header shown
    assert "label-0001.png label-0002.png label-0003.png" in " ".join(done.stdout.split()), done.stdout

    with Image.open(clone / "label.png") as image:
        assert zxing_texts(numpy.asarray(image.convert("L"))) == ["0109501101530003" + "17270101" + "10AB-123"]
    for number, serial in enumerate(["00000001", "00000002", "00000003"], start=1):
        with Image.open(clone / "out" / f"label-{number:04d}.png") as image:
            assert zxing_texts(numpy.asarray(image.convert("L"))) == ["0109501101530003" + "21" + serial]

"""The examples and the README's section run, and write what kvra2 --batch writes."""

import csv
import re
import shutil
import subprocess
import sys
from pathlib import Path

import numpy
import pytest
from PIL import Image

from conftest import PACKAGE_ROOT, REPOSITORY, example_environment, run_tool
from decoders import zxing_texts

TEMPLATE = "(01)09501101530003(21){}"
# Row 7 breaks GS1's character set: every runner reports it and goes on.
SERIALS = [f"{n:08d}" for n in range(1, 7)] + ["BAD SERIAL"] + [f"{n:08d}" for n in range(8, 41)]


@pytest.fixture
def serials(tmp_path):
    path = tmp_path / "serials.csv"
    with path.open("w", newline="") as out:
        writer = csv.writer(out)
        writer.writerow(["id", "serial"])
        writer.writerows([i, s] for i, s in enumerate(SERIALS))
    return path


@pytest.fixture
def batch_files(tool, tmp_path):
    """What kvra2 --batch writes for the same data texts."""
    lines = tmp_path / "batch.txt"
    lines.write_text("".join(TEMPLATE.format(s) + "\n" for s in SERIALS))
    folder = tmp_path / "tool"
    folder.mkdir()
    done = run_tool(tool, "--gs1", "--batch", str(lines), "-o", str(folder / "label.png"))
    assert done.returncode == 1 and "line 7" in done.stderr, done.stderr
    return files_of(folder)


def files_of(folder: Path) -> dict:
    return {path.name: path.read_bytes() for path in sorted(folder.iterdir())}


def run_example(name, *arguments, cwd):
    return subprocess.run(
        [sys.executable, str(PACKAGE_ROOT / "examples" / name), *arguments],
        cwd=cwd, env=example_environment(), capture_output=True, text=True, timeout=300, check=False,
    )


EXAMPLES = [
    ("render_csv.py", ["--jobs", "4"]),
    # Blocks of a few rows, so that both workers render some and the numbering crosses blocks.
    ("dask_render.py", ["--workers", "2", "--blocksize", "300B"]),
]


@pytest.mark.parametrize("example, arguments", EXAMPLES)
def test_an_example_writes_the_batch_files(tmp_path, serials, batch_files, example, arguments):
    folder = tmp_path / "example"
    folder.mkdir()
    done = run_example(example, str(serials), "--template", TEMPLATE, "--gs1", "-o", str(folder / "label.png"),
                       *arguments, cwd=tmp_path)
    assert done.returncode == 1, done.stderr
    assert "row 7:" in done.stderr and f"{len(SERIALS) - 1} of {len(SERIALS)} labels written" in done.stderr
    written = files_of(folder)
    assert "label-0007.png" not in written and len(written) == len(SERIALS) - 1
    assert written == batch_files


def readme_python_section() -> str:
    text = (REPOSITORY / "README.md").read_text()
    section = re.search(r"^## Python\n(.*?)(?=^## )", text, re.S | re.M)
    assert section, "README.md has no Python section"
    return section.group(1)


def test_the_readme_example_runs(tmp_path):
    (code,) = re.findall(r"```python\n(.*?)```", readme_python_section(), re.S)
    done = subprocess.run([sys.executable, "-c", code], cwd=tmp_path, env=example_environment(),
                          capture_output=True, text=True, timeout=60, check=False)
    assert done.returncode == 0, done.stderr
    with Image.open(tmp_path / "label.png") as image:
        assert zxing_texts(numpy.asarray(image.convert("L"))) == ["0109501101530003" + "17270101" + "10AB-123"]


def test_pip_installs_the_package_offline(tmp_path):
    """pip install --no-build-isolation into a venv from a clone, then the README's line."""
    import kvra2

    clone = tmp_path / "clone"  # python/ and the library built beside it, as in a clone
    source = clone / "python"
    shutil.copytree(PACKAGE_ROOT, source, ignore=shutil.ignore_patterns("build", "*.egg-info", "__pycache__"))
    (clone / "build").symlink_to(Path(kvra2._library.lib.path).resolve().parent.parent)  # build/src/libkvra2...
    built = clone / "build" / "src" / "libkvra2.so.1"
    venv = tmp_path / "venv"
    subprocess.run([sys.executable, "-m", "venv", "--system-site-packages", "--without-pip", str(venv)], check=True)
    python = str(venv / "bin" / "python")
    environment = example_environment()
    del environment["PYTHONPATH"]  # the installed copy, not the tree's
    del environment["KVRA2_LIBRARY"]  # found as pip saw it in the clone
    done = subprocess.run(
        [python, "-m", "pip", "install", "--no-build-isolation", "--no-index", "--no-deps", str(source)],
        env=environment, capture_output=True, text=True, timeout=300, check=False,
    )
    assert done.returncode == 0, done.stdout + done.stderr
    line = "import kvra2; open('l.png','wb').write(kvra2.Label('(00)106141411234567897', gs1=True).png())"
    done = subprocess.run([python, "-c", line], cwd=tmp_path, env=environment, capture_output=True, text=True,
                          check=False)
    assert done.returncode == 0, done.stderr
    where, library = subprocess.run(
        [python, "-c", "import kvra2; print(kvra2.__file__); print(kvra2._library.lib.path)"],
        cwd=tmp_path, env=environment, capture_output=True, text=True, check=True,
    ).stdout.split()
    assert where.startswith(str(venv)) and library == str(built)
    for stored in ["py.typed", "__init__.py"]:
        assert (Path(where).parent / stored).is_file()
    with Image.open(tmp_path / "l.png") as image:
        assert zxing_texts(numpy.asarray(image.convert("L"))) == ["00106141411234567897"]

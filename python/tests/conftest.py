"""Shared fixtures: the kvra2 tool of the same build, and the decoders."""

import os
import re
import subprocess
import sys
from pathlib import Path

import pytest

PACKAGE_ROOT = Path(__file__).resolve().parent.parent
REPOSITORY = PACKAGE_ROOT.parent
if "kvra2" not in sys.modules:
    sys.path.insert(0, str(PACKAGE_ROOT))  # the package as it is in the tree

import kvra2  # noqa: E402


@pytest.fixture(scope="session")
def tool() -> str:
    """The kvra2 tool built with the library the package loaded."""
    path = os.environ.get("KVRA2_TOOL") or str(REPOSITORY / "build" / "tools" / "kvra2")
    if not os.access(path, os.X_OK):
        pytest.fail(f"no kvra2 tool at {path}: build the project, or set KVRA2_TOOL")
    return path


def comparable(content: bytes) -> bytes:
    """A file without the time of writing that PDF and PostScript pages carry (to the second)."""
    content = re.sub(rb"/CreationDate \(D:\d{14}Z\)", b"/CreationDate (D:0Z)", content)
    return re.sub(rb"%%CreationDate: [^\n]*", b"%%CreationDate: 0", content)


def run_tool(tool: str, *arguments: str, cwd=None) -> subprocess.CompletedProcess:
    return subprocess.run([tool, *arguments], cwd=cwd, capture_output=True, text=True, check=False)


def example_environment() -> dict:
    """The environment a child Python needs to import this package."""
    environment = dict(os.environ)
    environment["KVRA2_LIBRARY"] = os.path.abspath(kvra2._library.lib.path)  # the library under test
    environment["PYTHONPATH"] = os.pathsep.join(
        [str(PACKAGE_ROOT)] + ([environment["PYTHONPATH"]] if environment.get("PYTHONPATH") else [])
    )
    return environment

"""Installs kvra2 remembering the libkvra2 of the build tree it came from.

An installed package cannot find the tree's build/src/ by its own place, so
build_py writes that library's path (when the tree has one) into
kvra2/_built_with.py: the last place the package looks, after
KVRA2_LIBRARY and the installed library.
"""

from pathlib import Path

from setuptools import setup
from setuptools.command.build_py import build_py


class BuildPyRememberingTheLibrary(build_py):
    def run(self) -> None:
        super().run()
        library = Path(__file__).resolve().parent.parent / "build" / "src" / "libkvra2.so.1"
        remembered = str(library) if library.is_file() else None
        target = Path(self.build_lib) / "kvra2" / "_built_with.py"
        target.write_text(f'"""Written by setup.py: the build tree\'s library, if any."""\n\nLIBRARY = {remembered!r}\n')


setup(cmdclass={"build_py": BuildPyRememberingTheLibrary})

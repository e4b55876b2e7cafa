"""Fails when a function that include/kvra2/*.h declares is missing from
docs/c-api.md, the reference that promises to name every call.

Run as: python3 check_c_api_doc.py <source folder>
"""
import glob
import os
import re
import sys

DECLARATION = re.compile(r"KVRA2_C_API\s[^;(]*?\b(kvra2_\w+)\s*\(")


def main(root):
    with open(os.path.join(root, "docs", "c-api.md"), encoding="utf-8") as text:
        reference = text.read()
    missing = []
    for header in sorted(glob.glob(os.path.join(root, "include", "kvra2", "*.h"))):
        with open(header, encoding="utf-8") as text:
            for name in DECLARATION.findall(text.read()):
                if not re.search(r"\b" + name + r"\b", reference):
                    missing.append(f"{os.path.relpath(header, root)}: {name} is not in docs/c-api.md")
    for line in missing:
        print(line, file=sys.stderr)
    return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))

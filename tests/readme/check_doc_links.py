"""Fails when a link in README.md or docs/ leads nowhere: a file that does
not exist, or a #section that its file has no heading for; and when a file
in docs/ is not linked from the README, where a newcomer would never find it.

Run as: python3 check_doc_links.py <source folder>
"""
import os
import re
import sys

LINK = re.compile(r"\[[^\]]*\]\(([^)\s]+)\)")
HEADING = re.compile(r"^#{1,6}\s+(.*?)\s*#*\s*$")


def prose_lines(path):
    """The lines outside fenced code blocks."""
    fenced = False
    with open(path, encoding="utf-8") as text:
        for number, line in enumerate(text, 1):
            if line.lstrip().startswith("```"):
                fenced = not fenced
                continue
            if not fenced:
                yield number, line


def anchor(heading):
    """The anchor a Markdown renderer such as GitHub's gives a heading."""
    heading = heading.strip().lower().replace("`", "")
    heading = re.sub(r"[^\w\- ]", "", heading)
    return heading.replace(" ", "-")


def anchors(path):
    return {anchor(m.group(1)) for _, line in prose_lines(path) if (m := HEADING.match(line))}


def main(root):
    root = os.path.abspath(root)
    docs = os.path.join(root, "docs")
    pages = [os.path.join(root, "README.md")]
    pages += sorted(os.path.join(docs, name) for name in os.listdir(docs) if name.endswith(".md"))
    problems = []
    linked_from_readme = set()
    for page in pages:
        for number, line in prose_lines(page):
            for target in LINK.findall(line):
                if re.match(r"[a-z][a-z0-9+.-]*:", target):
                    continue  # a web address or the like
                path, _, section = target.partition("#")
                file = os.path.normpath(os.path.join(os.path.dirname(page), path)) if path else page
                where = f"{os.path.relpath(page, root)}:{number}: {target}"
                if not os.path.isfile(file):
                    problems.append(f"{where}: no such file")
                elif section and file.endswith(".md") and section not in anchors(file):
                    problems.append(f"{where}: no heading gives #{section}")
                if page == pages[0]:
                    linked_from_readme.add(file)
    for page in pages[1:]:
        if page not in linked_from_readme:
            problems.append(f"README.md does not link {os.path.relpath(page, root)}")
    for problem in problems:
        print(problem, file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))

"""The C interface as its headers declare it: functions, constants and structs.

The headers are regular (one declaration after KVRA2_C_API, enums of
KVRA2_ names with values, typedef'd structs of one field a line), so a few
regular expressions read them; a declaration they cannot read fails the
tests that use them rather than being skipped.
"""

import re
from dataclasses import dataclass
from pathlib import Path
from typing import Dict, List, Tuple

HEADERS = Path(__file__).resolve().parent.parent.parent / "include" / "kvra2"


@dataclass(frozen=True)
class Function:
    header: str
    result: str  # the C type, spaces normalised: "const char*"
    name: str
    parameters: Tuple[str, ...]  # each parameter's C type, without its name


def _without_comments(text: str) -> str:
    return re.sub(r"/\*.*?\*/|//[^\n]*", " ", text, flags=re.S)


def _type(declaration: str, named: bool = True) -> str:
    """The C type of a declaration, spaces normalised: "const kvra2_symbol* const*"."""
    declaration = re.sub(r"\s+", " ", declaration).strip()
    if named:
        declaration = re.sub(r"\s*\b[A-Za-z_]\w*$", "", declaration)  # the parameter's name
    declaration = re.sub(r"\s*\*\s*", "* ", declaration).strip()
    return re.sub(r"\* (?=\*|$)", "*", declaration).strip()


def _texts() -> Dict[str, str]:
    return {path.name: _without_comments(path.read_text()) for path in sorted(HEADERS.glob("*.h"))}


def functions() -> List[Function]:
    found = []
    for header, text in _texts().items():
        for match in re.finditer(r"KVRA2_C_API\s+([^;{]*?)\b(kvra2_\w+)\s*\(([^)]*)\)\s*;", text):
            parameters = [p.strip() for p in match.group(3).split(",")]
            if parameters == ["void"]:
                parameters = []
            found.append(Function(header, _type(match.group(1), named=False), match.group(2),
                                  tuple(_type(p) for p in parameters)))
    return found


def declared_names() -> List[str]:
    """Every name declared after KVRA2_C_API, whether or not functions() could read it."""
    return [m.group(1) for text in _texts().values()
            for m in re.finditer(r"KVRA2_C_API\b[^;]*?\b(kvra2_\w+)\s*\(", text)]


def enum_constants() -> Dict[str, int]:
    """Every KVRA2_ name given a value in an enum."""
    found: Dict[str, int] = {}
    for text in _texts().values():
        for body in re.findall(r"\benum\s*\{([^}]*)\}", text):
            for name, value in re.findall(r"\b(KVRA2_\w+)\s*=\s*(-?\w+)", body):
                found[name] = int(value, 0)
    return found


def defines() -> Dict[str, str]:
    """Every #define KVRA2_ with a value (include guards and the export macro left out)."""
    found = {}
    for text in _texts().values():
        for name, value in re.findall(r"^\s*#\s*define\s+(KVRA2_\w+)[ \t]+([^\n]+)$", text, flags=re.M):
            if name != "KVRA2_C_API":
                found[name] = value.strip()
    return found


def structs() -> Dict[str, List[Tuple[str, str]]]:
    """typedef struct name { fields } name; as (field, C type) in order."""
    found = {}
    for text in _texts().values():
        for name, body in re.findall(r"typedef\s+struct\s+(kvra2_\w+)\s*\{([^}]*)\}\s*\1\s*;", text):
            fields = []
            for declaration in body.split(";"):
                if declaration.strip():
                    field = re.search(r"([A-Za-z_]\w*)\s*$", declaration.strip()).group(1)
                    fields.append((field, _type(declaration)))
            found[name] = fields
    return found

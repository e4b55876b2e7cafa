"""kvra2: Code 128 and GS1-128 labels from Python, over libkvra2's C interface.

    >>> import kvra2
    >>> label = kvra2.Label("(00)106141411234567897", gs1=True)
    >>> open("label.png", "wb").write(label.png())

A Label is made once (encoded, checked, laid out) and written as PNG, SVG,
PBM, ZPL, PDF, EPS or PostScript bytes, drawn into pixels or read as its
module string; kvra2.pdf_pages() puts many on sheets; kvra2.verify() grades
a printed symbol from its scan.
Failures raise kvra2.Error subclasses that carry the C status and findings;
every argument is checked before the C call: a value of the wrong type
raises TypeError, one out of its range kvra2.ArgumentError, each naming the
argument, so that no number is wrapped or truncated on its way.
A LabelMaker keeps options shared by many labels and writes each label's
file in one C call, for thread pools that render many.
"""

from ._library import lib as _lib
from .constants import (
    LARGEST_PIXELS,
    CodeSets,
    FindingKind,
    Format,
    Gs1Input,
    HintKind,
    Layout,
    Page,
    PixelLayout,
    Outcome,
    ReportFormat,
    Setting,
    Severity,
    Status,
    TextAlign,
    Unit,
    ZplForm,
)
from .errors import (
    ArgumentError,
    BufferTooSmallError,
    DataError,
    Error,
    GeometryError,
    Gs1Error,
    NoMemoryError,
    RenderError,
    UnsupportedError,
    WriteError,
)
from .findings import Finding, Hint
from .label import BarRun, Description, Label, TextLine, check, encode, pdf_pages, printable_text
from .label_maker import LabelMaker
from .pixels import Pixels
from .verify import PrintFault, ScanLine, Verification, VerifiedSize, verify

__version__ = "1.3.0"


def library_version() -> str:
    """The version of the libkvra2 in use, such as "1.3.0"."""
    return _lib.kvra2_version_string().decode()


def library_version_number() -> int:
    """The version of the libkvra2 in use as one number that grows with every release: 10300 for 1.3.0."""
    return int(_lib.kvra2_version())


def release_thread_memory() -> None:
    """Releases what the library keeps on the calling thread between labels (the PNG
    compressor and its room, a few MiB at most); it is made again when the thread next
    writes a label, and freed anyway when the thread ends."""
    _lib.kvra2_release_thread_memory()


__all__ = [
    "ArgumentError",
    "BarRun",
    "BufferTooSmallError",
    "CodeSets",
    "DataError",
    "Description",
    "Error",
    "Finding",
    "FindingKind",
    "Format",
    "GeometryError",
    "Gs1Error",
    "Gs1Input",
    "Hint",
    "HintKind",
    "LARGEST_PIXELS",
    "Label",
    "LabelMaker",
    "Layout",
    "NoMemoryError",
    "Page",
    "PixelLayout",
    "Pixels",
    "PrintFault",
    "RenderError",
    "Outcome",
    "ReportFormat",
    "ScanLine",
    "Setting",
    "Severity",
    "Status",
    "TextAlign",
    "TextLine",
    "Unit",
    "UnsupportedError",
    "Verification",
    "VerifiedSize",
    "WriteError",
    "ZplForm",
    "check",
    "encode",
    "library_version",
    "library_version_number",
    "pdf_pages",
    "printable_text",
    "release_thread_memory",
    "verify",
]

"""kvra2: Code 128 and GS1-128 labels from Python, over libkvra2's C interface.

    >>> import kvra2
    >>> label = kvra2.Label("(00)106141411234567897", gs1=True)
    >>> open("label.png", "wb").write(label.png())

A Label is made once (encoded, checked, laid out) and written as PNG, SVG,
PBM, ZPL or PDF bytes, drawn into pixels or read as its module string.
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
    HintKind,
    Layout,
    PixelLayout,
    Setting,
    Severity,
    Status,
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
from .label import BarRun, Description, Label, TextLine, check, encode
from .label_maker import LabelMaker
from .pixels import Pixels

__version__ = "1.3.0"


def library_version() -> str:
    """The version of the libkvra2 in use, such as "1.3.0"."""
    return _lib.kvra2_version_string().decode()


__all__ = [
    "ArgumentError",
    "BarRun",
    "BufferTooSmallError",
    "CodeSets",
    "DataError",
    "Description",
    "Error",
    "CodeSets",
    "Finding",
    "FindingKind",
    "Format",
    "GeometryError",
    "LARGEST_PIXELS",
    "Gs1Error",
    "Hint",
    "HintKind",
    "Label",
    "LabelMaker",
    "Layout",
    "NoMemoryError",
    "PixelLayout",
    "Pixels",
    "RenderError",
    "Setting",
    "Severity",
    "Status",
    "TextLine",
    "Unit",
    "UnsupportedError",
    "WriteError",
    "ZplForm",
    "check",
    "encode",
    "library_version",
]

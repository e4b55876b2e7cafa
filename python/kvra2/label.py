"""kvra2.Label: one Code 128 or GS1-128 label, made once, written as often as wanted."""

from __future__ import annotations

import ctypes
import os
from dataclasses import dataclass
from typing import Any, Dict, List, Optional, Tuple, Union

from ._library import Bar as _CBar
from ._library import Description as _CDescription
from ._library import TextLine as _CTextLine
from . import _arguments
from ._library import lib
from .constants import LARGEST_PIXELS, LONGEST_DATA, CodeSets, Format, Layout, PixelLayout, Status, Unit, ZplForm
from .errors import Error, error_for
from .findings import Finding, take_findings
from .pixels import Pixels

Data = Union[str, bytes]

def _data_bytes(data: Data) -> bytes:
    """The data's bytes: str as Latin-1, the characters Code 128 carries."""
    if isinstance(data, (bytes, bytearray, memoryview)):
        encoded = bytes(data)
    elif isinstance(data, str):
        try:
            encoded = data.encode("latin-1")
        except UnicodeEncodeError as error:
            raise error_for(
                Status.DATA,
                message=f"data: {data[error.start]!r} at {error.start} is not a character of "
                "ISO 8859-1 (Latin-1), which are those Code 128 carries",
            ) from None
    else:
        raise TypeError(f"data: str or bytes is needed, not {type(data).__name__}")
    if len(encoded) > LONGEST_DATA:
        raise error_for(Status.ARGUMENT, message=f"data: {len(encoded)} bytes, at most {LONGEST_DATA}")
    if b"\0" in encoded:
        raise error_for(Status.ARGUMENT, message="data: a NUL byte is not allowed")
    return encoded


def _check(status: int, findings: Any = None, what: str = "") -> List[Finding]:
    found = take_findings(findings) if findings is not None else []
    if status != Status.OK:
        if what and not found:
            raise error_for(status, message=f"{what}: {lib.kvra2_status_text(status).decode()}")
        raise error_for(status, found)
    return found


class _Request:
    """A C request built from keyword options; released with the object."""

    __slots__ = ("handle",)

    def __init__(self, data: Optional[Data], options: Dict[str, Any]) -> None:
        self.handle = ctypes.c_void_p()
        # Every value is checked before the request exists.
        encoded = None if data is None else _data_bytes(data)
        calls = _arguments.request_calls(options)
        _check(lib.kvra2_request_create(ctypes.byref(self.handle)))
        if encoded is not None:
            _check(lib.kvra2_request_set_data(self.handle, encoded, len(encoded)), what="data")
        for name, setter, arguments in calls:
            _check(getattr(lib, setter)(self.handle, *arguments), what=name)

    def __del__(self) -> None:
        if self.handle:
            lib.kvra2_request_destroy(self.handle)
            self.handle = ctypes.c_void_p()


@dataclass(frozen=True)
class Description:
    """The symbol's layout in millimetres (before rotation) and its image in pixels (after)."""

    width_mm: float
    height_mm: float
    module_width_mm: float
    bar_height_mm: float
    margin_x_mm: float
    margin_y_mm: float
    bar_width_reduction_mm: float
    dpi: float
    whole_dots: bool
    rotation: int
    width_px: int
    height_px: int
    module_count: int
    bar_count: int


@dataclass(frozen=True)
class BarRun:
    """Bar modules drawn as one rectangle, in mm from the upper-left corner, before rotation."""

    x_mm: float
    y_mm: float
    width_mm: float
    height_mm: float
    first_module: int
    module_count: int


@dataclass(frozen=True)
class TextLine:
    """The text line under the bars: upper-left corner in mm, size in points, its text (Latin-1)."""

    x_mm: float
    y_mm: float
    size_pt: float
    band_mm: float
    text: str
    font: str


class Label:
    """One label: the data encoded, checked and laid out by libkvra2.

    Every keyword left at None keeps the C interface's default, which is
    the kvra2 tool's: data "Code 128", plain with "~ddd" escapes; module
    0.5 mm, bars 25 mm, margins 5 mm (at least ten modules left and right),
    no bar width reduction; text line shown, 12 pt Helvetica, centred,
    shrunk to fit (with a warning); 300 dpi, meant for PNG, whole dots;
    upright, black on white; GS1 findings are errors; the fewest symbol
    characters; ZPL native where the printer can draw it, else Z64. The
    same options give the bytes the tool writes.

    data: str (its characters must be Latin-1) or bytes; GS1's bracketed
    notation with gs1=True, such as "(01)09501101530003(10)AB1".
    escapes: False takes plain data byte for byte. gs1_check: False makes
    GS1 findings warnings. module_width, bar_height, margin_x, margin_y:
    millimetres; quiet_zone: modules left and right (margin_x wins).
    bar_width_reduction in bar_width_reduction_unit ("mm" or "dots").
    text, text_size (points), text_font (family), text_fit. dpi; layout
    (kvra2.Layout); format (kvra2.Format or "png", ...): the format the
    label is meant for. rotation: 0, 90, 180, 270. bars, ground: colours as
    0xAARRGGBB (ground alpha 0: transparent). code_sets (kvra2.CodeSets or
    "shortest", "rules": the legacy exports' symbols); zpl_form
    (kvra2.ZplForm or the tool's --zpl names "auto", "native", "z64",
    "hex", or the members' names "native_or_z64", "graphic_hex", ...).

    The text line shows what a scanner reads: "~065" as "A", GS1 in
    brackets, no control characters. A "~" that starts no escape of three
    digits is a warning (FindingKind.ESCAPE); each finding's ``hint`` says
    what to change.
    Without text_font the line is in the face built into the library
    (DejaVu Sans, the same on every machine); svg_text: True writes it in
    SVG as <text> for editing rather than as outlines.

    Every number is checked for its type and range before the C call, so
    none is changed on the way: TypeError for a value of the wrong type
    (bool is no number, a float no whole number: rotation=90.0 is refused),
    naming the argument. Raises a kvra2.Error subclass: ArgumentError (also
    a ValueError) for a value out of range, naming the argument and the
    range, such as rotation=2**32 + 90 or bar_width_reduction_unit="parsec";
    DataError, Gs1Error, GeometryError when no symbol can be made. The
    warnings of a symbol that was made are in ``findings``.

    A Label never changes; any number of threads may write it at once, and
    making, drawing and writing it run without the GIL. For many labels of
    the same options, kvra2.LabelMaker makes and writes each in one call.
    """

    __slots__ = ("_data", "_options", "_symbol", "findings")

    def __init__(
        self,
        data: Optional[Data] = None,
        gs1: Optional[bool] = None,
        *,
        escapes: Optional[bool] = None,
        gs1_check: Optional[bool] = None,
        module_width: Optional[float] = None,
        bar_height: Optional[float] = None,
        margin_x: Optional[float] = None,
        margin_y: Optional[float] = None,
        quiet_zone: Optional[float] = None,
        bar_width_reduction: Optional[float] = None,
        bar_width_reduction_unit: Optional[Union[Unit, str]] = None,
        text: Optional[bool] = None,
        text_size: Optional[float] = None,
        text_font: Optional[str] = None,
        text_fit: Optional[bool] = None,
        dpi: Optional[float] = None,
        layout: Optional[Layout] = None,
        format: Optional[Union[Format, str]] = None,
        rotation: Optional[int] = None,
        code_sets: Optional[Union[CodeSets, str]] = None,
        zpl_form: Optional[Union[ZplForm, str]] = None,
        bars: Optional[int] = None,
        ground: Optional[int] = None,
        svg_text: Optional[bool] = None,
    ) -> None:
        options = dict(locals())
        del options["self"], options["data"]
        self._data = data
        self._options = {name: value for name, value in options.items() if value is not None}
        self._symbol = ctypes.c_void_p()
        request = _Request(data, self._options)
        found = ctypes.c_void_p()
        status = lib.kvra2_symbol_create(request.handle, ctypes.byref(self._symbol), ctypes.byref(found))
        self.findings: List[Finding] = _check(status, found)

    def __del__(self) -> None:
        symbol = getattr(self, "_symbol", None)
        if symbol:
            lib.kvra2_symbol_destroy(symbol)
            self._symbol = ctypes.c_void_p()

    # The value --------------------------------------------------------------

    @property
    def data(self) -> Optional[Data]:
        """The data as given (None: the library's default)."""
        return self._data

    @property
    def options(self) -> Dict[str, Any]:
        """The keyword options given (those left to the defaults are absent)."""
        return dict(self._options)

    def replace(self, **changes: Any) -> "Label":
        """A new Label with some options (or ``data``) changed."""
        options = dict(self._options)
        data = changes.pop("data", self._data)
        options.update(changes)
        return Label(data, **options)

    def __reduce__(self) -> Tuple[Any, ...]:
        return (_rebuild, (self._data, self._options))

    def __eq__(self, other: object) -> bool:
        if not isinstance(other, Label):
            return NotImplemented
        return self._data == other._data and self._options == other._options

    def __hash__(self) -> int:
        return hash((self._data, tuple(sorted(self._options.items()))))

    def __repr__(self) -> str:
        parts = [repr(self._data)] + [f"{k}={v!r}" for k, v in self._options.items()]
        return f"kvra2.Label({', '.join(parts)})"

    # Files ------------------------------------------------------------------

    def write(self, format: Union[Format, str]) -> bytes:
        """The file in the format (kvra2.Format or "png", ...), the bytes the kvra2 tool writes."""
        chosen = int(_arguments.output_format("format", format))
        pointer = ctypes.c_void_p()
        length = ctypes.c_size_t()
        # Writing makes no findings but its failure's reason: asked for only then.
        status = lib.kvra2_write_memory(self._symbol, chosen, ctypes.byref(pointer), ctypes.byref(length), None)
        if status != Status.OK:
            found = ctypes.c_void_p()
            again = lib.kvra2_write_memory(self._symbol, chosen, ctypes.byref(pointer), ctypes.byref(length),
                                           ctypes.byref(found))
            lib.kvra2_free(pointer)
            _check(again if again != Status.OK else status, found)
        try:
            return ctypes.string_at(pointer, length.value) if pointer else b""
        finally:
            lib.kvra2_free(pointer)

    def png(self) -> bytes:
        """The label as PNG."""
        return self.write(Format.PNG)

    def svg(self) -> bytes:
        """The label as SVG (millimetres, one rectangle per bar)."""
        return self.write(Format.SVG)

    def pbm(self) -> bytes:
        """The label as bilevel PBM (P4)."""
        return self.write(Format.PBM)

    def zpl(self) -> bytes:
        """The label as ZPL II: a ^BC field the printer draws where it can, else a graphic field."""
        return self.write(Format.ZPL)

    def pdf(self) -> bytes:
        """The label as one PDF page its size."""
        return self.write(Format.PDF)

    def save(self, path: Union[str, "os.PathLike[str]"], format: Optional[Union[Format, str]] = None) -> None:
        """Writes the file to path, in the format its extension names unless format is given.

        The file appears whole or not at all: it is written to a new file in
        the same folder and put in place of path once complete (a file there
        keeps its permission bits). One C call, without the GIL, opens,
        writes and renames it. Raises WriteError (an OSError, with errno)
        when it cannot be written.
        """
        name, chosen = _file_target(path, format)
        found = ctypes.c_void_p()
        _check_file(lib.kvra2_write_file(self._symbol, chosen, name, ctypes.byref(found)), found, name)

    # The symbol -------------------------------------------------------------

    def modules(self) -> str:
        """The module string: '1' a bar module, '0' a space, start to stop, no quiet zones."""
        return lib.kvra2_symbol_modules(self._symbol).decode("ascii")

    def describe(self) -> Description:
        """The layout in millimetres and the image size in pixels."""
        c = _CDescription()
        _check(lib.kvra2_symbol_describe(self._symbol, ctypes.byref(c)))
        return Description(
            c.width_mm,
            c.height_mm,
            c.module_width_mm,
            c.bar_height_mm,
            c.margin_x_mm,
            c.margin_y_mm,
            c.bar_width_reduction_mm,
            c.dpi,
            bool(c.whole_dots),
            c.rotation,
            c.width_px,
            c.height_px,
            c.module_count,
            c.bar_count,
        )

    def bars(self) -> List[BarRun]:
        """The bars, left to right, as rectangles in millimetres."""
        runs = []
        c = _CBar()
        for index in range(self.describe().bar_count):
            _check(lib.kvra2_symbol_bar(self._symbol, index, ctypes.byref(c)))
            runs.append(BarRun(c.x_mm, c.y_mm, c.width_mm, c.height_mm, c.first_module, c.module_count))
        return runs

    def text_line(self) -> Optional[TextLine]:
        """The text line under the bars, or None when there is none."""
        c = _CTextLine()
        _check(lib.kvra2_symbol_text_line(self._symbol, ctypes.byref(c)))
        if not c.shown:
            return None
        return TextLine(
            c.x_mm, c.y_mm, c.size_pt, c.band_mm, (c.text or b"").decode("latin-1"), (c.font or b"").decode()
        )

    def pixels(self, layout: PixelLayout = PixelLayout.GREY8) -> Pixels:
        """The label drawn at its dpi into new memory (see kvra2.Pixels).

        The size is the library's (describe()) and is checked before any
        memory is taken: an image larger than the library draws, more than
        kvra2.LARGEST_PIXELS pixels, raises RenderError at once.
        """
        layout = _arguments.pixel_layout("layout", layout)
        size = self.describe()
        width, height = size.width_px, size.height_px
        if width <= 0 or height <= 0 or width * height > LARGEST_PIXELS:
            shown = f"{width} x {height} pixels" if width > 0 and height > 0 else "too many pixels to count"
            raise error_for(
                Status.RENDER,
                message=f"pixels: the label is {shown} at {size.dpi:g} dpi; "
                f"the library draws at most {LARGEST_PIXELS} pixels",
            )
        pixels = Pixels(layout, width, height)
        found = ctypes.c_void_p()
        status = lib.kvra2_symbol_pixels(
            self._symbol, int(layout), pixels._address(), pixels.stride, len(pixels.buffer), ctypes.byref(found)
        )
        _check(status, found)
        return pixels

    # Notebooks --------------------------------------------------------------

    def _repr_png_(self) -> bytes:
        return self.png()

    def _repr_svg_(self) -> str:
        return self.svg().decode("utf-8")


def _rebuild(data: Optional[Data], options: Dict[str, Any]) -> Label:
    return Label(data, **options)


def _file_target(path: Union[str, "os.PathLike[str]"], format: Optional[Union[Format, str]]) -> Tuple[bytes, int]:
    """The path as the C call takes it, and the format: given, else named by the extension."""
    name = os.fsencode(path)
    if b"\0" in name:
        raise ValueError("path: embedded null byte")
    if format is None:
        extension = os.path.splitext(name)[1]
        if not extension:
            raise error_for(Status.ARGUMENT, message=f"{os.fsdecode(name)!r} has no extension to name a format")
        format = os.fsdecode(extension)
    return name, int(_arguments.output_format("format", format))


def _check_file(status: int, findings: Any, name: bytes) -> List[Finding]:
    """As _check; a file that cannot be written also names its path and errno, as OSError does."""
    try:
        return _check(status, findings)
    except Error as error:
        failed = next((f for f in error.findings if f.system_error), None)
        if isinstance(error, OSError) and failed is not None:
            # Read as OSError's: "[Errno 2] No such file or directory: 'out/label.png'".
            error.errno, error.strerror, error.filename = failed.system_error, failed.message, os.fsdecode(name)
        raise


def encode(data: Optional[Data] = None, gs1: Optional[bool] = None, **options: Any) -> str:
    """The module string alone, with the data and GS1 checks but no layout (options as Label's)."""
    _reject_unknown(options)
    options["gs1"] = gs1
    request = _Request(data, options)
    modules = ctypes.c_void_p()
    found = ctypes.c_void_p()
    status = lib.kvra2_encode(request.handle, ctypes.byref(modules), ctypes.byref(found))
    try:
        _check(status, found)
        return ctypes.string_at(modules).decode("ascii")
    finally:
        lib.kvra2_free(modules)


def check(**options: Any) -> List[Finding]:
    """Findings about the options alone, before any data: the warnings every label of them shares.

    Raises GeometryError for settings no symbol can honour.
    """
    _reject_unknown(options)
    request = _Request(None, options)
    found = ctypes.c_void_p()
    return _check(lib.kvra2_request_check(request.handle, ctypes.byref(found)), found)


def _reject_unknown(options: Dict[str, Any]) -> None:
    unknown = sorted(set(options) - set(_arguments.OPTIONS))
    if unknown:
        raise TypeError(f"unknown option(s): {', '.join(unknown)}")


__all__ = ["Label", "Description", "BarRun", "TextLine", "encode", "check", "Error"]

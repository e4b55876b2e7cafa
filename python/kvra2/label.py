"""kvra2.Label: one Code 128 or GS1-128 label, made once, written as often as wanted."""

from __future__ import annotations

import ctypes
import errno
import io
import os
from dataclasses import dataclass
from typing import Any, Dict, List, Optional, Sequence, Tuple, Union

from ._library import Bar as _CBar
from ._library import Description as _CDescription
from ._library import TextLine as _CTextLine
from ._library import WriteCallback as _WriteCallback
from . import _arguments
from ._library import lib
from .constants import (
    LARGEST_PIXELS,
    LONGEST_DATA,
    CodeSets,
    Format,
    Gs1Input,
    Layout,
    Page,
    PixelLayout,
    Status,
    TextAlign,
    Unit,
    ZplForm,
)
from .errors import Error, error_for
from .findings import Finding, take_findings
from .pixels import Pixels

Data = Union[str, bytes]

def _data_bytes(data: Data) -> bytes:
    """The data's bytes: str as Latin-1, the characters Code 128 carries."""
    encoded = _arguments.latin1_bytes("data", data, Status.DATA)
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

    def data(self) -> bytes:
        """The data's bytes as the request holds them."""
        length = ctypes.c_size_t()
        pointer = lib.kvra2_request_data(self.handle, ctypes.byref(length))
        return ctypes.string_at(pointer, length.value) if pointer else b""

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
    "hex", or the members' names "native_or_z64", "graphic_hex", ...);
    zpl_origin=(x, y) in dots, 0 to 32000 each (^FO); zpl_fragment: the
    fields alone, without ^XA ... ^XZ, for a template of the caller's.
    gs1_input (kvra2.Gs1Input or "brackets", "scanned", "digital_link"):
    the form of GS1 data; gs1_check_digits: a value one check digit short
    gets it, with a note. text_align (kvra2.TextAlign or "centre",
    "left", "right"), text_bold, text_gap (mm between the bars and the
    line, default 1). svg_pixels: SVG in CSS pixels and whole dots, for
    screens. pdf_page (kvra2.Page or "symbol", "a4", "letter"): the sheet
    of kvra2.pdf_pages() (and of PDF and PostScript files);
    pdf_grid=(columns, rows), 0 (as many as fit) to 100 each;
    pdf_spacing=(margin_mm, gap_mm), default (10, 0).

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

    __slots__ = ("_data", "_options", "_symbol", "_bytes", "findings")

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
        zpl_origin: Optional[Tuple[int, int]] = None,
        zpl_fragment: Optional[bool] = None,
        gs1_input: Optional[Union[Gs1Input, str]] = None,
        gs1_check_digits: Optional[bool] = None,
        text_align: Optional[Union[TextAlign, str]] = None,
        text_bold: Optional[bool] = None,
        text_gap: Optional[float] = None,
        svg_pixels: Optional[bool] = None,
        svg_text: Optional[bool] = None,
        pdf_page: Optional[Union[Page, str]] = None,
        pdf_grid: Optional[Tuple[int, int]] = None,
        pdf_spacing: Optional[Tuple[float, float]] = None,
        bars: Optional[int] = None,
        ground: Optional[int] = None,
    ) -> None:
        options = dict(locals())
        del options["self"], options["data"]
        self._data = data
        self._options = _given(options)
        self._symbol = ctypes.c_void_p()
        request = _Request(data, self._options)
        self._bytes = request.data()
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
    def data_bytes(self) -> bytes:
        """The data's bytes as the library took them: b"Code 128" when none was given."""
        return self._bytes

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

    def write_to(self, stream: Any, format: Union[Format, str]) -> None:
        """Writes the file to stream (anything with write(bytes): a file opened "wb", BytesIO, a socket's
        makefile), in pieces as the library makes them. An exception of stream.write stops the writing
        and is raised again."""
        chosen = int(_arguments.output_format("format", format))
        with _Sink(stream) as sink:
            found = ctypes.c_void_p()
            status = lib.kvra2_write_callback_to(self._symbol, chosen, sink.callback, None, ctypes.byref(found))
            sink.check(status, found)

    def write_fd(self, fd: Any, format: Union[Format, str]) -> None:
        """Writes the file to an open descriptor (an int, or a file object, flushed first) from its
        offset; it stays open. Raises WriteError (an OSError, with errno) when the descriptor refuses bytes."""
        chosen = int(_arguments.output_format("format", format))
        if hasattr(fd, "fileno"):
            if callable(getattr(fd, "flush", None)):
                fd.flush()  # what a Python file holds back goes first
            fd = fd.fileno()
        number = _arguments.descriptor("fd", fd)
        found = ctypes.c_void_p()
        _check_file(lib.kvra2_write_fd(self._symbol, chosen, number, ctypes.byref(found)), found, b"<fd %d>" % number)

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
        """The label as PDF: one page its size, or on a sheet (pdf_page=)."""
        return self.write(Format.PDF)

    def eps(self) -> bytes:
        """The label as Encapsulated PostScript, its bounding box the symbol."""
        return self.write(Format.EPS)

    def ps(self) -> bytes:
        """The label as PostScript, its page as PDF's."""
        return self.write(Format.PS)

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


def _given(options: Dict[str, Any]) -> Dict[str, Any]:
    """The options given (None keeps the default), pairs as tuples so that a Label hashes."""
    return {name: tuple(value) if name in _arguments.PAIRS and isinstance(value, list) else value
            for name, value in options.items() if value is not None}


class _Sink:
    """A stream behind a kvra2_write_callback: bytes to stream.write, its exception kept for the caller."""

    def __init__(self, stream: Any) -> None:
        if not callable(getattr(stream, "write", None)):
            raise TypeError(f"stream: an object with write(bytes) is needed, not {type(stream).__name__}")
        self.stream = stream
        self.failure: Optional[BaseException] = None
        self.callback = _WriteCallback(self._take)

    def _take(self, context: Any, pointer: int, length: int) -> int:
        try:
            self.stream.write(ctypes.string_at(pointer, length))
            return 0
        except BaseException as failure:  # raised again once the C call returns
            self.failure = failure
            return errno.EIO

    def check(self, status: int, findings: Any) -> List[Finding]:
        if self.failure is not None:
            take_findings(findings)
            raise self.failure
        return _check(status, findings)

    def __enter__(self) -> "_Sink":
        return self

    def __exit__(self, *exception: Any) -> None:
        self.failure = None  # no cycle through the traceback


def pdf_pages(labels: Sequence[Label], stream: Any = None) -> Optional[bytes]:
    """Several labels as one PDF: row by row on the sheet of the first label's pdf_page (a new page when
    one is full), or each on a page of its own size; all in the first label's rotation and colours.

    Returns the bytes, or writes them to stream (anything with write(bytes)) and returns None.
    Raises UnsupportedError when a label does not fit the sheet, ArgumentError for no labels.
    """
    chosen = list(labels)
    for index, label in enumerate(chosen):
        if not isinstance(label, Label):
            raise TypeError(f"labels[{index}]: a kvra2.Label is needed, not {type(label).__name__}")
    if not chosen:
        raise error_for(Status.ARGUMENT, message="labels: at least one label is needed")
    symbols = (ctypes.c_void_p * len(chosen))(*[label._symbol.value for label in chosen])
    collected = io.BytesIO() if stream is None else stream
    with _Sink(collected) as sink:
        found = ctypes.c_void_p()
        status = lib.kvra2_write_pdf_pages(symbols, len(chosen), sink.callback, None, ctypes.byref(found))
        sink.check(status, found)
    return collected.getvalue() if stream is None else None


def printable_text(data: Union[bytes, str]) -> str:
    """data as the library's messages quote it, on one line and harmless to a terminal: a control
    byte or a byte of 0x7F and above as an escape (\\n, \\t, \\x1b), a backslash as it is.
    A str is taken as Latin-1."""
    raw = _arguments.latin1_bytes("data", data)
    needed = lib.kvra2_printable_text(raw, len(raw), None, 0)
    out = ctypes.create_string_buffer(needed + 1)
    lib.kvra2_printable_text(raw, len(raw), out, len(out))
    return out.value.decode("ascii")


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


__all__ = ["Label", "Description", "BarRun", "TextLine", "encode", "check", "pdf_pages", "printable_text", "Error"]

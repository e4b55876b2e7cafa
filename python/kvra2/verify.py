"""kvra2.verify: how well a printed Code 128 or GS1-128 symbol scans, from a scan or a photograph."""

from __future__ import annotations

import ctypes
import json
import os
import tempfile
from dataclasses import dataclass
from typing import Any, List, NamedTuple, Optional, Tuple, Union

from . import _arguments
from ._library import PrintFault as _CPrintFault
from ._library import ScanLine as _CScanLine
from ._library import lib
from .constants import Outcome, PixelLayout, ReportFormat, Status
from .errors import error_for
from .pixels import Pixels

# The most pixels the library grades in one image (it refuses more).
_LARGEST_GREY = 1 << 28

Image = Union[str, "os.PathLike[str]", bytes, bytearray, memoryview, Pixels, Any]


@dataclass(frozen=True)
class ScanLine:
    """One scan line's values (reflectances and ratios 0 to 1, quiet zones in modules) and grades
    (4 for A to 0 for F); ``grade`` is the lowest of them."""

    grade: int
    decoded: bool
    symbol_contrast: float
    minimum_reflectance: float
    maximum_reflectance: float
    minimum_edge_contrast: float
    modulation: float
    defects: float
    decodability: float
    quiet_zone_left: float
    quiet_zone_right: float
    grade_decode: int
    grade_symbol_contrast: int
    grade_minimum_reflectance: int
    grade_minimum_edge_contrast: int
    grade_modulation: int
    grade_defects: int
    grade_decodability: int
    grade_quiet_zones: int


@dataclass(frozen=True)
class PrintFault:
    """A thin line through the whole symbol, along the bars or across every bar: white (a dead
    element of a thermal print head, a dot row not printed) or lighter than the bars elsewhere
    (a weak element, banding).

    ``position`` (the line's middle) and ``width`` are in pixels from the image's top edge when
    ``from_top``, else its left edge; ``dot`` the pixel row or column it lies in; ``head_dpi``
    the print head's resolution taken and ``element`` the head element under the line (from 0
    at the same edge), both None when the image's resolution is unknown; ``reflectance`` the
    bars' mean on the line and ``bar_reflectance`` elsewhere, 0 to 1.
    """

    white: bool
    along_bars: bool
    from_top: bool
    position: float
    dot: int
    width: float
    head_dpi: Optional[float]
    element: Optional[int]
    reflectance: float
    bar_reflectance: float


class VerifiedSize(NamedTuple):
    """The symbol's sizes in mm, measured at the image's resolution."""

    module_mm: float
    bar_height_mm: float
    length_mm: float  # with both quiet zones


class Verification:
    """What kvra2.verify() found: the grade, the data, ten scan lines, the likely causes, the reports.

    ``found`` is False when no symbol was graded, and ``problem`` says why.
    A Verification never changes; any number of threads may read it.
    """

    __slots__ = ("_handle",)

    def __init__(self, handle: ctypes.c_void_p) -> None:
        self._handle = handle

    def __del__(self) -> None:
        handle = getattr(self, "_handle", None)
        if handle:
            lib.kvra2_verification_destroy(handle)
            self._handle = ctypes.c_void_p()

    @property
    def found(self) -> bool:
        """True when a symbol was found and graded."""
        return bool(lib.kvra2_verification_found(self._handle))

    @property
    def problem(self) -> str:
        """Why nothing was graded ("no Code 128 symbol found"); "" when graded."""
        return lib.kvra2_verification_problem(self._handle).decode("utf-8", "replace")

    @property
    def grade(self) -> float:
        """The symbol grade, 0.0 to 4.0: the mean of the scan lines' grades (0 when none)."""
        return float(lib.kvra2_verification_grade(self._handle))

    @property
    def grade_text(self) -> str:
        """The grade with its aperture and wavelength, "3.2/10/660"; "" when none."""
        return lib.kvra2_verification_grade_text(self._handle).decode("ascii", "replace")

    @property
    def data(self) -> bytes:
        """The data as transmitted (FNC1 after the first as byte 29); b"" when none."""
        return self._data()[0]

    @property
    def gs1(self) -> bool:
        """True when the symbol is GS1-128."""
        return self._data()[1]

    def _data(self) -> Tuple[bytes, bool]:
        length = ctypes.c_size_t()
        gs1 = ctypes.c_int()
        pointer = lib.kvra2_verification_data(self._handle, ctypes.byref(length), ctypes.byref(gs1))
        return (ctypes.string_at(pointer, length.value) if pointer else b""), bool(gs1.value)

    @property
    def expected(self) -> Optional[bool]:
        """None when no data was expected, else whether the label carries it."""
        meets = lib.kvra2_verification_expected(self._handle)
        return None if meets < 0 else bool(meets)

    def outcome(self, min_grade: float = 1.5) -> Outcome:
        """What the verification comes to against min_grade (0 to 4; C, 1.5, by default), as the
        kvra2 tool's verify exits: Outcome.MET, BELOW, NOT_FOUND or UNREADABLE."""
        minimum = _arguments.finite("min_grade", min_grade)
        if not 0 <= minimum <= 4:
            raise error_for(Status.ARGUMENT, message=f"min_grade: {min_grade!r} is outside its range (0 to 4)")
        outcome = ctypes.c_int()
        status = lib.kvra2_verification_outcome(self._handle, minimum, ctypes.byref(outcome))
        if status != Status.OK:
            raise error_for(status, message="the outcome could not be read")
        return Outcome(outcome.value)

    @property
    def lines(self) -> List[ScanLine]:
        """The scan lines graded, from one end of the bars to the other: 10 when found, else none."""
        lines = []
        c = _CScanLine()
        for index in range(lib.kvra2_verification_line_count(self._handle)):
            if lib.kvra2_verification_line(self._handle, index, ctypes.byref(c)) != Status.OK:
                raise error_for(Status.ARGUMENT, message=f"scan line {index}: not read")
            lines.append(ScanLine(*(bool(c.decoded) if name == "decoded" else getattr(c, name)
                                    for name, _ in _CScanLine._fields_)))
        return lines

    @property
    def size(self) -> Optional[VerifiedSize]:
        """X, bar height and length with the quiet zones in mm; None when the resolution is unknown
        or nothing was graded."""
        values = [ctypes.c_double() for _ in range(3)]
        if lib.kvra2_verification_size(self._handle, *(ctypes.byref(v) for v in values)) != Status.OK:
            return None
        return VerifiedSize(*(v.value for v in values))

    @property
    def print_faults(self) -> List[PrintFault]:
        """Dead or weak print elements and light bands found through the whole symbol (none when
        nothing was graded)."""
        faults = []
        c = _CPrintFault()
        for index in range(lib.kvra2_verification_print_fault_count(self._handle)):
            if lib.kvra2_verification_print_fault(self._handle, index, ctypes.byref(c)) != Status.OK:
                raise error_for(Status.ARGUMENT, message=f"print fault {index}: not read")
            faults.append(PrintFault(
                bool(c.white), bool(c.along_bars), bool(c.from_top), c.position, c.dot, c.width,
                c.head_dpi if c.head_dpi > 0 else None, c.element if c.element >= 0 else None,
                c.reflectance, c.bar_reflectance,
            ))
        return faults

    @property
    def causes(self) -> List[str]:
        """The likely causes in plain words ("bars 0.07 mm too wide: ink spread; ...")."""
        count = lib.kvra2_verification_cause_count(self._handle)
        return [(lib.kvra2_verification_cause(self._handle, index) or b"").decode("utf-8", "replace")
                for index in range(count)]

    def report(self, format: Union[ReportFormat, str] = ReportFormat.TEXT) -> str:
        """The report as the kvra2 tool's verify writes it: ReportFormat.TEXT (or "text"), lines of
        English; ReportFormat.JSON (or "json"), one JSON object (json() parses it)."""
        chosen = _arguments.report_format("format", format)
        return lib.kvra2_verification_report(self._handle, int(chosen)).decode("utf-8")

    def json(self) -> Any:
        """The JSON report, parsed."""
        return json.loads(self.report(ReportFormat.JSON))

    def picture(self) -> bytes:
        """The report picture as PNG: the image with its scan lines coloured by grade and the worst
        line's scan reflectance profile. Raises UnsupportedError when it cannot be drawn here."""
        pointer = ctypes.c_void_p()
        length = ctypes.c_size_t()
        status = lib.kvra2_verification_picture(self._handle, ctypes.byref(pointer), ctypes.byref(length))
        try:
            if status != Status.OK:
                raise error_for(status, message=f"picture: {lib.kvra2_status_text(status).decode()}")
            return ctypes.string_at(pointer, length.value)
        finally:
            lib.kvra2_free(pointer)

    def _repr_png_(self) -> bytes:
        return self.picture()

    def __str__(self) -> str:
        return self.report()

    def __repr__(self) -> str:
        shown = self.grade_text if self.found else repr(self.problem)
        return f"<kvra2.Verification {shown}>"


class _Options:
    """A C verify options value, released with the object."""

    __slots__ = ("handle",)

    def __init__(self, dpi: Optional[float], expected: Optional[Union[str, bytes]]) -> None:
        self.handle = ctypes.c_void_p()
        # Checked before the options exist.
        resolution = None if dpi is None else _arguments.verify_dpi("dpi", dpi)
        meant = None if expected is None else _arguments.latin1_bytes("expected", expected)
        _checked(lib.kvra2_verify_options_create(ctypes.byref(self.handle)), "options")
        if resolution is not None:
            _checked(lib.kvra2_verify_options_set_dpi(self.handle, resolution), "dpi")
        if meant is not None:
            _checked(lib.kvra2_verify_options_set_expected(self.handle, meant, len(meant)), "expected")

    def __del__(self) -> None:
        if self.handle:
            lib.kvra2_verify_options_destroy(self.handle)
            self.handle = ctypes.c_void_p()


def _checked(status: int, what: str) -> None:
    if status != Status.OK:
        raise error_for(status, message=f"{what}: {lib.kvra2_status_text(status).decode()}")


def verify(image: Image, *, dpi: Optional[float] = None,
           expected: Optional[Union[str, bytes]] = None) -> Verification:
    """Grades the symbol in image: a path (PNG, PBM/PGM/PPM, JPEG, TIFF, WebP; the red channel of
    colour), the bytes of such a file, or 8-bit grey pixels (0 black, 255 white): a 2-D uint8 numpy array or
    buffer, a PIL image of mode "L", or a kvra2.Pixels of PixelLayout.GREY8.

    dpi: the image's resolution, 1 to 100000 (None: the file's own, when it says; GS1's size rules
    and Verification.size need it). expected: the data the label is meant to carry (GS1 in brackets).
    Returns a Verification whether or not a symbol was found (see ``found``, ``problem``). Raises
    DataError when a file cannot be read as an image, TypeError or ArgumentError for bad arguments.
    Runs without the GIL.
    """
    options = _Options(dpi, expected)
    if isinstance(image, (str, os.PathLike)):
        name = os.fsencode(image)
        if b"\0" in name:
            raise ValueError("image: embedded null byte")
        return _verify_file(name, options)
    if isinstance(image, (bytes, bytearray)) or (isinstance(image, memoryview) and image.ndim <= 1):
        # The library reads images from files: the bytes go through one of their own.
        with tempfile.TemporaryDirectory(prefix="kvra2-verify-") as folder:
            path = os.path.join(folder, "image")
            with open(path, "wb") as file:
                file.write(image)
            return _verify_file(os.fsencode(path), options, shown="the bytes given")
    rows, width, height, stride = _grey_rows(image)
    handle = ctypes.c_void_p()
    status = lib.kvra2_verify_grey(rows, width, height, stride, options.handle, ctypes.byref(handle))
    return _finished(status, handle)


def _verify_file(name: bytes, options: _Options, shown: Optional[str] = None) -> Verification:
    handle = ctypes.c_void_p()
    status = lib.kvra2_verify_file(name, options.handle, ctypes.byref(handle))
    return _finished(status, handle, None if shown is None else (os.fsdecode(name), shown))


def _finished(status: int, handle: ctypes.c_void_p, renamed: Optional[Tuple[str, str]] = None) -> Verification:
    """The verification, or the exception of its status (the file's problem with KVRA2_ERROR_DATA)."""
    verification = Verification(handle)  # released however this ends
    if status == Status.DATA and handle:
        problem = verification.problem
        raise error_for(status, message="image: " + (problem.replace(*renamed) if renamed else problem))
    _checked(status, "image")
    return verification


def _grey_rows(image: Any) -> Tuple[Any, int, int, int]:
    """The pixels of a 2-D grey image as rows the C call reads: their memory, width, height, stride."""
    if isinstance(image, Pixels):
        if image.layout != PixelLayout.GREY8:
            raise error_for(Status.ARGUMENT, message=f"image: Pixels of {image.layout.name}; GREY8 is needed")
        return (ctypes.c_char * len(image.buffer)).from_buffer(image.buffer), image.width, image.height, image.stride
    if not isinstance(image, memoryview) and hasattr(image, "__array_interface__"):
        import numpy  # PIL images and other arrays that are no buffers

        image = numpy.asarray(image)
    try:
        view = memoryview(image)
    except TypeError:
        raise TypeError("image: a path, the bytes of an image file or 2-D grey pixels (uint8) are needed, "
                        f"not {type(image).__name__}") from None
    if view.ndim != 2 or view.format not in ("B", "<B", "=B", ">B", "|B") or view.itemsize != 1:
        raise TypeError(f"image: 2-D uint8 grey pixels are needed, not {view.ndim}-D of format {view.format!r}")
    height, width = view.shape
    if width < 1 or height < 1 or width * height > _LARGEST_GREY:
        raise error_for(Status.ARGUMENT,
                        message=f"image: {width} x {height} pixels; at least 1 x 1, at most {_LARGEST_GREY} pixels")
    # One copy, whatever the view's strides: rows of width bytes (the library copies them again).
    return view.tobytes(), width, height, width


__all__ = ["Verification", "ScanLine", "PrintFault", "VerifiedSize", "verify"]

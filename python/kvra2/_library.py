"""Loads libkvra2 and declares the C interface's functions for ctypes.

The library is looked for, in order: the file named by KVRA2_LIBRARY; the
build tree this package sits in (``build/src``), when it is run from a
clone; the installed library by its soname; the build tree's library that
``pip install ./python`` found (kvra2/_built_with.py). The calls that make,
draw and write a symbol release the GIL, so many threads run them in
parallel.
"""

from __future__ import annotations

import ctypes
import ctypes.util
import os
from pathlib import Path
from types import SimpleNamespace
from typing import Optional

SONAME = "libkvra2.so.1"


class Finding(ctypes.Structure):
    _fields_ = [
        ("kind", ctypes.c_int),
        ("severity", ctypes.c_int),
        ("ai", ctypes.c_char_p),
        ("position", ctypes.c_long),
        ("system_error", ctypes.c_int),
        ("message", ctypes.c_char_p),
    ]


class Hint(ctypes.Structure):
    _fields_ = [
        ("kind", ctypes.c_int),
        ("setting", ctypes.c_int),
        ("value", ctypes.c_double),
    ]


class Description(ctypes.Structure):
    _fields_ = [
        ("width_mm", ctypes.c_double),
        ("height_mm", ctypes.c_double),
        ("module_width_mm", ctypes.c_double),
        ("bar_height_mm", ctypes.c_double),
        ("margin_x_mm", ctypes.c_double),
        ("margin_y_mm", ctypes.c_double),
        ("bar_width_reduction_mm", ctypes.c_double),
        ("dpi", ctypes.c_float),
        ("whole_dots", ctypes.c_int),
        ("rotation", ctypes.c_int),
        ("width_px", ctypes.c_int),
        ("height_px", ctypes.c_int),
        ("module_count", ctypes.c_size_t),
        ("bar_count", ctypes.c_size_t),
    ]


class Bar(ctypes.Structure):
    _fields_ = [
        ("x_mm", ctypes.c_double),
        ("y_mm", ctypes.c_double),
        ("width_mm", ctypes.c_double),
        ("height_mm", ctypes.c_double),
        ("first_module", ctypes.c_size_t),
        ("module_count", ctypes.c_size_t),
    ]


class TextLine(ctypes.Structure):
    _fields_ = [
        ("shown", ctypes.c_int),
        ("x_mm", ctypes.c_double),
        ("y_mm", ctypes.c_double),
        ("size_pt", ctypes.c_double),
        ("band_mm", ctypes.c_double),
        ("text", ctypes.c_char_p),
        ("font", ctypes.c_char_p),
    ]


class ScanLine(ctypes.Structure):
    _fields_ = [
        ("grade", ctypes.c_int),
        ("decoded", ctypes.c_int),
        ("symbol_contrast", ctypes.c_double),
        ("minimum_reflectance", ctypes.c_double),
        ("maximum_reflectance", ctypes.c_double),
        ("minimum_edge_contrast", ctypes.c_double),
        ("modulation", ctypes.c_double),
        ("defects", ctypes.c_double),
        ("decodability", ctypes.c_double),
        ("quiet_zone_left", ctypes.c_double),
        ("quiet_zone_right", ctypes.c_double),
        ("grade_decode", ctypes.c_int),
        ("grade_symbol_contrast", ctypes.c_int),
        ("grade_minimum_reflectance", ctypes.c_int),
        ("grade_minimum_edge_contrast", ctypes.c_int),
        ("grade_modulation", ctypes.c_int),
        ("grade_defects", ctypes.c_int),
        ("grade_decodability", ctypes.c_int),
        ("grade_quiet_zones", ctypes.c_int),
    ]


class PrintFault(ctypes.Structure):
    _fields_ = [
        ("white", ctypes.c_int),
        ("along_bars", ctypes.c_int),
        ("from_top", ctypes.c_int),
        ("position", ctypes.c_double),
        ("dot", ctypes.c_int),
        ("width", ctypes.c_double),
        ("head_dpi", ctypes.c_double),
        ("element", ctypes.c_int),
        ("reflectance", ctypes.c_double),
        ("bar_reflectance", ctypes.c_double),
    ]


# kvra2_write_callback: (context, bytes, length) -> 0 or an errno value.
WriteCallback = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p, ctypes.c_size_t)

_p = ctypes.c_void_p
_pp = ctypes.POINTER(ctypes.c_void_p)
_int = ctypes.c_int
_size = ctypes.c_size_t
_float = ctypes.c_float
_double = ctypes.c_double
_text = ctypes.c_char_p

# name: (result, argument types)
_PROTOTYPES = {
    # version.h, status.h
    "kvra2_version": (_int, []),
    "kvra2_release_thread_memory": (None, []),
    "kvra2_version_string": (_text, []),
    "kvra2_status_text": (_text, [_int]),
    # request.h
    "kvra2_request_create": (_int, [_pp]),
    "kvra2_request_copy": (_int, [_p, _pp]),
    "kvra2_request_destroy": (None, [_p]),
    "kvra2_request_set_data": (_int, [_p, _text, _size]),
    "kvra2_request_data": (_p, [_p, ctypes.POINTER(_size)]),  # not NUL-terminated
    "kvra2_request_set_gs1": (_int, [_p, _int]),
    "kvra2_request_set_escapes": (_int, [_p, _int]),
    "kvra2_request_set_gs1_check": (_int, [_p, _int]),
    "kvra2_request_set_module_width": (_int, [_p, _float]),
    "kvra2_request_set_bar_height": (_int, [_p, _float]),
    "kvra2_request_set_margin_x": (_int, [_p, _float]),
    "kvra2_request_set_margin_y": (_int, [_p, _float]),
    "kvra2_request_set_quiet_zone": (_int, [_p, _float]),
    "kvra2_request_set_bar_width_reduction": (_int, [_p, _float, _int]),
    "kvra2_request_set_text": (_int, [_p, _int]),
    "kvra2_request_set_text_size": (_int, [_p, _float]),
    "kvra2_request_set_text_font": (_int, [_p, _text]),
    "kvra2_request_set_text_fit": (_int, [_p, _int]),
    "kvra2_request_set_text_align": (_int, [_p, _int]),
    "kvra2_request_set_text_bold": (_int, [_p, _int]),
    "kvra2_request_set_text_gap": (_int, [_p, _float]),
    "kvra2_request_set_dpi": (_int, [_p, _float]),
    "kvra2_request_set_layout": (_int, [_p, _int]),
    "kvra2_request_set_format": (_int, [_p, _int]),
    "kvra2_request_format": (_int, [_p]),
    "kvra2_request_set_rotation": (_int, [_p, _int]),
    "kvra2_request_set_gs1_input": (_int, [_p, _int]),
    "kvra2_request_set_gs1_check_digits": (_int, [_p, _int]),
    "kvra2_request_set_colours": (_int, [_p, ctypes.c_uint32, ctypes.c_uint32]),
    "kvra2_request_set_code_sets": (_int, [_p, _int]),
    "kvra2_request_set_svg_pixels": (_int, [_p, _int]),
    "kvra2_request_set_svg_text": (_int, [_p, _int]),
    "kvra2_request_set_pdf_page": (_int, [_p, _int]),
    "kvra2_request_set_pdf_grid": (_int, [_p, _int, _int]),
    "kvra2_request_set_pdf_spacing": (_int, [_p, _float, _float]),
    "kvra2_request_set_zpl_form": (_int, [_p, _int]),
    "kvra2_request_set_zpl_origin": (_int, [_p, _int, _int]),
    "kvra2_request_set_zpl_fragment": (_int, [_p, _int]),
    # symbol.h
    "kvra2_request_check": (_int, [_p, _pp]),
    "kvra2_symbol_create": (_int, [_p, _pp, _pp]),
    "kvra2_symbol_destroy": (None, [_p]),
    "kvra2_encode": (_int, [_p, _pp, _pp]),
    "kvra2_symbol_describe": (_int, [_p, ctypes.POINTER(Description)]),
    "kvra2_symbol_modules": (_text, [_p]),
    "kvra2_symbol_bar": (_int, [_p, _size, ctypes.POINTER(Bar)]),
    "kvra2_symbol_text_line": (_int, [_p, ctypes.POINTER(TextLine)]),
    "kvra2_symbol_pixels": (_int, [_p, _int, _p, _size, _size, _pp]),
    "kvra2_free": (None, [_p]),
    # findings.h
    "kvra2_findings_count": (_size, [_p]),
    "kvra2_findings_at": (ctypes.POINTER(Finding), [_p, _size]),
    "kvra2_findings_hint": (_int, [_p, _size, ctypes.POINTER(Hint)]),
    "kvra2_findings_destroy": (None, [_p]),
    "kvra2_printable_text": (_size, [_p, _size, _p, _size]),  # bytes with NULs in them
    # output.h
    "kvra2_write_memory": (_int, [_p, _int, _pp, ctypes.POINTER(_size), _pp]),
    "kvra2_write_callback_to": (_int, [_p, _int, WriteCallback, _p, _pp]),
    "kvra2_write_fd": (_int, [_p, _int, _int, _pp]),
    "kvra2_write_file": (_int, [_p, _int, _text, _pp]),
    "kvra2_request_write_file": (_int, [_p, _int, _text, _pp]),
    "kvra2_write_pdf_pages": (_int, [_pp, _size, WriteCallback, _p, _pp]),
    # verify.h
    "kvra2_verify_options_create": (_int, [_pp]),
    "kvra2_verify_options_destroy": (None, [_p]),
    "kvra2_verify_options_set_dpi": (_int, [_p, _double]),
    "kvra2_verify_options_set_expected": (_int, [_p, _p, _size]),
    "kvra2_verify_file": (_int, [_text, _p, _pp]),
    "kvra2_verify_grey": (_int, [_p, _int, _int, _size, _p, _pp]),
    "kvra2_verification_destroy": (None, [_p]),
    "kvra2_verification_found": (_int, [_p]),
    "kvra2_verification_problem": (_text, [_p]),
    "kvra2_verification_grade": (_double, [_p]),
    "kvra2_verification_grade_text": (_text, [_p]),
    "kvra2_verification_data": (_p, [_p, ctypes.POINTER(_size), ctypes.POINTER(_int)]),  # FNC1 as byte 29
    "kvra2_verification_expected": (_int, [_p]),
    "kvra2_verification_outcome": (_int, [_p, _double, ctypes.POINTER(_int)]),
    "kvra2_verification_line_count": (_size, [_p]),
    "kvra2_verification_line": (_int, [_p, _size, ctypes.POINTER(ScanLine)]),
    "kvra2_verification_size": (_int, [_p, ctypes.POINTER(_double), ctypes.POINTER(_double), ctypes.POINTER(_double)]),
    "kvra2_verification_print_fault_count": (_size, [_p]),
    "kvra2_verification_print_fault": (_int, [_p, _size, ctypes.POINTER(PrintFault)]),
    "kvra2_verification_report": (_text, [_p, _int]),
    "kvra2_verification_cause_count": (_size, [_p]),
    "kvra2_verification_cause": (_text, [_p, _size]),
    "kvra2_verification_picture": (_int, [_p, _pp, ctypes.POINTER(_size)]),
}


def _in_tree_library() -> Optional[Path]:
    # Only from a clone: the package's folder is python/kvra2 beside the
    # C headers, so that an installed package never loads a stray file.
    root = Path(__file__).resolve().parent.parent.parent
    if not (root / "include" / "kvra2" / "api.h").is_file():
        return None
    candidate = root / "build" / "src" / SONAME
    return candidate if candidate.is_file() else None


def _candidates() -> list:
    named = os.environ.get("KVRA2_LIBRARY")
    if named:
        return [named]  # asked for by name: nothing else stands in for it
    found = []
    in_tree = _in_tree_library()
    if in_tree is not None:
        found.append(str(in_tree))
    found.append(SONAME)
    system = ctypes.util.find_library("kvra2")
    if system is not None and system != SONAME:
        found.append(system)
    try:
        from ._built_with import LIBRARY  # written when pip installed the package
    except ImportError:
        LIBRARY = None
    if LIBRARY:
        found.append(LIBRARY)
    return found


# The calls that do the work: through CDLL, which releases the GIL for
# them. The others (setters, accessors, releases) take microseconds, less
# than handing the GIL over and back would cost other threads, so they are
# called through PyDLL, which keeps it. Each release is a handover when
# threads wait, so a file is one call (kvra2_write_file opens, writes and
# renames) rather than os.open, write, close and rename.
_RELEASING_THE_GIL = frozenset(
    ["kvra2_symbol_create", "kvra2_encode", "kvra2_request_check", "kvra2_write_memory", "kvra2_write_fd",
     "kvra2_write_file", "kvra2_request_write_file", "kvra2_symbol_pixels", "kvra2_write_callback_to",
     "kvra2_write_pdf_pages", "kvra2_verify_file", "kvra2_verify_grey", "kvra2_verification_picture"]
)


def _load() -> SimpleNamespace:
    problems = []
    for candidate in _candidates():
        try:
            releasing = ctypes.CDLL(candidate)
            keeping = ctypes.PyDLL(candidate)  # the same library, loaded once
        except OSError as error:
            problems.append(str(error))
            continue
        functions = SimpleNamespace(path=candidate)
        for name, (result, arguments) in _PROTOTYPES.items():
            function = getattr(releasing if name in _RELEASING_THE_GIL else keeping, name)
            function.restype = result
            function.argtypes = arguments
            setattr(functions, name, function)
        return functions
    raise ImportError("kvra2: cannot load libkvra2 (set KVRA2_LIBRARY to its path): " + "; ".join(problems))


lib = _load()

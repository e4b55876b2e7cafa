"""Every argument checked once, before it reaches the C interface.

ctypes converts a Python number to a C int or float without a word when
it does not fit: 2**32 + 90 arrives as 90, 90.7 as 90, True as 1, and a
float too small or too large for C's float as 0 or infinity. So each
option's value is checked here for its type and range, and turned into the
C call's arguments, or refused:

- TypeError for a value of the wrong type (bool is no number here, and a
  float no whole number), naming the argument and what it takes;
- kvra2.ArgumentError (a kvra2.Error and a ValueError, the C status
  KVRA2_ERROR_ARGUMENT) for a value outside its range, naming the argument
  and the range.
"""

from __future__ import annotations

import ctypes
import math
import numbers
import operator
from typing import Any, Callable, Dict, Iterable, List, Tuple, Union

from .constants import LONGEST_FONT_NAME, CodeSets, Format, Layout, PixelLayout, Status, Unit, ZplForm
from .errors import error_for

_EXTENSIONS = {"png": Format.PNG, "svg": Format.SVG, "pbm": Format.PBM, "zpl": Format.ZPL, "pdf": Format.PDF}
_UNITS = {"mm": Unit.MM, "dots": Unit.DOTS}
_ROTATIONS = (0, 90, 180, 270)
# The tool's --zpl names.
_ZPL_NAMES = {"hex": ZplForm.GRAPHIC_HEX, "z64": ZplForm.GRAPHIC_Z64, "auto": ZplForm.NATIVE_OR_Z64}
_LARGEST_COLOUR = 0xFFFFFFFF
_SMALLEST_NORMAL_FLOAT = 2.0**-126  # FLT_MIN


def _shown(value: Any) -> str:
    """The value as a message shows it: a long one cut short, a huge int by
    its size (Python refuses to write out ints of thousands of digits)."""
    if isinstance(value, int) and value.bit_length() > 128:
        return f"an int of {value.bit_length()} bits"
    try:
        text = repr(value)
    except Exception:  # a value whose repr fails is still refused, by its type
        return f"a {type(value).__name__}"
    return text if len(text) <= 40 else text[:37] + "..."


def _out_of_range(name: str, value: Any, allowed: str) -> Exception:
    return error_for(Status.ARGUMENT, message=f"{name}: {_shown(value)} is outside its range ({allowed})")


def _wrong_type(name: str, value: Any, wanted: str) -> TypeError:
    return TypeError(f"{name}: {wanted} is needed, not {type(value).__name__} {_shown(value)}")


def whole_number(name: str, value: Any, allowed: Iterable[int], allowed_text: str, wanted: str = "an int") -> int:
    """An int (an IntEnum too) among allowed; bool and float are refused."""
    if isinstance(value, bool):
        raise _wrong_type(name, value, wanted)
    try:
        number = operator.index(value)
    except TypeError:
        raise _wrong_type(name, value, wanted) from None
    if number not in allowed:
        raise _out_of_range(name, value, allowed_text)
    return number


def flag(name: str, value: Any) -> int:
    """True or False (the ints 0 and 1 too), as the C int 1 or 0."""
    if isinstance(value, bool):
        return int(value)
    return whole_number(name, value, (0, 1), "True or False", "True or False")


def _c_float(name: str, value: Any, test: Callable[[float], bool], allowed: str) -> float:
    """A real number (bool refused) that passes test and stays itself as C's float."""
    if isinstance(value, bool) or not isinstance(value, numbers.Real):
        raise _wrong_type(name, value, "a number (int or float)")
    try:
        number = float(value)
    except OverflowError:  # an int past any float
        raise _out_of_range(name, value, allowed) from None
    if not (math.isfinite(number) and test(number)):
        raise _out_of_range(name, value, allowed)
    # Rounded to C's float the value may only lose digits: not become
    # infinite, nor 0, nor one of the few digits below its normal range.
    single = abs(ctypes.c_float(number).value)
    if not math.isfinite(single) or (number != 0.0 and single < _SMALLEST_NORMAL_FLOAT):
        raise _out_of_range(name, value, allowed + ", within C's float: about 1.2e-38 to 3.4e38")
    return number


def positive(name: str, value: Any) -> float:
    return _c_float(name, value, lambda x: x > 0, "finite, more than 0")


def not_negative(name: str, value: Any) -> float:
    return _c_float(name, value, lambda x: x >= 0, "finite, 0 or more")


def finite(name: str, value: Any) -> float:
    return _c_float(name, value, lambda x: True, "finite")


def colour(name: str, value: Any) -> int:
    return whole_number(name, value, range(_LARGEST_COLOUR + 1), "0xAARRGGBB: 0 to 0xFFFFFFFF")


def font_name(name: str, value: Any) -> bytes:
    if not isinstance(value, str):
        raise _wrong_type(name, value, "a family name (str)")
    encoded = value.encode("utf-8")
    if b"\0" in encoded or len(encoded) > LONGEST_FONT_NAME:
        raise error_for(Status.ARGUMENT, message=f"{name}: at most {LONGEST_FONT_NAME} bytes, no NUL: {_shown(value)}")
    return encoded


def _named(name: str, value: Any, names: Dict[str, Any], enum: Any) -> Any:
    """A member of enum (or its int), or its name in names (any case)."""
    listed = ", ".join(f"{enum.__name__}.{member.name}" for member in enum) + " or " + ", ".join(map(repr, names))
    if isinstance(value, str):
        chosen = names.get(value.lower())
        if chosen is None:
            raise _out_of_range(name, value, listed)
        return chosen
    return enum(whole_number(name, value, [int(m) for m in enum], listed, f"a kvra2.{enum.__name__} or a str"))


def output_format(name: str, value: Any) -> Format:
    """A kvra2.Format, or a format's name or extension ("png", ".svg")."""
    return _named(name, value.lstrip(".") if isinstance(value, str) else value, _EXTENSIONS, Format)


def unit(name: str, value: Any) -> Unit:
    return _named(name, value, _UNITS, Unit)


def _member(name: str, value: Any, enum: Any) -> Any:
    """A member of enum, or its int."""
    listed = ", ".join(f"{enum.__name__}.{member.name}" for member in enum)
    return enum(whole_number(name, value, [int(m) for m in enum], listed, f"a kvra2.{enum.__name__}"))


def code_sets(name: str, value: Any) -> CodeSets:
    """A kvra2.CodeSets, or its name ("shortest", "rules")."""
    return _named(name, value, {member.name.lower(): member for member in CodeSets}, CodeSets)


def zpl_form(name: str, value: Any) -> ZplForm:
    """A kvra2.ZplForm, its name ("native_or_z64", ...) or the tool's --zpl name ("auto", "hex", ...)."""
    return _named(name, value, {**{member.name.lower(): member for member in ZplForm}, **_ZPL_NAMES}, ZplForm)


def layout(name: str, value: Any) -> Layout:
    return _member(name, value, Layout)


def pixel_layout(name: str, value: Any) -> PixelLayout:
    return _member(name, value, PixelLayout)


def size(name: str, value: Any) -> int:
    """A count of pixels: an int, 0 or more."""
    return whole_number(name, value, range(0, 1 << 31), "0 to 2^31 - 1")


def rotation(name: str, value: Any) -> int:
    return whole_number(name, value, _ROTATIONS, "0, 90, 180 or 270")


# Keyword option: (C setter, check turning the value into the setter's arguments).
SETTERS: Dict[str, Tuple[str, Callable[[str, Any], Union[int, float, bytes]]]] = {
    "gs1": ("kvra2_request_set_gs1", flag),
    "escapes": ("kvra2_request_set_escapes", flag),
    "gs1_check": ("kvra2_request_set_gs1_check", flag),
    "module_width": ("kvra2_request_set_module_width", positive),
    "bar_height": ("kvra2_request_set_bar_height", positive),
    "margin_x": ("kvra2_request_set_margin_x", not_negative),
    "margin_y": ("kvra2_request_set_margin_y", not_negative),
    "quiet_zone": ("kvra2_request_set_quiet_zone", not_negative),
    "text": ("kvra2_request_set_text", flag),
    "text_size": ("kvra2_request_set_text_size", positive),
    "text_font": ("kvra2_request_set_text_font", font_name),
    "text_fit": ("kvra2_request_set_text_fit", flag),
    "dpi": ("kvra2_request_set_dpi", positive),
    "layout": ("kvra2_request_set_layout", layout),
    "format": ("kvra2_request_set_format", output_format),
    "rotation": ("kvra2_request_set_rotation", rotation),
    "code_sets": ("kvra2_request_set_code_sets", code_sets),
    "zpl_form": ("kvra2_request_set_zpl_form", zpl_form),
    "svg_text": ("kvra2_request_set_svg_text", flag),
}

# Set together, by one C call each: see request_calls().
PAIRED = ("bar_width_reduction", "bar_width_reduction_unit", "bars", "ground")

OPTIONS = tuple(SETTERS) + PAIRED

# The colours the C request starts with, needed when only one is given.
_BLACK = 0xFF000000
_WHITE = 0xFFFFFFFF


def request_calls(options: Dict[str, Any]) -> List[Tuple[str, str, Tuple[Any, ...]]]:
    """(option, C setter, arguments) for every option given (None keeps the
    default), each value checked, all before the first C call is made."""
    calls = [
        (name, SETTERS[name][0], (SETTERS[name][1](name, value),))
        for name, value in options.items()
        if value is not None and name in SETTERS
    ]
    reduction, given_unit = options.get("bar_width_reduction"), options.get("bar_width_reduction_unit")
    chosen_unit = Unit.MM if given_unit is None else unit("bar_width_reduction_unit", given_unit)
    if reduction is not None:
        amount = finite("bar_width_reduction", reduction)
        calls.append(("bar_width_reduction", "kvra2_request_set_bar_width_reduction", (amount, int(chosen_unit))))
    bars, ground = options.get("bars"), options.get("ground")
    if bars is not None or ground is not None:
        pair = (_BLACK if bars is None else colour("bars", bars), _WHITE if ground is None else colour("ground", ground))
        calls.append(("bars, ground", "kvra2_request_set_colours", pair))
    return calls

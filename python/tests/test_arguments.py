"""Every number is checked for its type and range before the C call: none is
changed on its way (ctypes would wrap, truncate or round it silently), and
no memory is taken for a size the library has not vouched for."""

import ctypes
import math
import tracemalloc
from fractions import Fraction

import numpy
import pytest
from hypothesis import HealthCheck, given, settings
from hypothesis import strategies as st

import kvra2
from kvra2 import _arguments

# (options, exception, words the message holds: the argument, and the range or type)
BAD_ARGUMENTS = [
    ({"rotation": 2**70}, kvra2.ArgumentError, ["rotation:", "0, 90, 180 or 270"]),
    ({"rotation": 2**32 + 90}, kvra2.ArgumentError, ["rotation:", "4294967386"]),
    ({"rotation": -90}, kvra2.ArgumentError, ["rotation:"]),
    ({"rotation": 10**5000}, kvra2.ArgumentError, ["rotation: an int of 16610 bits"]),
    ({"rotation": 90.7}, TypeError, ["rotation:", "float"]),
    ({"rotation": 90.0}, TypeError, ["rotation:", "an int"]),
    ({"rotation": True}, TypeError, ["rotation:", "bool"]),
    ({"rotation": "90"}, TypeError, ["rotation:", "str"]),
    ({"layout": 2**32 + 2}, kvra2.ArgumentError, ["layout:", "Layout.EXACT"]),
    ({"layout": False}, TypeError, ["layout:", "bool"]),
    ({"layout": "exact"}, TypeError, ["layout:", "kvra2.Layout"]),
    ({"format": 2**32 + 1}, kvra2.ArgumentError, ["format:", "'png'"]),
    ({"format": True}, TypeError, ["format:", "bool"]),
    ({"format": 1.0}, TypeError, ["format:", "float"]),
    ({"format": "parsec"}, kvra2.ArgumentError, ["format:", "'svg'"]),
    ({"bar_width_reduction": 0.01, "bar_width_reduction_unit": "parsec"}, kvra2.ArgumentError,
     ["bar_width_reduction_unit:", "'mm', 'dots'"]),
    ({"bar_width_reduction_unit": "parsec"}, kvra2.ArgumentError, ["bar_width_reduction_unit:"]),
    ({"bar_width_reduction": 0.01, "bar_width_reduction_unit": 2}, kvra2.ArgumentError, ["Unit.DOTS"]),
    ({"bar_width_reduction": 0.01, "bar_width_reduction_unit": True}, TypeError, ["bar_width_reduction_unit:"]),
    ({"bar_width_reduction": float("nan")}, kvra2.ArgumentError, ["bar_width_reduction:", "finite"]),
    ({"bar_width_reduction": 10**400}, kvra2.ArgumentError, ["bar_width_reduction:", "finite"]),
    ({"bar_width_reduction": "0.01"}, TypeError, ["bar_width_reduction:", "str"]),
    ({"module_width": True}, TypeError, ["module_width:", "bool"]),
    ({"module_width": "0.5"}, TypeError, ["module_width:", "str"]),
    ({"module_width": 0}, kvra2.ArgumentError, ["module_width:", "more than 0"]),
    ({"module_width": 1e-50}, kvra2.ArgumentError, ["module_width:", "C's float"]),  # 0 as C's float
    ({"module_width": 1e39}, kvra2.ArgumentError, ["module_width:", "C's float"]),  # infinite as C's float
    ({"module_width": 10**400}, kvra2.ArgumentError, ["module_width:"]),  # past any float
    ({"margin_x": -1e-300}, kvra2.ArgumentError, ["margin_x:", "0 or more"]),
    ({"margin_y": 1e-46}, kvra2.ArgumentError, ["margin_y:", "C's float"]),
    ({"text_size": 1e-40}, kvra2.ArgumentError, ["text_size:", "C's float"]),  # few digits left as C's float
    ({"quiet_zone": float("inf")}, kvra2.ArgumentError, ["quiet_zone:", "finite"]),
    ({"dpi": float("nan")}, kvra2.ArgumentError, ["dpi:", "finite"]),
    ({"dpi": complex(300, 0)}, TypeError, ["dpi:", "complex"]),
    ({"text_size": [12]}, TypeError, ["text_size:", "list"]),
    ({"gs1": 2}, kvra2.ArgumentError, ["gs1:", "True or False"]),
    ({"gs1": "no"}, TypeError, ["gs1:", "str"]),
    ({"text": 0.0}, TypeError, ["text:", "float"]),
    ({"escapes": None, "text_fit": "yes"}, TypeError, ["text_fit:"]),
    ({"bars": 1.5}, TypeError, ["bars:", "float"]),
    ({"bars": True}, TypeError, ["bars:", "bool"]),
    ({"ground": -1}, kvra2.ArgumentError, ["ground:", "0xFFFFFFFF"]),
    ({"ground": 2**64}, kvra2.ArgumentError, ["ground:"]),
    ({"text_font": b"Sans"}, TypeError, ["text_font:", "bytes"]),
    ({"gs1_input": "xml"}, kvra2.ArgumentError, ["gs1_input:", "'digital_link'"]),
    ({"gs1_input": 3}, kvra2.ArgumentError, ["gs1_input:", "Gs1Input.SCANNED"]),
    ({"gs1_check_digits": 2}, kvra2.ArgumentError, ["gs1_check_digits:", "True or False"]),
    ({"text_align": "center "}, kvra2.ArgumentError, ["text_align:", "'centre'"]),
    ({"text_align": 1.0}, TypeError, ["text_align:", "float"]),
    ({"text_bold": "yes"}, TypeError, ["text_bold:", "str"]),
    ({"text_gap": -0.5}, kvra2.ArgumentError, ["text_gap:", "0 or more"]),
    ({"svg_pixels": 2**32 + 1}, kvra2.ArgumentError, ["svg_pixels:"]),
    ({"pdf_page": "a3"}, kvra2.ArgumentError, ["pdf_page:", "'letter'"]),
    ({"pdf_grid": (2, 101)}, kvra2.ArgumentError, ["pdf_grid:", "0 to 100"]),
    ({"pdf_grid": (2**32 + 2, 3)}, kvra2.ArgumentError, ["pdf_grid:"]),
    ({"pdf_grid": (2.0, 3)}, TypeError, ["pdf_grid:", "float"]),
    ({"pdf_grid": 2}, TypeError, ["pdf_grid:", "a pair (columns, rows)"]),
    ({"pdf_grid": (1, 2, 3)}, TypeError, ["pdf_grid:", "a pair"]),
    ({"pdf_grid": "2x3"}, TypeError, ["pdf_grid:", "str"]),
    ({"pdf_spacing": (10, -1)}, kvra2.ArgumentError, ["pdf_spacing:", "0 or more"]),
    ({"pdf_spacing": (1e39, 0)}, kvra2.ArgumentError, ["pdf_spacing:", "C's float"]),
    ({"pdf_spacing": 10}, TypeError, ["pdf_spacing:", "(margin_mm, gap_mm)"]),
    ({"zpl_origin": (-1, 0)}, kvra2.ArgumentError, ["zpl_origin:", "0 to 32000"]),
    ({"zpl_origin": (0, 32001)}, kvra2.ArgumentError, ["zpl_origin:"]),
    ({"zpl_origin": (0, True)}, TypeError, ["zpl_origin:", "bool"]),
    ({"zpl_fragment": None, "zpl_origin": None, "format": "gif"}, kvra2.ArgumentError, ["format:", "'eps'", "'ps'"]),
]


def _raises(call, exception, words):
    with pytest.raises(exception) as raised:
        call()
    for word in words:
        assert word in str(raised.value)
    if issubclass(exception, kvra2.Error):
        assert isinstance(raised.value, ValueError) and raised.value.status == kvra2.Status.ARGUMENT
    else:
        assert not isinstance(raised.value, kvra2.Error)


@pytest.mark.parametrize("options, exception, words", BAD_ARGUMENTS)
def test_a_bad_argument_is_refused_by_every_call_that_takes_it(tmp_path, options, exception, words):
    _raises(lambda: kvra2.Label("ABC", **options), exception, words)
    _raises(lambda: kvra2.LabelMaker(**options), exception, words)
    _raises(lambda: kvra2.encode("ABC", **options), exception, words)
    _raises(lambda: kvra2.check(**options), exception, words)
    _raises(lambda: kvra2.Label("ABC").replace(**options), exception, words)
    assert list(tmp_path.iterdir()) == []


@pytest.mark.parametrize(
    "call, exception, words",
    [
        (lambda label: label.write(True), TypeError, ["format:", "bool"]),
        (lambda label: label.write(2**32 + 1), kvra2.ArgumentError, ["format:"]),
        (lambda label: label.save("label.png", 1.0), TypeError, ["format:"]),
        (lambda label: label.save("label.parsec"), kvra2.ArgumentError, ["format:", "'parsec'"]),
        (lambda label: label.pixels(2**32 + 2), kvra2.ArgumentError, ["layout:", "PixelLayout.GREY8"]),
        (lambda label: label.pixels(True), TypeError, ["layout:", "bool"]),
        (lambda label: label.pixels(2.0), TypeError, ["layout:", "float"]),
        (lambda label: kvra2.Pixels(kvra2.PixelLayout.GREY8, -1, 10), kvra2.ArgumentError, ["width:"]),
        (lambda label: kvra2.Pixels(kvra2.PixelLayout.GREY8, 10, 2.5), TypeError, ["height:"]),
        (lambda label: kvra2.Pixels(kvra2.PixelLayout.GREY8, 2**30, 2**30), kvra2.ArgumentError, ["width, height:"]),
    ],
)
def test_the_calls_of_a_label_check_their_numbers(tmp_path, monkeypatch, call, exception, words):
    monkeypatch.chdir(tmp_path)
    _raises(lambda: call(kvra2.Label("ABC")), exception, words)
    assert list(tmp_path.iterdir()) == []


@pytest.mark.parametrize(
    "options",
    [
        {"rotation": kvra2.Layout.EXACT * 45, "layout": kvra2.Layout.EXACT, "format": kvra2.Format.SVG},
        {"rotation": numpy.int64(270), "dpi": numpy.float32(203), "module_width": Fraction(1, 2)},
        {"gs1": 0, "escapes": 1, "text": True, "text_fit": False},
        {"format": ".PDF", "bar_width_reduction": 1, "bar_width_reduction_unit": "DOTS"},
        {"bar_width_reduction": -0.01, "bar_width_reduction_unit": kvra2.Unit.MM, "bars": numpy.uint32(0xFF0000FF)},
        {"margin_x": 0, "margin_y": 0.0, "quiet_zone": 10, "text_size": 8},
        {"pdf_grid": (numpy.int64(2), 3), "pdf_spacing": [Fraction(5, 2), 0], "zpl_origin": [numpy.uint16(5), 0],
         "text_gap": Fraction(3, 2), "text_align": kvra2.TextAlign.RIGHT, "gs1_input": "SCANNED", "pdf_page": 1},
    ],
)
def test_numbers_in_range_of_any_integral_or_real_type_are_taken(options):
    label = kvra2.Label("ABC", **options)
    if "rotation" in options:
        assert label.describe().rotation == int(options["rotation"])


def test_a_label_too_large_to_draw_is_refused_before_its_memory_is_taken():
    label = kvra2.Label("x", dpi=35000)  # 45474 x 54062 pixels: 2.46 GB in bytes
    tracemalloc.start()
    try:
        with pytest.raises(kvra2.RenderError) as raised:
            label.pixels()
        peak = tracemalloc.get_traced_memory()[1]
    finally:
        tracemalloc.stop()
    assert "45474 x 54062 pixels" in str(raised.value) and str(kvra2.LARGEST_PIXELS) in str(raised.value)
    assert peak < 1 << 20


def test_the_largest_image_is_what_the_library_draws():
    assert kvra2.LARGEST_PIXELS == (2**31 - 1) // 4


# The property: for any value of any option, a clear exception naming the
# option, or a label made of exactly that value.
ANY_VALUE = st.one_of(
    st.none(),
    st.booleans(),
    st.integers(),
    st.integers(min_value=-(2**80), max_value=2**80),
    st.sampled_from([0, 1, 2, 90, 180, 270, 300, 2**31, 2**32 + 90, 0xFFFFFFFF]),
    st.floats(),
    st.floats(min_value=1e-3, max_value=1e3),
    st.text(max_size=40),
    st.sampled_from(["png", "SVG", ".pdf", "mm", "dots", "parsec", "Sans"]),
    st.binary(max_size=8),
)


def _unchanged(name, value, label):
    """The value as the label was made of it: what reached the C call is the value."""
    if name == "rotation":
        return label.describe().rotation == value
    if name == "dpi":
        return label.describe().dpi == ctypes.c_float(value).value
    checked = _arguments.SETTERS[name][1](name, value) if name in _arguments.SETTERS else None
    if isinstance(checked, float):  # C's float keeps 24 bits of it
        return math.isclose(ctypes.c_float(checked).value, value, rel_tol=2**-23)
    if isinstance(value, int) and not isinstance(value, bool) and checked is not None:
        return checked == value
    return True


@settings(max_examples=1000, deadline=None, derandomize=True, suppress_health_check=list(HealthCheck))
@given(name=st.sampled_from(sorted(_arguments.OPTIONS)), value=ANY_VALUE, other=ANY_VALUE)
def test_any_value_is_refused_clearly_or_taken_unchanged(name, value, other):
    # Without a text line, which the library shrinks half a point at a time
    # from the size asked for: slow from hundreds of points.
    options = {"text": False, name: value}
    if name == "bar_width_reduction_unit":
        options["bar_width_reduction"] = other  # the unit alone is checked too, but sets nothing
    try:
        label = kvra2.Label("ABC", **options)
    except TypeError as error:
        assert str(error).split(":")[0] in options, str(error)
    except kvra2.ArgumentError as error:
        assert str(error).split(":")[0] in options or str(error).startswith("bars, ground"), str(error)
    except (kvra2.GeometryError, kvra2.DataError, kvra2.RenderError, kvra2.Gs1Error) as error:
        assert str(error)  # settings the library checked and refused, with their reason
    else:
        for option, given_value in options.items():
            if given_value is not None:
                assert _unchanged(option, given_value, label), (option, given_value)

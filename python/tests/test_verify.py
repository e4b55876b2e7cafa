"""kvra2.verify: the tool's verification from any form of image, its values read whole."""

import io
import json
from pathlib import Path

import numpy
import pytest
from PIL import Image

import kvra2
from conftest import run_tool

DATA = "ABC123"


@pytest.fixture(scope="module")
def label():
    return kvra2.Label(DATA)


@pytest.fixture(scope="module")
def png_file(tmp_path_factory, label):
    path = tmp_path_factory.mktemp("verify") / "label.png"
    label.save(path)
    return path


# Each form an image may take, from the label's PNG file.
IMAGE_FORMS = {
    "str path": lambda path: str(path),
    "Path": lambda path: Path(path),
    "bytes of the file": lambda path: path.read_bytes(),
    "numpy uint8": lambda path: numpy.asarray(Image.open(path).convert("L")),
    "numpy, every other column dropped and put back": lambda path: numpy.repeat(
        numpy.asarray(Image.open(path).convert("L")), 2, axis=1)[:, ::2],  # not contiguous
    "PIL image L": lambda path: Image.open(path).convert("L"),
    "kvra2.Pixels GREY8": lambda path: kvra2.Label(DATA).pixels(kvra2.PixelLayout.GREY8),
    "memoryview 2-D": lambda path: memoryview(numpy.asarray(Image.open(path).convert("L")).copy()),
}


@pytest.mark.parametrize("form", sorted(IMAGE_FORMS))
def test_every_form_of_image_is_graded_alike(png_file, form):
    result = kvra2.verify(IMAGE_FORMS[form](png_file), dpi=300, expected=DATA)
    assert result.found and result.problem == ""
    assert (result.grade, result.grade_text, result.data, result.gs1, result.expected) == (
        4.0, "4.0/10/660", DATA.encode(), False, True)
    assert len(result.lines) == 10 and all(line.grade == 4 and line.decoded is True for line in result.lines)
    assert result.size.module_mm == pytest.approx(0.508, abs=0.001)


def test_the_reports_are_the_tools(tool, png_file, tmp_path):
    picture = tmp_path / "report.png"
    done = run_tool(tool, "verify", str(png_file), "--dpi", "300", "--expect", DATA)
    assert done.returncode == 0, done.stderr
    result = kvra2.verify(png_file, dpi=300, expected=DATA)
    assert result.report() == result.report(kvra2.ReportFormat.TEXT) == str(result) == done.stdout
    done = run_tool(tool, "verify", str(png_file), "--json", "--report", str(picture))
    assert done.returncode == 0, done.stderr
    result = kvra2.verify(png_file)
    assert result.report("json") == done.stdout and result.json() == json.loads(done.stdout)
    assert result.picture() == picture.read_bytes() == result._repr_png_()
    assert result.json()["lines"][0]["grade"] == result.lines[0].grade


def test_the_values_without_a_resolution_or_a_symbol(label):
    unknown = kvra2.verify(label.pixels())  # pixels carry no resolution
    assert unknown.found and unknown.size is None and unknown.grade_text == "4.0/0.8X/660"
    assert unknown.expected is None
    blank = kvra2.verify(numpy.full((40, 60), 255, numpy.uint8), dpi=300, expected=DATA)
    assert not blank.found and blank.problem and blank.lines == [] and blank.size is None
    assert (blank.grade, blank.grade_text, blank.data, blank.causes) == (0.0, "", b"", [])
    assert "no grade" in blank.report() and blank.json()["found"] is False


def test_data_other_than_expected_and_gs1():
    other = kvra2.verify(kvra2.Label(DATA).pixels(), expected="ABC124")
    assert other.found and other.expected is False
    gs1 = kvra2.verify(kvra2.Label("(01)09501101530003(10)AB", gs1=True).pixels(), expected="(01)09501101530003(10)AB")
    assert gs1.gs1 and gs1.expected is True and gs1.data == b"010950110153000310AB"


# (dpi given, the head's resolution and element it names)
PRINT_FAULTS = [(300, 300.0, 151), (None, None, None)]


@pytest.mark.parametrize("dpi, head_dpi, element", PRINT_FAULTS)
def test_a_dead_print_element_is_found(dpi, head_dpi, element):
    grey = kvra2.Label(DATA).pixels().to_numpy().copy()
    grey[150:152, :] = 255  # two dot rows unprinted across every bar
    (fault,) = kvra2.verify(grey, dpi=dpi).print_faults
    assert (fault.white, fault.along_bars, fault.from_top, fault.dot, fault.width) == (True, False, True, 151, 2.0)
    assert (fault.head_dpi, fault.element) == (head_dpi, element)
    assert fault.reflectance > fault.bar_reflectance
    assert kvra2.verify(kvra2.Label(DATA).pixels()).print_faults == []


def test_causes_are_worded():
    # Bars far too wide for the print: the likely cause and its remedy.
    result = kvra2.verify(kvra2.Label(DATA, bar_width_reduction=-0.15).pixels(), dpi=300)
    assert result.causes and all(isinstance(cause, str) and cause for cause in result.causes)


# (image, options, exception, words in its message)
BAD_VERIFY = [
    (b"not an image", {}, kvra2.DataError, ["image:", "the bytes given"]),
    ("/nonexistent/label.png", {}, kvra2.DataError, ["image:"]),
    (numpy.zeros((4, 4, 3), numpy.uint8), {}, TypeError, ["image:", "3-D"]),
    (numpy.zeros((4, 4), numpy.uint16), {}, TypeError, ["image:", "uint8"]),
    (numpy.zeros((0, 4), numpy.uint8), {}, kvra2.ArgumentError, ["image:", "at least 1 x 1"]),
    # 2^28 + 2^15 pixels in no memory: refused before any copy is made
    (numpy.broadcast_to(numpy.uint8(255), (1 << 15, (1 << 13) + 1)), {}, kvra2.ArgumentError,
     ["image:", "at most 268435456 pixels"]),
    (42, {}, TypeError, ["image:", "int"]),
    ("label\0.png", {}, ValueError, ["image:", "null"]),
    (numpy.zeros((4, 4), numpy.uint8), {"dpi": 0.5}, kvra2.ArgumentError, ["dpi:", "1 to 100000"]),
    (numpy.zeros((4, 4), numpy.uint8), {"dpi": 1e6}, kvra2.ArgumentError, ["dpi:"]),
    (numpy.zeros((4, 4), numpy.uint8), {"dpi": True}, TypeError, ["dpi:", "bool"]),
    (numpy.zeros((4, 4), numpy.uint8), {"dpi": "300"}, TypeError, ["dpi:", "str"]),
    (numpy.zeros((4, 4), numpy.uint8), {"expected": "\u20ac"}, kvra2.ArgumentError, ["expected:", "Latin-1"]),
    (numpy.zeros((4, 4), numpy.uint8), {"expected": 12}, TypeError, ["expected:", "int"]),
]


@pytest.mark.parametrize("image, options, exception, words", BAD_VERIFY)
def test_bad_images_and_options_are_refused_clearly(image, options, exception, words):
    with pytest.raises(exception) as raised:
        kvra2.verify(image, **options)
    for word in words:
        assert word in str(raised.value)


def test_only_grey_pixels_are_graded():
    with pytest.raises(kvra2.ArgumentError, match="GREY8"):
        kvra2.verify(kvra2.Label(DATA).pixels(kvra2.PixelLayout.BILEVEL))


def test_the_picture_is_a_png(png_file):
    with Image.open(io.BytesIO(kvra2.verify(png_file).picture())) as picture:
        assert picture.format == "PNG" and picture.width > 0


def test_the_outcome_is_the_tools_exit_status(label):
    graded = kvra2.verify(label.pixels(), expected=DATA)
    assert graded.outcome() == graded.outcome(4.0) == kvra2.Outcome.MET
    assert kvra2.verify(label.pixels(), expected="ABC124").outcome() == kvra2.Outcome.BELOW
    blank = kvra2.verify(numpy.full((40, 60), 255, numpy.uint8), dpi=300)
    assert blank.outcome() == kvra2.Outcome.NOT_FOUND == 3
    for wrong in (-0.1, 4.1, float("nan")):
        with pytest.raises(kvra2.ArgumentError, match="min_grade"):
            graded.outcome(wrong)

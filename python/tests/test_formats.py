"""Every format written, compared with the tool's file and read back by the decoders."""

import io
import re
import shutil
import subprocess
import xml.etree.ElementTree as ElementTree

import numpy
import pytest
from PIL import Image

import kvra2
from conftest import comparable, run_tool
from decoders import zbar_texts, zxing_texts

# (data, gs1, what a scanner reads)
SYMBOLS = [
    ("(00)106141411234567897", True, "00106141411234567897"),
    ("(01)09501101530003(17)250101(10)AB-12", True, "010950110153000317250101" + "10AB-12"),
    ("Hello, World 123", False, "Hello, World 123"),
    ("0123456789012345", False, "0123456789012345"),
]


def grey_of_image(content: bytes) -> numpy.ndarray:
    with Image.open(io.BytesIO(content)) as image:
        return numpy.asarray(image.convert("L"))


def grey_of_zpl(content: bytes) -> numpy.ndarray:
    """The ^GFA graphic field as grey pixels (ZPL's 1 bits print black)."""
    text = content.decode("ascii")
    width = int(re.search(r"\^PW(\d+)", text).group(1))
    match = re.search(r"\^GFA,(\d+),(\d+),(\d+),([0-9A-F\s]+)\^FS", text)
    assert match, text[:200]
    total, row_bytes, hex_digits = int(match.group(1)), int(match.group(3)), re.sub(r"\s", "", match.group(4))
    assert len(hex_digits) == 2 * total
    bits = numpy.unpackbits(numpy.frombuffer(bytes.fromhex(hex_digits), dtype=numpy.uint8))
    rows = bits.reshape(total // row_bytes, row_bytes * 8)[:, :width]
    return numpy.where(rows == 1, 0, 255).astype(numpy.uint8)


# The renderers these tests run, with the Debian package each comes in.
RENDERER_PACKAGES = {"pdftoppm": "poppler-utils", "rsvg-convert": "librsvg2-bin"}


def rendered(command, content: bytes) -> numpy.ndarray:
    if shutil.which(command[0]) is None:
        pytest.fail(f"needs {command[0]} (apt-get install {RENDERER_PACKAGES[command[0]]}; ./test installs it)")
    done = subprocess.run(command, input=content, capture_output=True, check=False)
    assert done.returncode == 0, f"{command[0]} failed (exit {done.returncode}): {done.stderr.decode(errors='replace')}"
    return grey_of_image(done.stdout)


READERS = {
    "png": grey_of_image,
    "pbm": grey_of_image,
    "zpl": grey_of_zpl,
    "pdf": lambda content: rendered(["pdftoppm", "-r", "300", "-gray", "-png", "-singlefile", "-"], content),
    "svg": lambda content: rendered(["rsvg-convert", "-d", "300", "-p", "300", "-b", "white", "-f", "png"], content),
}


@pytest.mark.parametrize("format", sorted(READERS))
@pytest.mark.parametrize("data, gs1, scanned", SYMBOLS)
def test_every_format_reads_back(format, data, gs1, scanned):
    # ZPL as the graphic field read here; the printer's own ^BC is the ZPL renderer's test.
    options = {"zpl_form": "graphic_hex"} if format == "zpl" else {}
    content = kvra2.Label(data, gs1=gs1, **options).write(format)
    grey = READERS[format](content)
    assert zxing_texts(grey) == [scanned]
    assert zbar_texts(grey) == [scanned]


ALL_FORMATS = ("png", "svg", "pbm", "zpl", "pdf")
# The keywords against the tool's options for them: (keywords, options, formats).
TOOL_CASES = [
    ({}, [], ALL_FORMATS),
    ({"rotation": 90, "module_width": 0.33, "text": False}, ["--rotate", "90", "--module-width", "0.33", "--no-text"],
     ALL_FORMATS),
    ({"dpi": 203, "bar_height": 15, "margin_y": 2}, ["--dpi", "203", "--bar-height", "15", "--margin-y", "2"],
     ALL_FORMATS),
    ({"text_font": "DejaVu Serif", "text_size": 9, "margin_x": 3}, ["--font", "DejaVu Serif", "--text-size", "9",
     "--margin-x", "3"], ALL_FORMATS),
    ({"quiet_zone": 12, "bar_width_reduction": 1, "bar_width_reduction_unit": "dots"},
     ["--quiet-zone", "12", "--bwr", "1dot"], ALL_FORMATS),
    ({"layout": kvra2.Layout.WHOLE_DOTS, "gs1_check": False}, ["--snap", "--no-check"], ("svg",)),
    ({"layout": kvra2.Layout.EXACT, "dpi": 200}, ["--exact", "--dpi", "200"], ("png", "svg", "pdf")),
    ({"bars": 0xFF203040, "ground": 0xFFFFFFEE, "rotation": 180}, ["--fg", "203040", "--bg", "ffffee", "--rotate",
     "180"], ("png", "svg", "pdf")),
    ({}, [], ("eps", "ps")),
    ({"text_align": "left", "text_bold": True, "text_gap": 2}, ["--text-align", "left", "--bold", "--text-gap", "2"],
     ALL_FORMATS + ("eps",)),
    ({"text_align": kvra2.TextAlign.RIGHT}, ["--text-align", "right"], ("png", "svg")),
    ({"svg_pixels": True, "dpi": 96}, ["--svg-pixels", "--dpi", "96"], ("svg",)),
    ({"pdf_page": "a4", "pdf_grid": (1, 3), "pdf_spacing": (5, 1)},
     ["--sheet", "a4", "--sheet-grid", "1x3", "--sheet-margin", "5", "--sheet-gap", "1"], ("pdf",)),
    ({"pdf_page": kvra2.Page.LETTER}, ["--sheet", "letter"], ("pdf",)),
    ({"zpl_origin": [10, 20], "zpl_fragment": True}, ["--zpl-origin", "10,20", "--zpl-fragment"], ("zpl",)),
    ({"zpl_form": "hex", "zpl_origin": (0, 32000)}, ["--zpl", "hex", "--zpl-origin", "0,32000"], ("zpl",)),
    ({"svg_text": True}, ["--svg-text"], ("svg",)),
]


@pytest.mark.parametrize(
    "format, options, arguments",
    [(format, options, arguments) for options, arguments, formats in TOOL_CASES for format in formats],
)
def test_bytes_are_the_tools(tool, tmp_path, format, options, arguments):
    output = tmp_path / f"label.{format}"
    # One set of defaults: the tool's options alone, the library's keywords alone.
    done = run_tool(tool, "--gs1", *arguments, "-o", str(output), "(01)09501101530003(21)ABC")
    assert done.returncode == 0, done.stderr
    label = kvra2.Label("(01)09501101530003(21)ABC", gs1=True, format=format, **options)
    assert comparable(label.write(format)) == comparable(output.read_bytes())
    label.save(tmp_path / f"saved.{format}")
    assert comparable((tmp_path / f"saved.{format}").read_bytes()) == comparable(output.read_bytes())
    kvra2.LabelMaker(gs1=True, format=format, **options).save("(01)09501101530003(21)ABC", tmp_path / f"made.{format}")
    assert comparable((tmp_path / f"made.{format}").read_bytes()) == comparable(output.read_bytes())


# Native ZPL from the same request: (the tool's options, the keywords, the data).
ZPL_CASES = [
    (["--gs1", "--zpl", "native"], {"gs1": True, "zpl_form": "native"}, "(01)09501101530003(10)AB12345"),
    (["--gs1"], {"gs1": True, "zpl_form": kvra2.ZplForm.NATIVE_OR_Z64}, "(00)095011015300000003"),
    ([], {"zpl_form": "auto"}, "SN00001"),
    ([], {"zpl_form": "auto"}, "abc~001def"),  # a SHIFT: the compressed graphic
]


@pytest.mark.parametrize("arguments, options, data", ZPL_CASES)
def test_zpl_is_the_tools(tool, tmp_path, arguments, options, data):
    output = tmp_path / "label.zpl"
    done = run_tool(tool, "--dpi", "203", "--code-sets", "shortest", *arguments, "-o", str(output), data)
    assert done.returncode == 0, done.stderr
    keywords = {"dpi": 203, "format": "zpl", "code_sets": kvra2.CodeSets.SHORTEST, **options}
    assert kvra2.Label(data, **keywords).zpl() == output.read_bytes()
    gs1 = keywords.pop("gs1", None)
    kvra2.LabelMaker(gs1=gs1, **keywords).save(data, tmp_path / "made.zpl")
    assert (tmp_path / "made.zpl").read_bytes() == output.read_bytes()


def test_format_methods_are_write():
    label = kvra2.Label("ABC")
    for name, format in [("png", kvra2.Format.PNG), ("svg", "svg"), ("pbm", "PBM"), ("zpl", ".zpl"), ("pdf", 5),
                         ("eps", kvra2.Format.EPS), ("ps", ".ps")]:
        assert comparable(getattr(label, name)()) == comparable(label.write(format))


def test_svg_has_a_rectangle_per_bar():
    label = kvra2.Label("Code 128", text=False)
    root = ElementTree.fromstring(label.svg())
    bars = root.findall("{http://www.w3.org/2000/svg}g/{http://www.w3.org/2000/svg}rect")
    assert len(bars) == label.describe().bar_count == len(label.bars())
    assert [float(b.get("x")) for b in bars] == pytest.approx([b.x_mm for b in label.bars()], abs=1e-4)


def test_modules_are_those_of_encode():
    label = kvra2.Label("(00)106141411234567897", gs1=True)
    modules = label.modules()
    assert set(modules) == {"0", "1"} and modules.startswith("11010011100")  # Start C
    assert modules == kvra2.encode("(00)106141411234567897", gs1=True)
    assert len(modules) == label.describe().module_count
    assert sum(bar.module_count for bar in label.bars()) == modules.count("1")


def test_notebook_representations():
    label = kvra2.Label("ABC")
    assert label._repr_png_() == label.png()
    assert label._repr_svg_().startswith("<?xml")


def test_save_refuses_a_path_without_a_format(tmp_path):
    label = kvra2.Label("ABC")
    for name in ["label", "label.gif"]:
        with pytest.raises(kvra2.ArgumentError):
            label.save(tmp_path / name)
    assert list(tmp_path.iterdir()) == []  # no temporary left behind


def test_save_leaves_no_temporary_when_the_write_fails(tmp_path):
    with pytest.raises(kvra2.GeometryError):
        kvra2.Label("ABC", dpi=250).save(tmp_path / "label.zpl")
    assert list(tmp_path.iterdir()) == []


def test_escapes_stand_for_bytes_unless_turned_off():
    assert kvra2.Label("~065~066").modules() == kvra2.Label("AB").modules()
    assert kvra2.Label("~065", escapes=False).modules() == kvra2.encode("~065", escapes=False) != kvra2.encode("A")
    assert kvra2.Label("~065", escapes=False).text_line().text == "~065"


# Data the tool and the package draw alike with no option at all: the same
# defaults (the fewest symbol characters, native ZPL, the line as scanned).
DEFAULT_DATA = [
    ("Order 4711 A", False),
    ("12a3456", False),
    ("A^B~126C>D", False),
    ("00106141411234567897", False),
    ("(00)106141411234567897", True),
]


@pytest.mark.parametrize("format", ["png", "svg", "zpl"])
@pytest.mark.parametrize("data, gs1", DEFAULT_DATA)
def test_defaults_are_the_tools(tool, tmp_path, format, data, gs1):
    output = tmp_path / f"label.{format}"
    done = run_tool(tool, *(["--gs1"] if gs1 else []), "-o", str(output), "--", data)
    assert done.returncode == 0, done.stderr
    assert kvra2.Label(data, gs1=gs1 or None, format=format).write(format) == output.read_bytes()


def test_the_figures_that_differed(tool):
    assert len(kvra2.Label("12a3456").modules()) == 101
    assert len(kvra2.Label("12a3456", code_sets="rules").modules()) == 112
    zpl = kvra2.Label("(00)106141411234567897", gs1=True, format="zpl").zpl()
    assert b"^BC" in zpl and len(zpl) < 200


def test_svg_line_is_outlines_unless_text_is_asked_for():
    outlines = kvra2.Label("Lot 42").svg().decode()
    assert "<text" not in outlines and "<path d=\"M" in outlines
    text = kvra2.Label("Lot 42", svg_text=True).svg().decode()
    assert ">Lot 42</text>" in text and "DejaVu Sans" in text


def test_released_thread_memory_is_made_again():
    label = kvra2.Label("Lot 42")
    before = label.png()
    kvra2.release_thread_memory()
    assert label.png() == before

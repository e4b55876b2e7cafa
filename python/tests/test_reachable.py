"""Every C function is reachable from Python: each row calls the Python API
named beside the C function and records the C calls it makes. A function
the headers gain fails here, by name, until a row (and the README's table,
which must match these rows) says which Python call reaches it."""

import io
import re
from functools import lru_cache
from pathlib import Path

import numpy
import pytest

import c_headers
import kvra2
from kvra2 import _library

README = Path(__file__).resolve().parent.parent / "README.md"
GS1 = "(01)09501101530003"


@lru_cache(maxsize=None)
def _grey():
    return kvra2.Label("ABC123").pixels().to_numpy()


def _verification():
    return kvra2.verify(_grey(), dpi=300, expected="ABC123")


def _dead_element():
    grey = _grey().copy()
    grey[150:152, :] = 255
    return kvra2.verify(grey)


def _option(keyword, value, data="ABC", **others):
    """A row's call for a Label keyword: (its words, its call)."""
    return f"`Label({keyword}=...)`", lambda tmp: kvra2.Label(data, **{keyword: value}, **others)


def _gs1_option(keyword, value):
    return _option(keyword, value, data=GS1, gs1=True)


def _write_fd(tmp):
    with open(tmp / "label.png", "wb") as file:
        kvra2.Label("ABC").write_fd(file, "png")


# C function: (the Python API that calls it, as the README's table words it; a call of it).
REACHED = {
    "kvra2_version": ("`kvra2.library_version_number()`", lambda tmp: kvra2.library_version_number()),
    "kvra2_release_thread_memory": ("`kvra2.release_thread_memory()`", lambda tmp: kvra2.release_thread_memory()),
    "kvra2_version_string": ("`kvra2.library_version()`", lambda tmp: kvra2.library_version()),
    "kvra2_status_text": ("`kvra2.Error`'s message", lambda tmp: str(kvra2.Error(kvra2.Status.RENDER))),
    "kvra2_request_create": ("`Label()`, `LabelMaker()`, `encode()`, `check()`", lambda tmp: kvra2.Label()),
    "kvra2_request_copy": ("`LabelMaker.save()`", lambda tmp: kvra2.LabelMaker().save("A", tmp / "a.png")),
    "kvra2_request_destroy": ("(a request released)", lambda tmp: kvra2.Label()),
    "kvra2_request_set_data": ("`Label(data)`", lambda tmp: kvra2.Label("ABC")),
    "kvra2_request_data": ("`Label.data_bytes`", lambda tmp: kvra2.Label().data_bytes),
    "kvra2_request_set_gs1": _option("gs1", True, data=GS1),
    "kvra2_request_set_escapes": _option("escapes", False),
    "kvra2_request_set_gs1_check": _gs1_option("gs1_check", False),
    "kvra2_request_set_module_width": _option("module_width", 0.33),
    "kvra2_request_set_bar_height": _option("bar_height", 15),
    "kvra2_request_set_margin_x": _option("margin_x", 3),
    "kvra2_request_set_margin_y": _option("margin_y", 3),
    "kvra2_request_set_quiet_zone": _option("quiet_zone", 12),
    "kvra2_request_set_bar_width_reduction": (
        "`Label(bar_width_reduction=..., bar_width_reduction_unit=...)`",
        lambda tmp: kvra2.Label("ABC", bar_width_reduction=1, bar_width_reduction_unit="dots"),
    ),
    "kvra2_request_set_text": _option("text", False),
    "kvra2_request_set_text_size": _option("text_size", 9),
    "kvra2_request_set_text_font": _option("text_font", "DejaVu Serif"),
    "kvra2_request_set_text_fit": _option("text_fit", False),
    "kvra2_request_set_text_align": _option("text_align", "left"),
    "kvra2_request_set_text_bold": _option("text_bold", True),
    "kvra2_request_set_text_gap": _option("text_gap", 2),
    "kvra2_request_set_dpi": _option("dpi", 203),
    "kvra2_request_set_layout": _option("layout", kvra2.Layout.EXACT),
    "kvra2_request_set_format": _option("format", "svg"),
    "kvra2_request_format": ("`LabelMaker.format`", lambda tmp: kvra2.LabelMaker(format="zpl").format),
    "kvra2_request_set_rotation": _option("rotation", 90),
    "kvra2_request_set_gs1_input": _gs1_option("gs1_input", "brackets"),
    "kvra2_request_set_gs1_check_digits": _gs1_option("gs1_check_digits", True),
    "kvra2_request_set_colours": ("`Label(bars=..., ground=...)`", lambda tmp: kvra2.Label("A", bars=0xFF000080)),
    "kvra2_request_set_code_sets": _option("code_sets", "rules"),
    "kvra2_request_set_svg_pixels": _option("svg_pixels", True),
    "kvra2_request_set_svg_text": _option("svg_text", True),
    "kvra2_request_set_pdf_page": _option("pdf_page", "a4"),
    "kvra2_request_set_pdf_grid": _option("pdf_grid", (2, 3)),
    "kvra2_request_set_pdf_spacing": _option("pdf_spacing", (5, 1)),
    "kvra2_request_set_zpl_form": _option("zpl_form", "z64"),
    "kvra2_request_set_zpl_origin": _option("zpl_origin", (10, 20)),
    "kvra2_request_set_zpl_fragment": _option("zpl_fragment", True),
    "kvra2_request_check": ("`kvra2.check(**options)`", lambda tmp: kvra2.check(dpi=203)),
    "kvra2_symbol_create": ("`Label()`", lambda tmp: kvra2.Label()),
    "kvra2_symbol_destroy": ("(a Label released)", lambda tmp: kvra2.Label()),
    "kvra2_encode": ("`kvra2.encode(data, **options)`", lambda tmp: kvra2.encode("ABC")),
    "kvra2_symbol_describe": ("`Label.describe()`", lambda tmp: kvra2.Label().describe()),
    "kvra2_symbol_modules": ("`Label.modules()`", lambda tmp: kvra2.Label().modules()),
    "kvra2_symbol_bar": ("`Label.bars()`", lambda tmp: kvra2.Label().bars()),
    "kvra2_symbol_text_line": ("`Label.text_line()`", lambda tmp: kvra2.Label().text_line()),
    "kvra2_symbol_pixels": ("`Label.pixels(layout)`", lambda tmp: kvra2.Label().pixels()),
    "kvra2_free": ("(bytes the library handed over, released)", lambda tmp: kvra2.Label().png()),
    "kvra2_findings_count": ("`Label.findings`, `Error.findings`", lambda tmp: kvra2.Label().findings),
    "kvra2_findings_at": ("`Label.findings`, `Error.findings`", 
                           lambda tmp: kvra2.Label(GS1[:-1], gs1=True, gs1_check_digits=True).findings),
    "kvra2_findings_hint": ("`Finding.hint`", lambda tmp: kvra2.Label("A" * 20, text_size=40).findings),
    "kvra2_findings_destroy": ("(a list of findings released)", lambda tmp: kvra2.Label().findings),
    "kvra2_printable_text": ("`kvra2.printable_text(data)`", lambda tmp: kvra2.printable_text(b"\x1b")),
    "kvra2_write_memory": ("`Label.write(format)`, `.png()`, `.svg()`, ... `.eps()`, `.ps()`",
                           lambda tmp: kvra2.Label().eps()),
    "kvra2_write_callback_to": ("`Label.write_to(stream, format)`",
                                lambda tmp: kvra2.Label().write_to(io.BytesIO(), "pdf")),
    "kvra2_write_fd": ("`Label.write_fd(fd, format)`", _write_fd),
    "kvra2_write_file": ("`Label.save(path, format=None)`", lambda tmp: kvra2.Label().save(tmp / "a.ps")),
    "kvra2_request_write_file": ("`LabelMaker.save(data, path, format=None)`",
                                 lambda tmp: kvra2.LabelMaker().save("A", tmp / "a.svg")),
    "kvra2_write_pdf_pages": ("`kvra2.pdf_pages(labels, stream=None)`",
                              lambda tmp: kvra2.pdf_pages([kvra2.Label("A", pdf_page="a4")] * 2)),
    "kvra2_verify_options_create": ("`kvra2.verify(image)`", lambda tmp: _verification()),
    "kvra2_verify_options_destroy": ("(verify's options released)", lambda tmp: _verification()),
    "kvra2_verify_options_set_dpi": ("`kvra2.verify(image, dpi=...)`", lambda tmp: _verification()),
    "kvra2_verify_options_set_expected": ("`kvra2.verify(image, expected=...)`", lambda tmp: _verification()),
    "kvra2_verify_file": ("`kvra2.verify(path)`, `kvra2.verify(bytes of a file)`",
                          lambda tmp: kvra2.verify(kvra2.Label("A").png())),
    "kvra2_verify_grey": ("`kvra2.verify(grey pixels)`: numpy, PIL \"L\", `kvra2.Pixels`",
                          lambda tmp: kvra2.verify(numpy.full((8, 8), 255, numpy.uint8))),
    "kvra2_verification_destroy": ("(a Verification released)", lambda tmp: _verification()),
    "kvra2_verification_found": ("`Verification.found`", lambda tmp: _verification().found),
    "kvra2_verification_problem": ("`Verification.problem`", lambda tmp: _verification().problem),
    "kvra2_verification_grade": ("`Verification.grade`", lambda tmp: _verification().grade),
    "kvra2_verification_grade_text": ("`Verification.grade_text`", lambda tmp: _verification().grade_text),
    "kvra2_verification_data": ("`Verification.data`, `.gs1`", lambda tmp: _verification().data),
    "kvra2_verification_expected": ("`Verification.expected`", lambda tmp: _verification().expected),
    "kvra2_verification_outcome": ("`Verification.outcome(min_grade)`", lambda tmp: _verification().outcome()),
    "kvra2_verification_line_count": ("`Verification.lines`", lambda tmp: _verification().lines),
    "kvra2_verification_line": ("`Verification.lines`", lambda tmp: _verification().lines),
    "kvra2_verification_size": ("`Verification.size`", lambda tmp: _verification().size),
    "kvra2_verification_print_fault_count": ("`Verification.print_faults`", lambda tmp: _verification().print_faults),
    "kvra2_verification_print_fault": ("`Verification.print_faults`", lambda tmp: _dead_element().print_faults),
    "kvra2_verification_report": ("`Verification.report(format)`, `.json()`", lambda tmp: _verification().json()),
    "kvra2_verification_cause_count": ("`Verification.causes`", lambda tmp: _verification().causes),
    "kvra2_verification_cause": ("`Verification.causes`",
                                 lambda tmp: kvra2.verify(kvra2.Label("ABC", bar_width_reduction=-0.12).pixels(),
                                                          dpi=300).causes),
    "kvra2_verification_picture": ("`Verification.picture()`", lambda tmp: _verification().picture()),
}

FUNCTIONS = sorted(f.name for f in c_headers.functions())


def test_every_c_function_has_a_row():
    assert sorted(set(FUNCTIONS) - set(REACHED)) == [], "C functions no Python call reaches"
    assert sorted(set(REACHED) - set(FUNCTIONS)) == [], "rows of no C function"


@pytest.fixture
def recorded(monkeypatch):
    """The names of the C functions called, in order."""
    calls = []
    for name in _library._PROTOTYPES:
        function = getattr(_library.lib, name)

        def recorder(*arguments, _name=name, _function=function):
            calls.append(_name)
            return _function(*arguments)

        monkeypatch.setattr(_library.lib, name, recorder)
    return calls


@pytest.mark.parametrize("name", FUNCTIONS)
def test_the_python_api_reaches_the_c_function(name, recorded, tmp_path):
    if name not in REACHED:
        pytest.fail(f"{name}: no Python call reaches it; add it to the package and a row to REACHED")
    words, call = REACHED[name]
    call(tmp_path)
    assert name in recorded, f"{words} did not call {name}; it called {sorted(set(recorded))}"


def test_the_readme_table_is_the_rows():
    rows = dict(re.findall(r"^\| `(kvra2_\w+)` \| (.+?) \|$", README.read_text(), flags=re.M))
    assert rows == {name: words for name, (words, _) in REACHED.items()}

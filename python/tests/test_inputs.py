"""GS1's input forms and check digits, the text line's options, and the other values read back."""

import pytest

import kvra2
from conftest import run_tool

BRACKETS = "(01)09501101530003(10)AB12(17)261231"

# (form, the same element strings in it)
GS1_FORMS = [
    ("brackets", BRACKETS),
    (kvra2.Gs1Input.BRACKETS, "[01]09501101530003[10]AB12[17]261231"),
    ("scanned", "010950110153000310AB12^17261231"),
    (kvra2.Gs1Input.SCANNED, "]C1010950110153000310AB12\x1d17261231"),
    ("digital_link", "https://id.gs1.org/01/09501101530003/10/AB12?17=261231"),
    ("DIGITAL_LINK", "https://example.com/01/09501101530003/10/AB12?17=261231"),
]


@pytest.mark.parametrize("form, data", GS1_FORMS)
def test_every_gs1_input_form_makes_the_same_symbol(form, data):
    label = kvra2.Label(data, gs1=True, gs1_input=form)
    assert label.modules() == kvra2.Label(BRACKETS, gs1=True).modules()
    assert label.text_line().text == BRACKETS
    assert kvra2.encode(data, gs1=True, gs1_input=form) == label.modules()


def test_gs1_input_is_the_tools(tool, tmp_path):
    data = "https://id.gs1.org/01/09501101530003/10/AB12?17=261231"
    done = run_tool(tool, "--gs1", "--gs1-input", "digital-link", "-o", str(tmp_path / "l.svg"), data)
    assert done.returncode == 0, done.stderr
    label = kvra2.Label(data, gs1=True, gs1_input="digital_link", format="svg")
    assert label.svg() == (tmp_path / "l.svg").read_bytes()


def test_data_in_no_form_is_a_gs1_error_even_unchecked():
    with pytest.raises(kvra2.Gs1Error):
        kvra2.Label("no element strings", gs1=True, gs1_input="digital_link", gs1_check=False)


def test_a_check_digit_is_completed_only_when_asked():
    short = "(01)0950110153000"
    with pytest.raises(kvra2.Gs1Error):
        kvra2.Label(short, gs1=True)
    label = kvra2.Label(short, gs1=True, gs1_check_digits=True)
    assert label.modules() == kvra2.encode("(01)09501101530003", gs1=True)
    (note,) = label.findings
    assert note.severity == kvra2.Severity.NOTE and note.ai == "01" and "check digit 3" in note.message


def test_the_text_line_lies_where_it_is_aligned():
    lines = {align: kvra2.Label("ABC", text_align=align).text_line() for align in kvra2.TextAlign}
    assert lines[kvra2.TextAlign.LEFT].x_mm < lines[kvra2.TextAlign.CENTRE].x_mm < lines[kvra2.TextAlign.RIGHT].x_mm
    assert kvra2.Label("ABC", text_align="left").text_line() == lines[kvra2.TextAlign.LEFT]


def test_the_gap_moves_the_line_and_grows_the_symbol():
    near, far = kvra2.Label("ABC"), kvra2.Label("ABC", text_gap=3)
    assert far.text_line().y_mm == pytest.approx(near.text_line().y_mm + 2, abs=0.1)
    assert far.describe().height_mm == pytest.approx(near.describe().height_mm + 2, abs=0.1)
    assert kvra2.Label("ABC", text_bold=True).svg() != near.svg()


def test_the_zpl_options_are_in_the_label():
    placed = kvra2.Label("ABC", zpl_fragment=True).zpl()
    moved = kvra2.Label("ABC", zpl_origin=(10, 20), zpl_fragment=True).zpl()
    assert placed.startswith(b"^FO60,59") and moved.startswith(b"^FO70,79")  # the quiet zone from the origin
    assert b"^XA" not in moved and b"^XZ" not in moved and kvra2.Label("ABC").zpl().startswith(b"^XA")


def test_svg_pixels_measure_the_page_in_css_pixels():
    at_96 = kvra2.Label("ABC", svg_pixels=True, dpi=96).svg()
    assert b'width="' in at_96 and b'px" height="' in at_96 and b'mm" height="' in kvra2.Label("ABC").svg()


def test_values_read_back_from_the_request():
    assert kvra2.Label().data_bytes == b"Code 128"
    assert kvra2.Label("\xe9t\xe9").data_bytes == b"\xe9t\xe9"
    assert kvra2.LabelMaker().format == kvra2.Format.PNG
    assert kvra2.LabelMaker(format=".ps").format == kvra2.Format.PS
    assert kvra2.library_version_number() // 10000 == int(kvra2.library_version().split(".")[0])


# (bytes, as the library's messages quote them)
PRINTABLE = [
    (b"ABC", "ABC"),
    (b"a\x1bb", "a\\x1bb"),
    (b"\n\r\t", "\\n\\r\\t"),
    (b"back\\slash", "back\\slash"),
    (b"\x00\x7f\xff", "\\x00\\x7f\\xff"),
    ("caf\xe9", "caf\\xe9"),
    (b"", ""),
    (bytes(range(256)) * 4, None),  # long: whole, not cut
]


@pytest.mark.parametrize("data, shown", PRINTABLE)
def test_printable_text_is_the_messages_quoting(data, shown):
    text = kvra2.printable_text(data)
    if shown is not None:
        assert text == shown
    assert text.isprintable() and len(text) >= len(data)
    assert text.count("\\x") >= sum(1 for byte in (data if isinstance(data, bytes) else data.encode("latin-1"))
                                    if byte < 0x20 and byte not in b"\n\r\t" or byte >= 0x7F)


@pytest.mark.parametrize("data, exception", [("\u20ac", kvra2.ArgumentError), (12, TypeError)])
def test_printable_text_refuses_what_is_no_bytes(data, exception):
    with pytest.raises(exception, match="data:"):
        kvra2.printable_text(data)

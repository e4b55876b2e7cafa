"""Files through a stream, a descriptor and sheets of many labels: the bytes write() gives."""

import io
import os
import re

import pytest

import kvra2
from conftest import comparable, run_tool


class Refusing:
    def __init__(self, after):
        self.after, self.taken = after, 0

    def write(self, piece):
        if self.taken >= self.after:
            raise OSError(28, "No space left on device")
        self.taken += len(piece)


@pytest.mark.parametrize("format", ["png", "svg", "pbm", "zpl", "pdf", "eps", "ps"])
def test_a_stream_and_a_descriptor_get_the_bytes_of_write(tmp_path, format):
    label = kvra2.Label("(01)09501101530003(21)ABC", gs1=True)
    expected = comparable(label.write(format))
    stream = io.BytesIO()
    label.write_to(stream, format)
    assert comparable(stream.getvalue()) == expected
    with open(tmp_path / "by_fd", "wb") as file:
        file.write(b"head:")
        label.write_fd(file, format)  # from the descriptor's offset
        label.write_fd(file.fileno(), format)
    content = (tmp_path / "by_fd").read_bytes()
    assert content.startswith(b"head:") and len(content) == 5 + 2 * len(label.write(format))


def test_a_stream_that_fails_stops_the_writing_with_its_exception():
    label = kvra2.Label("ABC")
    with pytest.raises(OSError, match="No space left") as raised:
        label.write_to(Refusing(after=0), "svg")
    assert not isinstance(raised.value, kvra2.Error)  # the stream's own exception
    with pytest.raises(TypeError, match="stream:"):
        label.write_to(b"", "png")


@pytest.mark.parametrize(
    "fd, exception",
    [(-1, kvra2.ArgumentError), (2**31, kvra2.ArgumentError), (1.0, TypeError), (True, TypeError)],
)
def test_a_descriptor_is_checked(fd, exception):
    with pytest.raises(exception, match="fd:"):
        kvra2.Label("ABC").write_fd(fd, "png")


def test_a_closed_descriptor_is_a_write_error(tmp_path):
    descriptor = os.open(tmp_path / "file", os.O_WRONLY | os.O_CREAT)
    os.close(descriptor)
    with pytest.raises(kvra2.WriteError) as raised:
        kvra2.Label("ABC").write_fd(descriptor, "png")
    assert raised.value.errno == 9  # EBADF


def _pages(pdf):
    return len(re.findall(rb"/Type\s*/Page\b", pdf))


# (keywords of every label, labels, pages)
SHEETS = [
    ({}, 3, 3),  # each on a page its size
    ({"pdf_page": "a4", "pdf_grid": (2, 2)}, 5, 2),
    ({"pdf_page": kvra2.Page.LETTER, "pdf_grid": (1, 1)}, 2, 2),
]


@pytest.mark.parametrize("options, count, pages", SHEETS)
def test_sheets_of_labels_are_the_tools(tool, tmp_path, options, count, pages):
    data = [f"(01)09501101530003(21){n:04d}" for n in range(count)]
    labels = [kvra2.Label(d, gs1=True, **options) for d in data]
    pdf = kvra2.pdf_pages(labels)
    assert _pages(pdf) == pages
    stream = io.BytesIO()
    assert kvra2.pdf_pages(labels, stream) is None and comparable(stream.getvalue()) == comparable(pdf)
    if "pdf_page" in options:  # the tool's sheet of the same labels
        (tmp_path / "data.txt").write_text("\n".join(data) + "\n")
        page = options["pdf_page"]
        columns, rows = options["pdf_grid"]
        sheet = ["--sheet", page if isinstance(page, str) else page.name.lower(), "--sheet-grid", f"{columns}x{rows}"]
        done = run_tool(tool, "--gs1", *sheet, "--batch", str(tmp_path / "data.txt"), "-o", str(tmp_path / "s.pdf"))
        assert done.returncode == 0, done.stderr
        assert comparable((tmp_path / "s.pdf").read_bytes()) == comparable(pdf)


@pytest.mark.parametrize(
    "labels, exception, words",
    [
        ([], kvra2.ArgumentError, "at least one"),
        (["ABC"], TypeError, "labels[0]"),
        ([kvra2.Label("A" * 40, pdf_page="a4", module_width=2)], kvra2.UnsupportedError, "does not fit"),
    ],
)
def test_sheets_refuse_what_they_cannot_hold(labels, exception, words):
    with pytest.raises(exception) as raised:
        kvra2.pdf_pages(labels)
    assert words in str(raised.value)


def test_eps_holds_no_sheet():
    with pytest.raises(kvra2.UnsupportedError):
        kvra2.Label("ABC", pdf_page="a4").eps()
    assert kvra2.Label("ABC").eps().startswith(b"%!PS-Adobe-3.0 EPSF-3.0")


def test_save_takes_eps_and_ps_by_extension(tmp_path):
    label = kvra2.Label("ABC")
    for format in ("eps", "ps"):
        label.save(tmp_path / f"label.{format}")
        assert comparable((tmp_path / f"label.{format}").read_bytes()) == comparable(label.write(format))

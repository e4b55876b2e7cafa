"""Bad input raises the kvra2.Error of its C status, never crashes."""

import errno
import os

import pytest

import kvra2

# (data, options, exception, status)
BAD_INPUT = [
    ("", {}, kvra2.DataError, kvra2.Status.DATA),
    ("caf\u00e9 \u20ac", {}, kvra2.DataError, kvra2.Status.DATA),  # the euro sign is not Latin-1
    ("A" * 100, {}, kvra2.ArgumentError, kvra2.Status.ARGUMENT),
    ("A\0B", {}, kvra2.ArgumentError, kvra2.Status.ARGUMENT),
    ("(01)12345", {"gs1": True}, kvra2.Gs1Error, kvra2.Status.GS1),
    ("ABC", {"module_width": -1}, kvra2.ArgumentError, kvra2.Status.ARGUMENT),
    ("ABC", {"module_width": float("nan")}, kvra2.ArgumentError, kvra2.Status.ARGUMENT),
    ("ABC", {"bar_height": 0}, kvra2.ArgumentError, kvra2.Status.ARGUMENT),
    ("ABC", {"margin_x": -0.5}, kvra2.ArgumentError, kvra2.Status.ARGUMENT),
    ("ABC", {"dpi": float("inf")}, kvra2.ArgumentError, kvra2.Status.ARGUMENT),
    ("ABC", {"rotation": 45}, kvra2.ArgumentError, kvra2.Status.ARGUMENT),
    ("ABC", {"layout": 7}, kvra2.ArgumentError, kvra2.Status.ARGUMENT),
    ("ABC", {"format": "gif"}, kvra2.ArgumentError, kvra2.Status.ARGUMENT),
    ("ABC", {"text_font": "F" * 32}, kvra2.ArgumentError, kvra2.Status.ARGUMENT),
    ("ABC", {"bars": 1 << 32}, kvra2.ArgumentError, kvra2.Status.ARGUMENT),
    ("ABC", {"module_width": 0.01}, kvra2.GeometryError, kvra2.Status.GEOMETRY),
    ("ABC", {"format": "zpl", "dpi": 250}, kvra2.GeometryError, kvra2.Status.GEOMETRY),
    ("ABC", {"format": "pbm", "bars": 0xFF00FF00}, kvra2.GeometryError, kvra2.Status.GEOMETRY),
]


@pytest.mark.parametrize("data, options, exception, status", BAD_INPUT)
def test_bad_input_raises_its_status(data, options, exception, status):
    with pytest.raises(exception) as raised:
        kvra2.Label(data, **options)
    assert isinstance(raised.value, kvra2.Error) and isinstance(raised.value, ValueError)
    assert raised.value.status == status
    assert str(raised.value)


@pytest.mark.parametrize("data, options, exception, status", BAD_INPUT)
def test_a_label_maker_raises_what_label_raises_and_writes_nothing(tmp_path, data, options, exception, status):
    with pytest.raises(exception) as raised:
        kvra2.LabelMaker(**options).save(data, tmp_path / "label.png")
    assert raised.value.status == status
    assert list(tmp_path.iterdir()) == []


@pytest.mark.parametrize(
    "format, options",
    [("zpl", {"dpi": 250}), ("pbm", {"bars": 0xFF00FF00}), ("zpl", {"ground": 0xFF0000FF})],
)
def test_a_format_that_cannot_hold_the_label_raises_on_writing(format, options):
    label = kvra2.Label("ABC", **options)  # meant for PNG: made
    with pytest.raises(kvra2.GeometryError) as raised:
        label.write(format)
    assert raised.value.findings and raised.value.findings[0].severity == kvra2.Severity.ERROR


@pytest.mark.parametrize(
    "call",
    [
        lambda: kvra2.Label(42),
        lambda: kvra2.Label("ABC", text_font=3),
        lambda: kvra2.Label("ABC", colour=1),
        lambda: kvra2.encode("ABC", colour=1),
        lambda: kvra2.check(dpi="many"),
        lambda: kvra2.LabelMaker(colour=1),
        lambda: kvra2.LabelMaker().save(42, "label.png"),
        lambda: kvra2.LabelMaker().save("ABC", "label\0.png"),
    ],
)
def test_wrong_types_are_type_errors(call):
    with pytest.raises((TypeError, ValueError)) as raised:
        call()
    assert not isinstance(raised.value, kvra2.Error) or isinstance(raised.value, kvra2.ArgumentError)


def test_bytes_data_is_taken_as_it_is():
    assert kvra2.Label(b"caf\xe9").modules() == kvra2.Label("caf\u00e9").modules()


def test_encode_has_the_data_checks():
    with pytest.raises(kvra2.Gs1Error):
        kvra2.encode("(01)12345", gs1=True)
    with pytest.raises(kvra2.DataError):
        kvra2.encode("")


def test_every_status_has_its_class():
    for status in kvra2.Status:
        if status == kvra2.Status.OK:
            continue
        error = kvra2.errors.error_for(status)
        assert type(error) is not kvra2.Error and error.status == status and str(error)


# (what is at the path, errno of the WriteError, or None when no call failed)
UNWRITABLE = [("missing/label.png", errno.ENOENT), ("folder.png", errno.EISDIR), ("fifo.png", None)]


@pytest.mark.parametrize("name, code", UNWRITABLE)
def test_a_file_that_cannot_be_written_is_an_oserror_naming_it(tmp_path, name, code):
    (tmp_path / "folder.png").mkdir()
    os.mkfifo(tmp_path / "fifo.png")
    before = sorted(os.listdir(tmp_path))
    path = tmp_path / name
    for save in (kvra2.Label("ABC").save, lambda path: kvra2.LabelMaker().save("ABC", path)):
        with pytest.raises(kvra2.WriteError) as raised:
            save(path)
        assert isinstance(raised.value, OSError) and raised.value.status == kvra2.Status.WRITE
        assert raised.value.errno == code
        if code is not None:
            assert raised.value.filename == str(path) and os.strerror(code) in str(raised.value)
        assert sorted(os.listdir(tmp_path)) == before

"""LabelMaker: the labels of one set of options, each made and written in one call."""

import os
import pickle
import stat

import pytest

import kvra2

GS1 = "(01)09501101530003(21)ABC"


def test_its_files_and_labels_are_those_of_label(tmp_path):
    maker = kvra2.LabelMaker(gs1=True, dpi=203, text=False)
    label = kvra2.Label(GS1, gs1=True, dpi=203, text=False)
    assert maker.label(GS1) == label and maker.options == label.options
    for format in ("png", "zpl"):
        assert maker.save(GS1, tmp_path / f"label.{format}") == []
        assert (tmp_path / f"label.{format}").read_bytes() == label.write(format)
    maker.save(GS1, tmp_path / "named", format=kvra2.Format.PBM)  # the format given wins over the name
    assert (tmp_path / "named").read_bytes() == label.pbm()
    assert sorted(os.listdir(tmp_path)) == ["label.png", "label.zpl", "named"]


def test_save_returns_the_labels_warnings(tmp_path):
    maker = kvra2.LabelMaker(gs1=True, gs1_check=False)
    warned = maker.save("(01)09501101530004", tmp_path / "warned.png")
    assert warned == maker.label("(01)09501101530004").findings != []


def test_a_replaced_file_keeps_its_mode(tmp_path):
    for index, save in enumerate((kvra2.Label("ABC").save, lambda path: kvra2.LabelMaker().save("ABC", path))):
        path = tmp_path / f"kept-{index}.png"
        path.write_bytes(b"old")
        path.chmod(0o604)
        save(path)
        assert stat.S_IMODE(path.stat().st_mode) == 0o604
        assert path.read_bytes() == kvra2.Label("ABC").png()
    assert sorted(os.listdir(tmp_path)) == ["kept-0.png", "kept-1.png"]


def test_a_path_without_a_format_is_refused(tmp_path):
    with pytest.raises(kvra2.ArgumentError):
        kvra2.LabelMaker().save("ABC", tmp_path / "label")
    assert list(tmp_path.iterdir()) == []


def test_it_pickles_as_its_options():
    maker = kvra2.LabelMaker(gs1=True, module_width=0.33)
    copy = pickle.loads(pickle.dumps(maker))
    assert copy.options == maker.options and repr(copy) == "kvra2.LabelMaker(module_width=0.33, gs1=True)"
    assert copy.label(GS1) == maker.label(GS1)

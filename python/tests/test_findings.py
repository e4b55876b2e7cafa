"""GS1 findings and warnings as kvra2.Finding objects."""

import pytest

import kvra2

K, S = kvra2.FindingKind, kvra2.Severity

# (GS1 data, [(ai, position, a piece of the message)])
BROKEN_RULES = [
    ("(01)09501101530004", [("01", 0, "check digit 4 is wrong")]),
    ("(01)09501101530003(17)251340", [("17", 18, "month 13")]),
    ("(01)12345", [("01", 0, "N14 needs 14")]),
    ("(99)ABC(10)x(10)y", [("10", 7, "needs (01)"), ("10", 12, "already stands")]),
    ("(01)09501101530003(21)A\x7f", [("21", 18, "CSET 82")]),
]


@pytest.mark.parametrize("data, expected", BROKEN_RULES)
def test_broken_rules_are_errors_with_the_check(data, expected):
    with pytest.raises(kvra2.Gs1Error) as raised:
        kvra2.Label(data, gs1=True)
    error = raised.value
    assert error.status == kvra2.Status.GS1
    assert [(f.ai, f.position) for f in error.findings] == [(ai, position) for ai, position, _ in expected]
    for finding, (_, _, piece) in zip(error.findings, expected):
        assert finding.kind == K.GS1 and finding.severity == S.ERROR and piece in finding.message
        assert finding.message in str(error)


@pytest.mark.parametrize("data, expected", BROKEN_RULES)
def test_broken_rules_are_warnings_without_it(data, expected):
    label = kvra2.Label(data, gs1=True, gs1_check=False)
    gs1 = [f for f in label.findings if f.kind == K.GS1]
    assert [(f.ai, f.position, f.severity) for f in gs1] == [(ai, position, S.WARNING) for ai, position, _ in expected]
    assert label.png().startswith(b"\x89PNG")


def test_size_rules_are_warnings_every_label_shares():
    (size,) = kvra2.check(gs1=True, bar_height=25)
    assert size.kind == K.GS1_SIZE and size.severity == S.WARNING and size.ai == "" and size.position is None
    assert size in kvra2.Label("(00)106141411234567897", gs1=True, bar_height=25).findings
    # A GS1 label's defaults pass GS1's size rules.
    assert kvra2.check(gs1=True) == []


def test_a_clean_label_has_no_findings():
    assert kvra2.Label("(00)106141411234567897", gs1=True).findings == []


def test_a_cut_text_line_is_a_text_warning():
    (cut,) = kvra2.Label("A" * 60, text_size=30, text_fit=False).findings
    assert cut.kind == K.TEXT and cut.severity == S.WARNING and str(cut) == cut.message


def test_messages_escape_control_bytes():
    with pytest.raises(kvra2.Gs1Error) as raised:
        kvra2.Label("(21)A\x1b[2J", gs1=True, escapes=False)
    assert all("\x1b" not in f.message for f in raised.value.findings)
    assert any("\\x1B" in f.message or "\\x1b" in f.message for f in raised.value.findings)


# (data, keywords, the line a scanner reads)
SHOWN_LINES = [
    ("A^B~126C>D", {}, "A^B~C>D"),
    ("Hello~013World", {}, "Hello World"),
    ("~013Lot 42~010", {}, "Lot 42"),
    ("AB~999CD", {}, "AB CD"),
    ("A~065", {"escapes": False}, "A~065"),
    ("(01)09501101530003(10)AB1", {"gs1": True}, "(01)09501101530003(10)AB1"),
]


@pytest.mark.parametrize("data, options, shown", SHOWN_LINES)
def test_the_line_says_what_the_scanner_reads(data, options, shown):
    assert kvra2.Label(data, **options).text_line().text == shown


# (data, [(position, a piece of the message)])
TILDES = [
    ("Size ~ 10 cm", [(5, "encodes a line feed")]),
    ("Size~12B", [(4, "encodes a form feed")]),
    ("A~abc~128B", [(1, "encodes nothing"), (5, "encodes nothing")]),
    ("A~065~999B", []),
    ("A~12", []),
]


@pytest.mark.parametrize("data, expected", TILDES)
def test_a_tilde_that_starts_no_escape_is_a_warning(data, expected):
    label = kvra2.Label(data)
    assert [(f.kind, f.severity, f.position) for f in label.findings] == [
        (K.ESCAPE, S.WARNING, position) for position, _ in expected
    ]
    for finding, (_, piece) in zip(label.findings, expected):
        assert piece in finding.message and finding.hint is None
    assert label.modules() == kvra2.encode(data)  # made as the escapes read it


H, SET = kvra2.HintKind, kvra2.Setting

# (keywords, the hint of the last finding, its words, the error raised or None)
HINTS = [
    ({"module_width": 0.25, "data": "00106141411234567897"}, (H.AT_MOST, SET.TEXT_SIZE, 10), "text_size=10 or less",
     None),
    ({"dpi": 96, "module_width": 0.4}, (H.SET, SET.LAYOUT, kvra2.Layout.EXACT), "layout=kvra2.Layout.EXACT", None),
    ({"dpi": 10}, (H.AT_LEAST, SET.DPI, 26), "dpi=26 or more", kvra2.GeometryError),
    ({"bar_width_reduction": 4, "bar_width_reduction_unit": "dots"}, (H.SET, SET.BAR_WIDTH_REDUCTION, 3),
     'bar_width_reduction=3, bar_width_reduction_unit="dots"', kvra2.GeometryError),
    ({"format": "pbm", "bars": 0xFF1F3A93}, (H.SET, SET.BAR_COLOUR, 0xFF000000), "bars=0xFF000000",
     kvra2.GeometryError),
    ({"format": "zpl", "dpi": 250}, (H.SET, SET.DPI, 203), "dpi=203", kvra2.GeometryError),
]


@pytest.mark.parametrize("options, hint, words, error", HINTS)
def test_findings_carry_a_hint_in_the_keywords(options, hint, words, error):
    options = dict(options)
    data = options.pop("data", "Lot 42")
    if error is None:
        finding = kvra2.Label(data, **options).findings[-1]
    else:
        with pytest.raises(error) as raised:
            kvra2.Label(data, **options)
        finding = raised.value.findings[-1]
    assert "--" not in finding.message
    assert (finding.hint.kind, finding.hint.setting, finding.hint.value) == hint
    assert str(finding.hint) == words

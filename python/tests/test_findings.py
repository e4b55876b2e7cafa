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

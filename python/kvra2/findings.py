"""Findings: what the library found while making or writing a label."""

from __future__ import annotations

import ctypes
from dataclasses import dataclass
from typing import List, Optional

from ._library import Hint as _CHint
from ._library import lib
from .constants import FindingKind, HintKind, Layout, Setting, Severity

# The keyword each setting is given with, for Hint's words.
_KEYWORDS = {
    Setting.DPI: "dpi",
    Setting.LAYOUT: "layout",
    Setting.TEXT_SIZE: "text_size",
    Setting.BAR_WIDTH_REDUCTION: "bar_width_reduction",
    Setting.BAR_COLOUR: "bars",
    Setting.GROUND_COLOUR: "ground",
}


@dataclass(frozen=True)
class Hint:
    """What a finding suggests changing: a Label keyword's setting and a value for it.

    ``value`` is in the keyword's unit: dpi, points, a kvra2.Layout,
    0xAARRGGBB; a bar width reduction in dots (bar_width_reduction_unit="dots").
    ``str()`` words it with Label's keywords: "text_size=9 or less".
    """

    kind: HintKind
    setting: Setting
    value: float

    def __str__(self) -> str:
        name = _KEYWORDS.get(self.setting, str(self.setting))
        if self.setting == Setting.LAYOUT:
            value = f"kvra2.Layout.{Layout(int(self.value)).name}"
        elif self.setting in (Setting.BAR_COLOUR, Setting.GROUND_COLOUR):
            value = f"0x{int(self.value):08X}"
        elif self.setting == Setting.BAR_WIDTH_REDUCTION:
            value = f'{self.value:g}, bar_width_reduction_unit="dots"'
        else:
            value = f"{self.value:g}"
        more = {HintKind.AT_MOST: " or less", HintKind.AT_LEAST: " or more"}.get(self.kind, "")
        return f"{name}={value}{more}"


@dataclass(frozen=True)
class Finding:
    """One finding: a GS1 rule broken, a setting rounded, a text line cut, ...

    ``position`` is the byte offset in the data it is about, or None;
    ``ai`` the GS1 application identifier ("01"), or "" when none;
    ``system_error`` the errno of a failed system call, else 0;
    ``hint`` what to change (a Hint), or None. The message names no
    option; str(finding.hint) says the change in Label's keywords.
    """

    kind: FindingKind
    severity: Severity
    ai: str
    position: Optional[int]
    message: str
    system_error: int = 0
    hint: Optional[Hint] = None

    def __str__(self) -> str:
        return self.message


_KINDS = {kind.value: kind for kind in FindingKind}
_HINT_KINDS = {kind.value: kind for kind in HintKind}
_SETTINGS = {setting.value: setting for setting in Setting}


def _hint_of(handle: ctypes.c_void_p, index: int) -> Optional[Hint]:
    c = _CHint()
    if lib.kvra2_findings_hint(handle, index, ctypes.byref(c)) != 0 or c.kind == 0:
        return None
    # A kind or setting newer than this package stays a number.
    return Hint(_HINT_KINDS.get(c.kind, c.kind), _SETTINGS.get(c.setting, c.setting), c.value)
_SEVERITIES = {severity.value: severity for severity in Severity}


def take_findings(handle: ctypes.c_void_p) -> List[Finding]:
    """Copies the C list into Findings and releases it."""
    if not handle:
        return []
    try:
        found = []
        for index in range(lib.kvra2_findings_count(handle)):
            item = lib.kvra2_findings_at(handle, index).contents
            found.append(
                Finding(
                    kind=_KINDS.get(item.kind, item.kind),  # a kind newer than this package stays a number
                    severity=_SEVERITIES.get(item.severity, item.severity),
                    ai=(item.ai or b"").decode("ascii", "replace"),
                    position=None if item.position < 0 else int(item.position),
                    message=(item.message or b"").decode("utf-8", "replace"),
                    system_error=int(item.system_error),
                    hint=_hint_of(handle, index),
                )
            )
        return found
    finally:
        lib.kvra2_findings_destroy(handle)

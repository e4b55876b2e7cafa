"""Findings: what the library found while making or writing a label."""

from __future__ import annotations

import ctypes
from dataclasses import dataclass
from typing import List, Optional

from ._library import lib
from .constants import FindingKind, Severity


@dataclass(frozen=True)
class Finding:
    """One finding: a GS1 rule broken, a setting rounded, a text line cut, ...

    ``position`` is the byte offset in the data it is about, or None;
    ``ai`` the GS1 application identifier ("01"), or "" when none;
    ``system_error`` the errno of a failed system call, else 0.
    """

    kind: FindingKind
    severity: Severity
    ai: str
    position: Optional[int]
    message: str
    system_error: int = 0

    def __str__(self) -> str:
        return self.message


_KINDS = {kind.value: kind for kind in FindingKind}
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
                )
            )
        return found
    finally:
        lib.kvra2_findings_destroy(handle)

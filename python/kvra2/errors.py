"""The exceptions: one class per C status, all under kvra2.Error."""

from __future__ import annotations

from typing import Dict, List, Optional, Sequence, Type

from ._library import lib
from .constants import Severity, Status
from .findings import Finding


class Error(Exception):
    """A C call of libkvra2 failed.

    ``status`` is the C status (a kvra2.Status), ``findings`` what the
    library said about it (possibly empty). The message is the findings'
    errors, else the status's text.
    """

    status: Status = Status.OK

    def __init__(self, status: int, findings: Sequence[Finding] = (), message: Optional[str] = None) -> None:
        try:
            self.status = Status(status)
        except ValueError:  # a status newer than this package
            self.status = status  # type: ignore[assignment]
        self.findings: List[Finding] = list(findings)
        if message is None:
            errors = [f.message for f in self.findings if f.severity == Severity.ERROR]
            message = "; ".join(errors) if errors else lib.kvra2_status_text(int(status)).decode()
        super().__init__(message)


class ArgumentError(Error, ValueError):
    """A value outside its range (KVRA2_ERROR_ARGUMENT)."""


class NoMemoryError(Error, MemoryError):
    """Memory could not be had (KVRA2_ERROR_NO_MEMORY)."""


class DataError(Error, ValueError):
    """The data yields no symbol (KVRA2_ERROR_DATA)."""


class Gs1Error(Error, ValueError):
    """GS1 data that breaks GS1's rules, with the check on (KVRA2_ERROR_GS1)."""


class GeometryError(Error, ValueError):
    """Settings no symbol can honour (KVRA2_ERROR_GEOMETRY)."""


class RenderError(Error):
    """The bitmap could not be drawn (KVRA2_ERROR_RENDER)."""


class WriteError(Error, OSError):
    """The output refused bytes (KVRA2_ERROR_WRITE)."""


class UnsupportedError(Error):
    """The format cannot be written here (KVRA2_ERROR_UNSUPPORTED)."""


class BufferTooSmallError(Error, ValueError):
    """A pixel buffer too small (KVRA2_ERROR_BUFFER)."""


_BY_STATUS: Dict[int, Type[Error]] = {
    Status.ARGUMENT: ArgumentError,
    Status.NO_MEMORY: NoMemoryError,
    Status.DATA: DataError,
    Status.GS1: Gs1Error,
    Status.GEOMETRY: GeometryError,
    Status.RENDER: RenderError,
    Status.WRITE: WriteError,
    Status.UNSUPPORTED: UnsupportedError,
    Status.BUFFER: BufferTooSmallError,
}


def error_for(status: int, findings: Sequence[Finding] = (), message: Optional[str] = None) -> Error:
    """The exception of a failed status."""
    cls = _BY_STATUS.get(status, Error)
    if cls is NoMemoryError and message is None and not findings:
        message = lib.kvra2_status_text(int(status)).decode()
    return cls(status, findings, message)

"""kvra2.LabelMaker: many labels of the same options, one C call a file."""

from __future__ import annotations

import ctypes
import os
from typing import Any, Dict, List, Optional, Union

from ._library import lib
from .constants import Format
from .findings import Finding
from .label import Data, Label, _check, _check_file, _data_bytes, _file_target, _given, _reject_unknown, _Request


class LabelMaker:
    """Makes labels that share their options, from data given per label.

    The options are Label's keywords (gs1, module_width, dpi, ...), checked
    for their ranges here, once, and kept as one C request that every label
    copies. ``save(data, path)`` makes the label and writes its file in a
    single C call that runs without the GIL, where ``Label(data).save(path)``
    takes two: the way for a thread pool that renders many labels to keep
    every core busy. The files are those Label writes (and the kvra2 tool).

        labels = kvra2.LabelMaker(gs1=True, dpi=203)
        labels.save("(01)09501101530003(21)00000001", "out/label-0001.png")

    A LabelMaker never changes; any number of threads may use it at once.
    """

    __slots__ = ("_options", "_request")

    def __init__(self, gs1: Optional[bool] = None, **options: Any) -> None:
        _reject_unknown(options)
        options["gs1"] = gs1
        self._options: Dict[str, Any] = _given(options)
        self._request = _Request(None, self._options)

    @property
    def options(self) -> Dict[str, Any]:
        """The keyword options given (those left to the defaults are absent)."""
        return dict(self._options)

    @property
    def format(self) -> Format:
        """The format the labels are meant for (the format option; Format.PNG unless given)."""
        return Format(lib.kvra2_request_format(self._request.handle))

    def __repr__(self) -> str:
        return f"kvra2.LabelMaker({', '.join(f'{k}={v!r}' for k, v in self._options.items())})"

    def __reduce__(self) -> Any:
        return (_rebuilt, (self._options,))  # the C request is made again where it is unpickled

    def label(self, data: Data) -> Label:
        """The Label of data with these options: Label(data, **options)."""
        return Label(data, **self._options)

    def save(
        self, data: Data, path: Union[str, "os.PathLike[str]"], format: Optional[Union[Format, str]] = None
    ) -> List[Finding]:
        """Writes the label of data to path, as Label(data, **options).save(path, format) would.

        Returns the label's warnings (Label's ``findings``). Raises what
        Label() raises for the data, and what save() raises for the file;
        nothing is written when the label cannot be made.
        """
        encoded = _data_bytes(data)
        name, chosen = _file_target(path, format)
        copy = ctypes.c_void_p()
        _check(lib.kvra2_request_copy(self._request.handle, ctypes.byref(copy)))
        try:
            # The data fits: _data_bytes checked its length and bytes.
            _check(lib.kvra2_request_set_data(copy, encoded, len(encoded)), what="data")
            found = ctypes.c_void_p()
            return _check_file(lib.kvra2_request_write_file(copy, chosen, name, ctypes.byref(found)), found, name)
        finally:
            lib.kvra2_request_destroy(copy)


def _rebuilt(options: Dict[str, Any]) -> LabelMaker:
    return LabelMaker(**options)


__all__ = ["LabelMaker"]

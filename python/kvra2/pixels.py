"""Pixels: a label drawn into memory that NumPy and Pillow can share."""

from __future__ import annotations

import ctypes
import sys
from typing import Any

from . import _arguments
from .constants import LARGEST_PIXELS, PixelLayout, Status
from .errors import error_for


class Pixels:
    """height rows of width pixels, each row ``stride`` bytes, in ``buffer``.

    ``data`` is a memoryview shaped (height, width) (bilevel: (height,
    stride) bytes of 8 pixels each), which ``numpy.asarray`` takes without
    copying; ``to_numpy()`` does that, ``to_image()`` makes a Pillow image
    (sharing the memory for GREY8). Both import their library only when
    called.
    """

    __slots__ = ("layout", "width", "height", "stride", "buffer")

    def __init__(self, layout: PixelLayout, width: int, height: int) -> None:
        self.layout = _arguments.pixel_layout("layout", layout)
        self.width = _arguments.size("width", width)
        self.height = _arguments.size("height", height)
        if self.width * self.height > LARGEST_PIXELS:
            raise error_for(
                Status.ARGUMENT, message=f"width, height: {width} x {height} is more than {LARGEST_PIXELS} pixels"
            )
        if self.layout == PixelLayout.BILEVEL:
            self.stride = (width + 7) // 8
        elif self.layout == PixelLayout.GREY8:
            self.stride = width
        else:
            self.stride = width * 4
        self.buffer = bytearray(self.stride * height)

    def _address(self) -> int:
        if not self.buffer:
            return 0
        return ctypes.addressof((ctypes.c_char * len(self.buffer)).from_buffer(self.buffer))

    @property
    def data(self) -> memoryview:
        """The pixels as a shaped memoryview over buffer."""
        view = memoryview(self.buffer)
        if self.layout == PixelLayout.ARGB32:
            return view.cast("I", (self.height, self.width))
        return view.cast("B", (self.height, self.stride))

    def to_numpy(self) -> Any:
        """A numpy array over buffer, no copy: uint8 (height, width), uint32 for ARGB32."""
        import numpy

        return numpy.asarray(self.data)

    def to_image(self) -> Any:
        """A PIL.Image: "L" for GREY8 (sharing buffer); "1" for BILEVEL, "RGBA" for ARGB32 (copies,
        as Pillow's layouts of those differ from the library's)."""
        from PIL import Image

        size = (self.width, self.height)
        if self.layout == PixelLayout.GREY8:
            return Image.frombuffer("L", size, self.buffer, "raw", "L", self.stride, 1)
        if self.layout == PixelLayout.BILEVEL:
            # Pillow's "1" is 1 for white; ours is 1 for dark.
            return Image.frombuffer("1", size, bytes(self.buffer), "raw", "1;I", self.stride, 1)
        raw = "BGRA" if sys.byteorder == "little" else "ARGB"
        return Image.frombuffer("RGBA", size, bytes(self.buffer), "raw", raw, self.stride, 1)

    def __len__(self) -> int:
        return len(self.buffer)

    def __repr__(self) -> str:
        return f"kvra2.Pixels({self.layout.name}, {self.width}x{self.height})"

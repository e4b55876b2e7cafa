"""The C interface's constants as enumerations."""

from __future__ import annotations

import enum


class Status(enum.IntEnum):
    """What a C call returned (KVRA2_OK, KVRA2_ERROR_...)."""

    OK = 0
    ARGUMENT = 1
    NO_MEMORY = 2
    DATA = 3
    GS1 = 4
    GEOMETRY = 5
    RENDER = 6
    WRITE = 7
    UNSUPPORTED = 8
    BUFFER = 9


class Format(enum.IntEnum):
    """Output formats."""

    PNG = 1
    SVG = 2
    PBM = 3
    ZPL = 4
    PDF = 5


class Layout(enum.IntEnum):
    """How lengths meet the pixel grid."""

    AUTO = 0  # whole dots for PNG, PBM, ZPL and PDF, millimetres for SVG
    WHOLE_DOTS = 1
    EXACT = 2


class Unit(enum.IntEnum):
    """Units of a bar width reduction."""

    MM = 0
    DOTS = 1


class PixelLayout(enum.IntEnum):
    """Layouts of Label.pixels()."""

    BILEVEL = 1  # one bit a pixel, most significant first, 1 dark
    GREY8 = 2  # one byte a pixel, 0 black to 255 white
    ARGB32 = 3  # one uint32 a pixel, 0xAARRGGBB in the machine's byte order


class FindingKind(enum.IntEnum):
    """What a finding is about."""

    DATA = 1
    GS1 = 2
    GS1_SIZE = 3
    GS1_LENGTH = 4
    GEOMETRY = 5
    COLOUR = 6
    TEXT = 7
    RENDER = 8
    OUTPUT = 9


class Severity(enum.IntEnum):
    """How much a finding matters."""

    NOTE = 0
    WARNING = 1
    ERROR = 2


LONGEST_DATA = 99
LONGEST_FONT_NAME = 31
# The most pixels a label's image may have: the library draws it in one
# bitmap of 32-bit pixels, at most 2^31 - 1 bytes.
LARGEST_PIXELS = (2**31 - 1) // 4

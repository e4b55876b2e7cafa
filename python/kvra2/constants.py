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
    EPS = 6  # Encapsulated PostScript: one label, its bounding box the symbol
    PS = 7  # PostScript: pages and sheets as PDF's


class Layout(enum.IntEnum):
    """How lengths meet the pixel grid."""

    AUTO = 0  # whole dots for PNG, PBM, ZPL and PDF, millimetres for SVG
    WHOLE_DOTS = 1
    EXACT = 2


class CodeSets(enum.IntEnum):
    """How the symbol's code sets are chosen."""

    RULES = 0  # the look-ahead rules of the legacy exports
    SHORTEST = 1  # the fewest symbol characters; the default, as the kvra2 tool's


class TextAlign(enum.IntEnum):
    """Where the text line lies under the bars."""

    CENTRE = 0  # centred under the bars; the default
    LEFT = 1  # from the first bar's left edge
    RIGHT = 2  # ending at the last bar's right edge


class Gs1Input(enum.IntEnum):
    """Forms of GS1 data."""

    BRACKETS = 0  # "(01)09501101530003(10)AB"; the default
    SCANNED = 1  # as a scanner reports it, FNC1 as '^' or GS: "0109501101530003^10AB"
    DIGITAL_LINK = 2  # "https://id.gs1.org/01/09501101530003/10/AB"


class Page(enum.IntEnum):
    """The page of a PDF (or PostScript) file."""

    SYMBOL = 0  # a page the symbol's size; the default
    A4 = 1  # 210 x 297 mm, labels in a grid
    LETTER = 2  # 8.5 x 11 inches, labels in a grid


class Outcome(enum.IntEnum):
    """What a verification comes to, in the numbers kvra2 verify exits with."""

    MET = 0  # graded at or above the minimum grade (as written, to one decimal), with any expected data
    BELOW = 1  # graded below it (F included), or without the expected data
    NOT_FOUND = 3  # the image was read, no symbol found in it
    UNREADABLE = 4  # the file could not be read as an image


class ReportFormat(enum.IntEnum):
    """Formats of Verification.report()."""

    TEXT = 1  # lines of English for a person
    JSON = 2  # one JSON object


class ZplForm(enum.IntEnum):
    """How a ZPL label carries its symbol."""

    GRAPHIC_HEX = 0  # the bitmap as a ^GFA field in hex
    GRAPHIC_Z64 = 1  # the same, compressed (:Z64:)
    NATIVE = 2  # a ^BC field the printer draws
    NATIVE_OR_Z64 = 3  # native where ^BC can draw the label, else Z64; the default, as the kvra2 tool's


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
    ESCAPE = 10  # a '~' that starts no escape of three digits: a warning


class HintKind(enum.IntEnum):
    """What a finding's hint asks of its setting."""

    NONE = 0  # nothing to suggest: Finding.hint is None then
    SET = 1  # give it the value
    AT_MOST = 2  # the value or less
    AT_LEAST = 3  # the value or more


class Setting(enum.IntEnum):
    """The setting a hint names, with the Label keyword it stands for."""

    NONE = 0  # with HintKind.NONE
    DPI = 1  # dpi
    LAYOUT = 2  # layout, a kvra2.Layout
    TEXT_SIZE = 3  # text_size, points
    BAR_WIDTH_REDUCTION = 4  # bar_width_reduction, in dots
    BAR_COLOUR = 5  # bars, 0xAARRGGBB
    GROUND_COLOUR = 6  # ground, 0xAARRGGBB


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

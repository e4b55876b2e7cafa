"""Reads symbols back with ZXing-C++ and ZBar, the decoders of the C tests."""

from typing import List

import numpy
import zbar
import zxingcpp


def zxing_texts(grey: numpy.ndarray) -> List[str]:
    """The text ZXing reads in an 8-bit grey image (0 black), as a list of none or one.

    One symbol, not read_barcodes: Debian's ZXing-C++ 1.4 fails an assertion
    (and aborts) merging the results of a tall linear symbol's scan lines.
    """
    result = zxingcpp.read_barcode(numpy.ascontiguousarray(grey, dtype=numpy.uint8))
    return [result.text] if result is not None and result.valid else []


def zbar_texts(grey: numpy.ndarray) -> List[str]:
    """Texts ZBar reads in an 8-bit grey image (0 black)."""
    grey = numpy.ascontiguousarray(grey, dtype=numpy.uint8)
    scanner = zbar.ImageScanner()
    scanner.parse_config("enable")
    image = zbar.Image(grey.shape[1], grey.shape[0], "Y800", grey.tobytes())
    scanner.scan(image)
    return [symbol.data for symbol in image]

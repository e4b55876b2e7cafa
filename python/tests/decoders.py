"""Reads symbols back with ZXing-C++ and ZBar, the decoders of the C tests."""

from typing import List

import numpy
import zbar
import zxingcpp


def zxing_texts(grey: numpy.ndarray) -> List[str]:
    """Texts ZXing reads in an 8-bit grey image (0 black)."""
    return [result.text for result in zxingcpp.read_barcodes(numpy.ascontiguousarray(grey, dtype=numpy.uint8))]


def zbar_texts(grey: numpy.ndarray) -> List[str]:
    """Texts ZBar reads in an 8-bit grey image (0 black)."""
    grey = numpy.ascontiguousarray(grey, dtype=numpy.uint8)
    scanner = zbar.ImageScanner()
    scanner.parse_config("enable")
    image = zbar.Image(grey.shape[1], grey.shape[0], "Y800", grey.tobytes())
    scanner.scan(image)
    return [symbol.data for symbol in image]

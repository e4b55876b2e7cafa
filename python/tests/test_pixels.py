"""Pixels: shared with NumPy and Pillow, equal to the PNG's."""

import io
import pickle

import numpy
import pytest
from PIL import Image

import kvra2
from decoders import zxing_texts


@pytest.fixture(scope="module")
def label():
    return kvra2.Label("(01)09501101530003(21)X1", gs1=True, rotation=270)


def png_grey(label):
    with Image.open(io.BytesIO(label.png())) as image:
        return numpy.asarray(image.convert("L"))


def test_grey_is_the_png_and_shared(label):
    pixels = label.pixels(kvra2.PixelLayout.GREY8)
    size = label.describe()
    array = pixels.to_numpy()
    assert array.shape == (size.height_px, size.width_px) and array.dtype == numpy.uint8
    assert numpy.shares_memory(array, numpy.frombuffer(pixels.buffer, dtype=numpy.uint8))
    assert numpy.array_equal(array, png_grey(label))
    image = pixels.to_image()
    assert image.mode == "L" and numpy.array_equal(numpy.asarray(image), array)
    pixels.buffer[0] = 7  # Pillow reads the same memory
    assert image.getpixel((0, 0)) == 7


def test_bilevel_marks_the_dark_pixels(label):
    grey = label.pixels(kvra2.PixelLayout.GREY8).to_numpy()
    pixels = label.pixels(kvra2.PixelLayout.BILEVEL)
    assert pixels.stride == (pixels.width + 7) // 8
    bits = numpy.unpackbits(pixels.to_numpy(), axis=1)[:, : pixels.width]
    assert numpy.array_equal(bits == 1, grey < 128)
    assert numpy.array_equal(numpy.asarray(pixels.to_image().convert("L")), numpy.where(bits == 1, 0, 255))


def test_argb_holds_the_colours():
    label = kvra2.Label("ABC", bars=0xFF102030, ground=0x00000000)
    pixels = label.pixels(kvra2.PixelLayout.ARGB32)
    array = pixels.to_numpy()
    assert array.dtype == numpy.uint32 and array.shape == (pixels.height, pixels.width)
    assert array[0, 0] == 0x00000000 and 0xFF102030 in array
    image = pixels.to_image()
    assert image.mode == "RGBA" and image.getpixel((0, 0))[3] == 0
    dark = numpy.argwhere(array == 0xFF102030)[0]
    assert image.getpixel((int(dark[1]), int(dark[0]))) == (0x10, 0x20, 0x30, 0xFF)


def test_pixels_scan(label):
    assert zxing_texts(label.pixels().to_numpy()) == ["0109501101530003" + "21X1"]


def test_a_label_pickles_as_its_value(label):
    copy = pickle.loads(pickle.dumps(label))
    assert copy == label and hash(copy) == hash(label) and copy.png() == label.png()
    assert copy.replace(rotation=0) == kvra2.Label("(01)09501101530003(21)X1", gs1=True, rotation=0)

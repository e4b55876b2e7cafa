#include "hostile_files.h"

#include "image_writers.h"
#include "synthetic_labels.h"

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <stdexcept>

namespace {

void putBig32(std::vector<unsigned char>& bytes, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<unsigned char>(value >> shift));
}

void putLittle(std::vector<unsigned char>& bytes, std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) bytes.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

std::vector<unsigned char> deflated(std::size_t zeros) {
    const std::vector<unsigned char> plain(zeros, 0);
    uLongf size = compressBound(static_cast<uLong>(plain.size()));
    std::vector<unsigned char> packed(size);
    compress(packed.data(), &size, plain.data(), static_cast<uLong>(plain.size()));
    packed.resize(size);
    return packed;
}

// A small white image, to be made to declare another size.
Reflectances tinyWhite() {
    Reflectances tiny;
    tiny.width = 16;
    tiny.height = 16;
    tiny.values.assign(16 * 16, 1);
    return tiny;
}

// A small progressive JPEG whose frame header is made to declare the size.
std::vector<unsigned char> progressiveJpegDeclaring(int width, int height) {
    std::vector<unsigned char> bytes = jpegBytes(tinyWhite(), 300, JpegScans::Progressive);
    const unsigned char frame[] = {0xFF, 0xC2};
    const auto at = std::search(bytes.begin(), bytes.end(), frame, frame + 2);
    if (at == bytes.end()) throw std::runtime_error("no progressive frame header");
    const auto offset = static_cast<std::size_t>(at - bytes.begin());
    bytes[offset + 5] = static_cast<unsigned char>(height >> 8);
    bytes[offset + 6] = static_cast<unsigned char>(height);
    bytes[offset + 7] = static_cast<unsigned char>(width >> 8);
    bytes[offset + 8] = static_cast<unsigned char>(width);
    return bytes;
}

// An 8-bit grey TIFF, its directory first as many writers put it, so that
// cutting the file keeps the directory and loses pixels; its strips all
// point at the same data.
std::vector<unsigned char> greyTiff(std::uint32_t width, std::uint32_t height, std::uint16_t compression,
                                    const std::vector<unsigned char>& strip, std::uint32_t strips = 1) {
    constexpr int kEntries = 12;
    constexpr std::uint32_t kResolutions = 8 + 2 + kEntries * 12 + 4;
    // With more than one strip, their offsets and sizes follow as arrays.
    const std::uint32_t arrays = kResolutions + 16;
    const std::uint32_t data = arrays + (strips > 1 ? 8 * strips : 0);
    std::vector<unsigned char> bytes = {'I', 'I', 42, 0};
    putLittle(bytes, 8, 4);
    putLittle(bytes, kEntries, 2);
    const auto entry = [&bytes](std::uint16_t tag, std::uint16_t type, std::uint32_t count, std::uint32_t value) {
        putLittle(bytes, tag, 2);
        putLittle(bytes, type, 2);
        putLittle(bytes, count, 4);
        putLittle(bytes, value, 4);
    };
    constexpr std::uint16_t kShort = 3;
    constexpr std::uint16_t kLong = 4;
    constexpr std::uint16_t kRational = 5;
    const auto size = static_cast<std::uint32_t>(strip.size());
    entry(256, kLong, 1, width);
    entry(257, kLong, 1, height);
    entry(258, kShort, 1, 8);
    entry(259, kShort, 1, compression);
    entry(262, kShort, 1, 1);  // black is zero
    entry(273, kLong, strips, strips > 1 ? arrays : data);
    entry(277, kShort, 1, 1);
    entry(278, kLong, 1, (height + strips - 1) / strips);
    entry(279, kLong, strips, strips > 1 ? arrays + 4 * strips : size);
    entry(282, kRational, 1, kResolutions);
    entry(283, kRational, 1, kResolutions + 8);
    entry(296, kShort, 1, 2);  // inches
    putLittle(bytes, 0, 4);
    for (int i = 0; i < 2; ++i) {
        putLittle(bytes, 300, 4);
        putLittle(bytes, 1, 4);
    }
    if (strips > 1) {
        for (std::uint32_t i = 0; i < strips; ++i) putLittle(bytes, data, 4);
        for (std::uint32_t i = 0; i < strips; ++i) putLittle(bytes, size, 4);
    }
    bytes.insert(bytes.end(), strip.begin(), strip.end());
    return bytes;
}

// The signature, a grey header and the start of the pixels' zlib stream.
std::vector<unsigned char> truncatedPngDeclaring(std::uint32_t width, std::uint32_t height) {
    std::vector<unsigned char> bytes = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<unsigned char> header = {'I', 'H', 'D', 'R'};
    putBig32(header, width);
    putBig32(header, height);
    header.insert(header.end(), {8, 0, 0, 0, 0});
    putBig32(bytes, 13);
    bytes.insert(bytes.end(), header.begin(), header.end());
    putBig32(bytes, static_cast<std::uint32_t>(crc32(0, header.data(), static_cast<uInt>(header.size()))));
    putBig32(bytes, 100000);
    bytes.insert(bytes.end(), {'I', 'D', 'A', 'T'});
    const std::vector<unsigned char> pixels = deflated(1 << 20);
    bytes.insert(bytes.end(), pixels.begin(), pixels.begin() + 33);
    return bytes;
}

// A lossless WebP's headers declaring the size, and a few bytes of data.
std::vector<unsigned char> losslessWebpDeclaring(std::uint32_t width, std::uint32_t height) {
    std::vector<unsigned char> chunk = {0x2F};
    putLittle(chunk, (width - 1) | (height - 1) << 14, 4);
    chunk.resize(chunk.size() + 16, 0);
    std::vector<unsigned char> bytes = {'R', 'I', 'F', 'F'};
    putLittle(bytes, static_cast<std::uint32_t>(4 + 8 + chunk.size()), 4);
    bytes.insert(bytes.end(), {'W', 'E', 'B', 'P', 'V', 'P', '8', 'L'});
    putLittle(bytes, static_cast<std::uint32_t>(chunk.size()), 4);
    bytes.insert(bytes.end(), chunk.begin(), chunk.end());
    return bytes;
}

// A small lossy WebP whose frame header is made to declare the size.
std::vector<unsigned char> lossyWebpDeclaring(int width, int height) {
    std::vector<unsigned char> bytes = webpBytes(tinyWhite(), false);
    // RIFF, WEBP, the "VP8 " chunk's header, the frame tag and start code.
    constexpr std::size_t kSizes = 12 + 8 + 6;
    if (bytes.size() < kSizes + 4 || bytes[12] != 'V' || bytes[15] != ' ') throw std::runtime_error("no VP8 chunk");
    bytes[kSizes] = static_cast<unsigned char>(width);
    bytes[kSizes + 1] = static_cast<unsigned char>(width >> 8);
    bytes[kSizes + 2] = static_cast<unsigned char>(height);
    bytes[kSizes + 3] = static_cast<unsigned char>(height >> 8);
    return bytes;
}

std::vector<unsigned char> text(const std::string& characters) { return {characters.begin(), characters.end()}; }

std::vector<unsigned char> firstPart(std::vector<unsigned char> bytes, double share) {
    bytes.resize(static_cast<std::size_t>(static_cast<double>(bytes.size()) * share));
    return bytes;
}

// Bits of all ones (0xFF stuffed with 0x00) in the middle of the data:
// no Huffman code.
std::vector<unsigned char> garbledInTheMiddle(std::vector<unsigned char> bytes) {
    for (std::size_t i = bytes.size() / 2; i < bytes.size() / 2 + 64; i += 2) {
        bytes[i] = 0xFF;
        bytes[i + 1] = 0x00;
    }
    return bytes;
}

std::vector<HostileFile> makeHostileFiles() {
    const Reflectances label = renderLabel();
    const std::vector<unsigned char> grey = greyBytes(label);
    const auto width = static_cast<std::uint32_t>(label.width);
    const auto height = static_cast<std::uint32_t>(label.height);
    std::vector<unsigned char> pgm = text("P5\n" + std::to_string(width) + " " + std::to_string(height) + "\n255\n");
    pgm.insert(pgm.end(), grey.begin(), grey.end());
    const char* const needsMore = " image needs at least ";
    return {
        {"ProgressiveJpegOf40000Squared", progressiveJpegDeclaring(40000, 40000),
         "image size 40000 x 40000 is empty or too large"},
        {"ProgressiveJpegOf16000Squared", progressiveJpegDeclaring(16000, 16000),
         std::string("a 16000 x 16000") + needsMore + "500000 bytes"},
        {"DeflateTiffOf16384Squared", greyTiff(16384, 16384, 8, deflated(1024)),
         std::string("a 16384 x 16384") + needsMore + "260112 bytes"},
        {"TruncatedPngOf16000Squared", truncatedPngDeclaring(16000, 16000),
         std::string("a 16000 x 16000") + needsMore + "248063 bytes"},
        {"RawPbmOf16000Squared", text("P4\n16000 16000\n"),
         std::string("a 16000 x 16000") + needsMore + "32000000 bytes of image data; the file holds 0"},
        {"JpegLabelInEveryBitsOwnScan", jpegBytes(label, 300, JpegScans::EveryBitAlone), "more than 500 scans"},
        {"JpegLabelWithGarbledData", garbledInTheMiddle(jpegBytes(label, 300)), "Corrupt JPEG data"},
        {"JpegLabelCutTo30Percent", firstPart(jpegBytes(label, 300), 0.3), "Premature end of JPEG file"},
        {"DeflateTiffOf16384StripsSharingTheirData", greyTiff(16384, 16384, 8, deflated(16384), 16384),
         std::string("a 16384 x 16384") + needsMore + "260112 bytes of image data; the file holds 131"},
        {"TiffLabelCutInHalf", firstPart(greyTiff(width, height, 1, grey), 0.5),
         "is missing or reaches past the end of the file"},
        {"PngLabelCutInHalf", firstPart(pngBytes(label), 0.5), "the file ends early"},
        {"PgmLabelCutInHalf", firstPart(pgm, 0.5), needsMore},
        {"LosslessWebpOf16383Squared", losslessWebpDeclaring(16383, 16383),
         std::string("a 16383 x 16383") + needsMore + "8192 bytes of image data; the file holds 41"},
        {"LossyWebpOf16383Squared", lossyWebpDeclaring(16383, 16383),
         std::string("a 16383 x 16383") + needsMore + "65529 bytes of image data; the file holds 66"},
        {"LosslessWebpLabelCutInHalf", firstPart(webpBytes(label, true), 0.5),
         "not a readable WebP: the file ends early"},
        {"LossyWebpLabelCutInHalf", firstPart(webpBytes(label, false), 0.5),
         "not a readable WebP: the file ends early"},
    };
}

}  // namespace

const std::vector<HostileFile>& hostileFiles() {
    static const std::vector<HostileFile> images = makeHostileFiles();
    return images;
}

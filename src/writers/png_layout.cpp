#include "writers/png_layout.h"

namespace kvra2 {

namespace {

constexpr std::uint32_t kOpaqueBlack = 0xFF000000;
constexpr std::uint32_t kOpaqueWhite = 0xFFFFFFFF;

bool isBlackOrWhite(std::uint32_t pixel) { return pixel == kOpaqueBlack || pixel == kOpaqueWhite; }

// Nearly every row is: checked a fixed group of pixels at a time, without an
// exit inside the group, so that the compiler can check a group at once.
bool allBlackOrWhite(const std::uint32_t* pixels, UINT width) {
    constexpr UINT kGroup = 16;
    UINT x = 0;
    for (; x + kGroup <= width; x += kGroup) {
        const std::uint32_t* group = pixels + x;
        unsigned all = 1;  // | rather than ||: no branch inside the group
        for (std::size_t i = 0; i < kGroup; ++i)
            all &= static_cast<unsigned>(group[i] == kOpaqueBlack) | (group[i] == kOpaqueWhite);
        if (all == 0) return false;
    }
    for (; x < width; ++x) {
        if (!isBlackOrWhite(pixels[x])) return false;
    }
    return true;
}

PngLayout layoutOfRow(const std::uint32_t* pixels, UINT width) {
    if (allBlackOrWhite(pixels, width)) return PngLayout::BlackAndWhite;
    PngLayout layout = PngLayout::BlackAndWhite;
    for (UINT x = 0; x < width; ++x) {
        std::uint32_t p = pixels[x];
        if (isBlackOrWhite(p)) continue;
        if (p >> 24 != 0xFF) return PngLayout::ColourAndAlpha;
        unsigned blue = p & 0xFF;
        if (((p >> 8) & 0xFF) != blue || ((p >> 16) & 0xFF) != blue) {
            layout = PngLayout::Colour;
        } else if (layout == PngLayout::BlackAndWhite) {
            layout = PngLayout::Grey;
        }
    }
    return layout;
}

}  // namespace

PngRows scanRows(const LockedPixels& pixels) {
    PngRows rows;
    const std::size_t bytes = rowBytes(PngLayout::BlackAndWhite, pixels.width());
    rows.repeatsAbove.reserve(pixels.height());
    for (UINT y = 0; y < pixels.height() && rows.layout != PngLayout::ColourAndAlpha; ++y) {
        const bool repeats = pixels.sameAsRowAbove(y);
        rows.repeatsAbove.push_back(repeats);
        if (repeats) continue;
        const std::uint32_t* row = pixels.row(y);
        PngLayout layout = layoutOfRow(row, pixels.width());
        if (layout > rows.layout) {
            rows.layout = layout;
            std::vector<unsigned char>().swap(rows.packed);
        }
        if (rows.layout == PngLayout::BlackAndWhite) {
            rows.packed.resize(rows.packed.size() + bytes);
            packRow(PngLayout::BlackAndWhite, row, pixels.width(), rows.packed.data() + rows.packed.size() - bytes);
        }
    }
    return rows;
}

std::size_t rowBytes(PngLayout layout, UINT width) {
    switch (layout) {
    case PngLayout::BlackAndWhite: return (static_cast<std::size_t>(width) + 7) / 8;
    case PngLayout::Grey: return width;
    case PngLayout::Colour: return static_cast<std::size_t>(width) * 3;
    case PngLayout::ColourAndAlpha: return static_cast<std::size_t>(width) * 4;
    }
    return 0;
}

void packRow(PngLayout layout, const std::uint32_t* pixels, UINT width, unsigned char* row) {
    switch (layout) {
    case PngLayout::BlackAndWhite: {
        // White has its lowest bit set, black has not: 1 is white in PNG's grey.
        UINT whole = width / 8;
        for (UINT i = 0; i < whole; ++i) {
            const std::uint32_t* p = pixels + static_cast<std::size_t>(8) * i;
            row[i] = static_cast<unsigned char>((p[0] & 1) << 7 | (p[1] & 1) << 6 | (p[2] & 1) << 5 | (p[3] & 1) << 4 |
                                                (p[4] & 1) << 3 | (p[5] & 1) << 2 | (p[6] & 1) << 1 | (p[7] & 1));
        }
        if (width % 8 != 0) {
            unsigned byte = 0;
            for (UINT x = whole * 8; x < width; ++x) byte |= (pixels[x] & 1u) << (7 - x % 8);
            row[whole] = static_cast<unsigned char>(byte);
        }
        break;
    }
    case PngLayout::Grey:
        for (UINT x = 0; x < width; ++x) row[x] = static_cast<unsigned char>(pixels[x]);
        break;
    case PngLayout::Colour:
        for (UINT x = 0; x < width; ++x) {
            row[static_cast<std::size_t>(3) * x] = static_cast<unsigned char>(pixels[x] >> 16);
            row[static_cast<std::size_t>(3) * x + 1] = static_cast<unsigned char>(pixels[x] >> 8);
            row[static_cast<std::size_t>(3) * x + 2] = static_cast<unsigned char>(pixels[x]);
        }
        break;
    case PngLayout::ColourAndAlpha:
        for (UINT x = 0; x < width; ++x) {
            row[static_cast<std::size_t>(4) * x] = static_cast<unsigned char>(pixels[x] >> 16);
            row[static_cast<std::size_t>(4) * x + 1] = static_cast<unsigned char>(pixels[x] >> 8);
            row[static_cast<std::size_t>(4) * x + 2] = static_cast<unsigned char>(pixels[x]);
            row[static_cast<std::size_t>(4) * x + 3] = static_cast<unsigned char>(pixels[x] >> 24);
        }
        break;
    }
}

}  // namespace kvra2

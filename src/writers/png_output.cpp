#include "writers/png_output.h"

#include "writers/locked_pixels.h"
#include "writers/png_bilevel_data.h"
#include "writers/png_layout.h"
#include "writers/thread_memory.h"

#include <png.h>
#include <zlib.h>

#include <cerrno>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

namespace kvra2 {

namespace {

constexpr double kMetresPerInch = 0.0254;
constexpr double kLargestPngNumber = 2147483647.0;  // PNG's four-byte numbers are below 2^31

double pixelsPerMetre(float dpi) { return std::round(static_cast<double>(dpi) / kMetresPerInch); }

// Where libpng's bytes go, and what went wrong: libpng's own message or the
// errno of a failed write. libpng itself prints nothing.
struct PngSink {
    std::FILE* out;
    int writeErrno = 0;
    char message[200] = "";  // libpng's text may live in a frame that longjmp leaves
};

void writeBytes(png_structp png, png_bytep bytes, png_size_t count) {
    auto* sink = static_cast<PngSink*>(png_get_io_ptr(png));
    if (std::fwrite(bytes, 1, count, sink->out) != count) {
        sink->writeErrno = errno != 0 ? errno : EIO;
        png_error(png, "write failed");
    }
}

void flushNothing(png_structp) {}

void recordError(png_structp png, png_const_charp message) {
    auto* sink = static_cast<PngSink*>(png_get_error_ptr(png));
    if (sink->message[0] == '\0') std::snprintf(sink->message, sizeof sink->message, "%s", message);
    png_longjmp(png, 1);
}

void ignoreWarning(png_structp, png_const_charp) {}

// Only plain data lives in this frame, as longjmp requires.
int colourType(PngLayout layout) {
    switch (layout) {
    case PngLayout::BlackAndWhite:
    case PngLayout::Grey: return PNG_COLOR_TYPE_GRAY;
    case PngLayout::Colour: return PNG_COLOR_TYPE_RGB;
    case PngLayout::ColourAndAlpha: return PNG_COLOR_TYPE_RGB_ALPHA;
    }
    return PNG_COLOR_TYPE_RGB_ALPHA;
}

// Chosen by measuring labels at 96-600 dpi, with and without text, GS1
// included (the bench's Png/Settings), against libpng's defaults (its
// adaptive filters, level 6): filter Up on every row is both smaller and
// faster, a repeated row becoming zeros that deflate takes in a few
// matches. Grey at level 8 is 6 % smaller in 0.75 of the time (level 9 is
// 17 % smaller at 1.1 times the time); colour at level 9 is 6 % smaller in
// 0.85 of the time. (1-bit rows are compressed apart: see
// png_bilevel_data.h.)
constexpr int kFilters = PNG_FILTER_UP;
int levelFor(PngLayout layout) { return layout == PngLayout::Grey ? 8 : 9; }
// zlib's defaults, named: libpng would otherwise choose by the filters and
// the image's size.
constexpr int kWindowBits = 15;
constexpr int kMemLevel = 8;

// Row y in the layout's bytes, packed from the pixels; the row before
// when it repeats it.
class PngRowSource {
public:
    PngRowSource(const LockedPixels& pixels, const PngRows& rows)
        : pixels_(pixels), rows_(rows), row_(rowBytes(rows.layout, pixels.width())) {}

    png_const_bytep row(UINT y) {
        const bool repeats = y < rows_.repeatsAbove.size() ? rows_.repeatsAbove[y] : pixels_.sameAsRowAbove(y);
        if (!repeats) packRow(rows_.layout, pixels_.row(y), pixels_.width(), row_.data());
        return row_.data();
    }

private:
    const LockedPixels& pixels_;
    const PngRows& rows_;
    std::vector<png_byte> row_;
};

bool encode(const LockedPixels& pixels, PngLayout layout, float dpiX, float dpiY, PngRowSource& source,
            const ZlibStream& bilevelStream, PngSink& sink) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &sink, recordError, ignoreWarning);
    if (png == nullptr) return false;
    png_infop info = png_create_info_struct(png);
    if (info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &sink, writeBytes, flushNothing);
    png_set_IHDR(png, info, pixels.width(), pixels.height(), layout == PngLayout::BlackAndWhite ? 1 : 8,
                 colourType(layout), PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    const bool bilevel = layout == PngLayout::BlackAndWhite;
    if (!bilevel) {
        png_set_filter(png, PNG_FILTER_TYPE_BASE, kFilters);
        png_set_compression_level(png, levelFor(layout));
        png_set_compression_strategy(png, Z_DEFAULT_STRATEGY);
        png_set_compression_window_bits(png, kWindowBits);
        png_set_compression_mem_level(png, kMemLevel);
    }
    png_set_pHYs(png, info, static_cast<png_uint_32>(pixelsPerMetre(dpiX)),
                 static_cast<png_uint_32>(pixelsPerMetre(dpiY)), PNG_RESOLUTION_METER);
    png_write_info(png, info);
    if (bilevel) {
        // Compressed already; libpng's own end would look for rows it wrote.
        png_write_chunk(png, reinterpret_cast<png_const_bytep>("IDAT"), bilevelStream.bytes, bilevelStream.size);
        png_write_chunk(png, reinterpret_cast<png_const_bytep>("IEND"), nullptr, 0);
    } else {
        for (UINT y = 0; y < pixels.height(); ++y) png_write_row(png, source.row(y));
        png_write_end(png, info);
    }
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

bool pngRecordsResolution(float dpi) { return dpi > 0 && pixelsPerMetre(dpi) <= kLargestPngNumber; }

bool writePng(Gdiplus::Bitmap& bitmap, std::FILE* out, WriteError& error, const AlikeRows& alike) {
    float dpiX = bitmap.GetHorizontalResolution();
    float dpiY = bitmap.GetVerticalResolution();
    if (!pngRecordsResolution(dpiX) || !pngRecordsResolution(dpiY)) {
        error = WriteError{"PNG cannot record the resolution (at most 2^31 - 1 pixels per metre)", 0};
        return false;
    }
    LockedPixels pixels(bitmap, alike);
    if (!pixels.locked()) {
        error = WriteError{"cannot read the bitmap's pixels", 0};
        return false;
    }
    const PngRows rows = scanRows(pixels);
    ZlibStream bilevelStream;
    if (rows.layout == PngLayout::BlackAndWhite &&
        !compressBilevelRows(rows, pixels.width(), pixels.height(), bilevelStream)) {
        error = WriteError{"out of memory", ENOMEM};
        return false;
    }
    PngRowSource source(pixels, rows);
    PngSink sink{out};
    const bool encoded = encode(pixels, rows.layout, dpiX, dpiY, source, bilevelStream, sink);
    if (ThreadMemory* memory = ThreadMemory::mine()) memory->trim();
    if (encoded) {
        if (pixels.locked()) return true;
        error = WriteError{"cannot read the bitmap's pixels", 0};
        return false;
    }
    if (sink.writeErrno != 0) {
        error = systemError(sink.writeErrno);
    } else if (sink.message[0] == '\0' || std::strstr(sink.message, "memory") != nullptr) {
        error = WriteError{"out of memory", ENOMEM};
    } else {
        error = WriteError{std::string("the PNG encoder failed: ") + sink.message, 0};
    }
    return false;
}

}  // namespace kvra2

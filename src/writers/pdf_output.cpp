#include "writers/pdf_output.h"

#include "writers/pdf_text.h"
#include "writers/rotation.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <memory>

namespace kvra2 {

#ifndef KVRA2_VERSION
#define KVRA2_VERSION "unknown"
#endif

namespace {

constexpr double kPointsPerMm = 72 / 25.4;

// A side of the page in points, to a thousandth: single-precision
// millimetres come out a hair over the whole dots they stand for, and a
// renderer would round such a page up by a pixel and, PDF counting from the
// bottom, move every edge off the pixel grid.
double pageLength(float mm) { return std::round(mm * kPointsPerMm * 1000) / 1000; }

// PDF readers take pages of at most 200 inches a side (14 400 points).
constexpr double kLargestSidePt = 14400;

bool fitsAPage(const SymbolDescription& symbol) {
    for (float mm : {symbol.widthMm, symbol.heightMm}) {
        if (!std::isfinite(mm) || !(pageLength(mm) > 0) || pageLength(mm) > kLargestSidePt) return false;
    }
    return true;
}

struct PdfSink {
    std::FILE* out;
    int writeErrno = 0;
};

cairo_status_t writeBytes(void* closure, const unsigned char* data, unsigned int length) {
    auto* sink = static_cast<PdfSink*>(closure);
    if (std::fwrite(data, 1, length, sink->out) == length) return CAIRO_STATUS_SUCCESS;
    sink->writeErrno = errno != 0 ? errno : EIO;
    return CAIRO_STATUS_WRITE_ERROR;
}

struct SurfaceDeleter {
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
struct ContextDeleter {
    void operator()(cairo_t* context) const { cairo_destroy(context); }
};
struct FaceDeleter {
    void operator()(cairo_font_face_t* face) const { cairo_font_face_destroy(face); }
};

void setColour(cairo_t* cr, std::uint32_t argb) {
    cairo_set_source_rgba(cr, ((argb >> 16) & 0xFF) / 255.0, ((argb >> 8) & 0xFF) / 255.0, (argb & 0xFF) / 255.0,
                          (argb >> 24) / 255.0);
}

// From here on one unit is a millimetre of the upright symbol, turned
// clockwise onto the page as the SVG writer turns it.
void placeSymbol(cairo_t* cr, const SymbolDescription& symbol, int rotation) {
    cairo_scale(cr, kPointsPerMm, kPointsPerMm);
    switch (rotation) {
    case 90: cairo_translate(cr, symbol.heightMm, 0); break;
    case 180: cairo_translate(cr, symbol.widthMm, symbol.heightMm); break;
    case 270: cairo_translate(cr, 0, symbol.widthMm); break;
    }
    cairo_rotate(cr, rotation * M_PI / 180);
}

// Top of the line at originY, as the bitmap draws it: the baseline one
// ascent below.
bool drawTextLine(cairo_t* cr, const TextPlacement& line) {
    std::unique_ptr<cairo_font_face_t, FaceDeleter> face(pdfFontFace(line.font));
    if (face == nullptr) return false;
    cairo_set_font_face(cr, face.get());
    cairo_set_font_size(cr, line.emSize / kPointsPerMm);
    cairo_font_options_t* options = cairo_font_options_create();
    // Outlines as designed: no advances rounded to a device's pixels.
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
    cairo_font_extents_t extents{};
    cairo_font_extents(cr, &extents);
    cairo_move_to(cr, line.originX, line.originY + extents.ascent);
    cairo_show_text(cr, utf8Of(line.text, line.charset).c_str());
    return true;
}

// False when fontconfig gave no face for the text line.
bool drawSymbol(cairo_t* cr, const SymbolDescription& symbol, const PageStyle& style) {
    placeSymbol(cr, symbol, style.rotation);
    if ((style.ground >> 24) != 0) {
        setColour(cr, style.ground);
        cairo_rectangle(cr, 0, 0, symbol.widthMm, symbol.heightMm);
        cairo_fill(cr);
    }
    setColour(cr, style.bars);
    const SymbolGeometry& g = symbol.geometry;
    forEachBar(symbol, [&](const BarRun& bar) { cairo_rectangle(cr, bar.x, g.marginY, bar.width, g.barHeight); });
    cairo_fill(cr);
    return !symbol.textLine.shown || drawTextLine(cr, symbol.textLine);
}

}  // namespace

bool writePdf(const SymbolDescription& symbol, const PageStyle& style, std::FILE* out, WriteError& error) {
    if (!fitsAPage(symbol)) {
        char reason[160];
        std::snprintf(reason, sizeof reason, "the symbol is %g x %g mm; a PDF page is at most %.0f mm a side",
                      static_cast<double>(symbol.widthMm), static_cast<double>(symbol.heightMm),
                      kLargestSidePt / kPointsPerMm);
        error = WriteError{reason, 0};
        return false;
    }
    bool sideways = swapsSides(style.rotation);
    double width = pageLength(sideways ? symbol.heightMm : symbol.widthMm);
    double height = pageLength(sideways ? symbol.widthMm : symbol.heightMm);
    PdfSink sink{out};
    std::unique_ptr<cairo_surface_t, SurfaceDeleter> surface(
        cairo_pdf_surface_create_for_stream(writeBytes, &sink, width, height));
    cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_CREATOR, "kvra2 " KVRA2_VERSION);
    cairo_status_t status = CAIRO_STATUS_SUCCESS;
    bool drawn = false;
    int drawErrno = 0;
    {
        std::unique_ptr<cairo_t, ContextDeleter> cr(cairo_create(surface.get()));
        errno = 0;
        drawn = drawSymbol(cr.get(), symbol, style);
        drawErrno = errno;
        cairo_show_page(cr.get());
        status = cairo_status(cr.get());
    }
    cairo_surface_finish(surface.get());
    if (!drawn && drawErrno == ENOMEM) {
        error = WriteError{"out of memory", ENOMEM};
        return false;
    }
    if (!drawn) {
        error = WriteError{std::string("no font for the text line's family '") + symbol.textLine.font + "'", 0};
        return false;
    }
    if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_status(surface.get());
    if (status == CAIRO_STATUS_SUCCESS) return true;
    if (sink.writeErrno != 0) {
        error = systemError(sink.writeErrno);
    } else if (status == CAIRO_STATUS_NO_MEMORY) {
        error = WriteError{"out of memory", ENOMEM};
    } else {
        error = WriteError{std::string("cairo: ") + cairo_status_to_string(status), 0};
    }
    return false;
}

}  // namespace kvra2

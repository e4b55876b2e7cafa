#include "writers/pdf_output.h"

#include "writers/line_glyphs.h"
#include "writers/pdf_text.h"
#include "writers/rotation.h"

#include <cairo-pdf.h>
#include <cairo-ps.h>
#include <cairo.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <memory>
#include <new>
#include <optional>
#include <vector>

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

// Font options for outlines as designed: no advances rounded to a device's
// pixels.
void setOutlineOptions(cairo_t* cr) {
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
}

// The built-in face's glyphs where the bitmap puts them (line_glyphs.h).
bool drawBuiltInLine(cairo_t* cr, const TextPlacement& line, bool outlines) {
    std::unique_ptr<cairo_font_face_t, FaceDeleter> face(builtInPdfFontFace(line.bold));
    if (face == nullptr) return false;
    LineGlyphs laid;
    std::vector<cairo_glyph_t> glyphs;
    try {
        laid = builtInLineGlyphs(line);
        glyphs.reserve(laid.glyphs.size());
    } catch (const std::bad_alloc&) {
        errno = ENOMEM;
        return false;
    }
    for (const LineGlyph& glyph : laid.glyphs) glyphs.push_back({glyph.index, glyph.x, laid.baseline});
    cairo_set_font_face(cr, face.get());
    cairo_set_font_size(cr, laid.em);
    setOutlineOptions(cr);
    if (outlines) {
        cairo_glyph_path(cr, glyphs.data(), static_cast<int>(glyphs.size()));
        cairo_fill(cr);
    } else {
        cairo_show_glyphs(cr, glyphs.data(), static_cast<int>(glyphs.size()));
    }
    return true;
}

// Top of the line at originY, as the bitmap draws it: the baseline one
// ascent below.
// outlines: the glyphs as filled paths rather than text in an embedded
// font (PostScript: a RIP then needs no font, and cairo 1.16 leaks the
// font subsets of its PostScript surfaces).
bool drawTextLine(cairo_t* cr, const TextPlacement& line, bool outlines) {
    if (line.builtInFace) return drawBuiltInLine(cr, line, outlines);
    std::unique_ptr<cairo_font_face_t, FaceDeleter> face(pdfFontFace(line.font, line.bold));
    if (face == nullptr) return false;
    cairo_set_font_face(cr, face.get());
    cairo_set_font_size(cr, line.emSize / kPointsPerMm);
    setOutlineOptions(cr);
    cairo_font_extents_t extents{};
    cairo_font_extents(cr, &extents);
    cairo_move_to(cr, line.originX, line.originY + extents.ascent);
    if (outlines) {
        cairo_text_path(cr, utf8Of(line.text, line.charset).c_str());
        cairo_fill(cr);
    } else {
        cairo_show_text(cr, utf8Of(line.text, line.charset).c_str());
    }
    return true;
}

// False when fontconfig gave no face for the text line.
bool drawSymbol(cairo_t* cr, const SymbolDescription& symbol, const PageStyle& style, bool textOutlines) {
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
    return !symbol.textLine.shown || drawTextLine(cr, symbol.textLine, textOutlines);
}

// The grid of a sheet for labels of one size: its cells' count across and
// down, nothing when not one fits.
struct Grid {
    int columns;
    int rows;
    double cellWidth;  // mm, the label and its gap
    double cellHeight;
};

std::optional<Grid> gridOf(const SheetLayout& sheet, double labelWidth, double labelHeight) {
    auto fitting = [&](int asked, double paper, double label) {
        if (asked > 0) return asked;
        return static_cast<int>(
            std::floor((paper - 2.0 * sheet.marginMm + sheet.gapMm) / (label + sheet.gapMm) + 1e-9));
    };
    Grid grid{fitting(sheet.columns, sheet.pageWidthMm, labelWidth),
              fitting(sheet.rows, sheet.pageHeightMm, labelHeight), labelWidth + sheet.gapMm,
              labelHeight + sheet.gapMm};
    const bool fits = grid.columns >= 1 && grid.rows >= 1 &&
                      2.0 * sheet.marginMm + grid.columns * grid.cellWidth - sheet.gapMm <= sheet.pageWidthMm + 1e-6 &&
                      2.0 * sheet.marginMm + grid.rows * grid.cellHeight - sheet.gapMm <= sheet.pageHeightMm + 1e-6;
    if (!fits) return std::nullopt;
    return grid;
}

// A length on a whole dot of the sheet's resolution, so that a label laid
// out in whole dots keeps its edges on them.
double onWholeDot(double mm, float dpi) {
    const double dotsPerMm = static_cast<double>(dpi) / 25.4;
    return std::round(mm * dotsPerMm) / dotsPerMm;
}

WriteError failureOf(cairo_status_t status, const PdfSink& sink) {
    if (sink.writeErrno != 0) return systemError(sink.writeErrno);
    if (status == CAIRO_STATUS_NO_MEMORY) return WriteError{"out of memory", ENOMEM};
    return WriteError{std::string("cairo: ") + cairo_status_to_string(status), 0};
}

bool tooLarge(const SymbolDescription& symbol, WriteError& error) {
    if (fitsAPage(symbol)) return false;
    char reason[160];
    std::snprintf(reason, sizeof reason, "the symbol is %g x %g mm; a PDF page is at most %.0f mm a side",
                  static_cast<double>(symbol.widthMm), static_cast<double>(symbol.heightMm),
                  kLargestSidePt / kPointsPerMm);
    error = WriteError{reason, 0};
    return true;
}

}  // namespace

bool writePdf(const SymbolDescription& symbol, const PageStyle& style, std::FILE* out, WriteError& error) {
    const SymbolDescription* one = &symbol;
    return writePdfPages(&one, 1, style, out, error);
}

bool writePdfPages(const SymbolDescription* const* symbols, std::size_t count, const PageStyle& style, std::FILE* out,
                   WriteError& error) {
    return writePages(symbols, count, PageKind::Pdf, style, out, error);
}

bool writePages(const SymbolDescription* const* symbols, std::size_t count, PageKind kind, const PageStyle& style,
                std::FILE* out, WriteError& error) {
    if (count == 0 || (kind == PageKind::Eps && (count != 1 || style.sheet.pageWidthMm > 0))) {
        error = WriteError{count == 0 ? "no labels for the file" : "EPS holds one label on a page of its own size", 0};
        return false;
    }
    if (count == 0) {
        error = WriteError{"no labels for the PDF", 0};
        return false;
    }
    for (std::size_t i = 0; i < count; ++i) {
        if (tooLarge(*symbols[i], error)) return false;
    }
    const bool sideways = swapsSides(style.rotation);
    const SheetLayout& sheet = style.sheet;
    const bool onSheet = sheet.pageWidthMm > 0;
    std::optional<Grid> grid;
    if (onSheet) {
        const SymbolDescription& first = *symbols[0];
        grid = gridOf(sheet, sideways ? first.heightMm : first.widthMm, sideways ? first.widthMm : first.heightMm);
        if (!grid) {
            char reason[200];
            std::snprintf(reason, sizeof reason,
                          "a label of %g x %g mm does not fit a sheet of %g x %g mm with margins of %g mm",
                          static_cast<double>(first.widthMm), static_cast<double>(first.heightMm),
                          static_cast<double>(sheet.pageWidthMm), static_cast<double>(sheet.pageHeightMm),
                          static_cast<double>(sheet.marginMm));
            error = WriteError{reason, 0};
            return false;
        }
    }
    auto pageWidth = [&](const SymbolDescription& s) {
        return onSheet ? pageLength(sheet.pageWidthMm) : pageLength(sideways ? s.heightMm : s.widthMm);
    };
    auto pageHeight = [&](const SymbolDescription& s) {
        return onSheet ? pageLength(sheet.pageHeightMm) : pageLength(sideways ? s.widthMm : s.heightMm);
    };
    PdfSink sink{out};
    const double firstWidth = pageWidth(*symbols[0]);
    const double firstHeight = pageHeight(*symbols[0]);
    std::unique_ptr<cairo_surface_t, SurfaceDeleter> surface(
        kind == PageKind::Pdf ? cairo_pdf_surface_create_for_stream(writeBytes, &sink, firstWidth, firstHeight)
                              : cairo_ps_surface_create_for_stream(writeBytes, &sink, firstWidth, firstHeight));
    if (kind == PageKind::Pdf) {
        cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_CREATOR, "kvra2 " KVRA2_VERSION);
    } else {
        cairo_ps_surface_set_eps(surface.get(), kind == PageKind::Eps ? 1 : 0);
    }
    cairo_status_t status = CAIRO_STATUS_SUCCESS;
    bool drawn = true;
    std::size_t undrawn = 0;
    int drawErrno = 0;
    {
        std::unique_ptr<cairo_t, ContextDeleter> cr(cairo_create(surface.get()));
        const std::size_t perPage = onSheet ? static_cast<std::size_t>(grid->columns) * grid->rows : 1;
        for (std::size_t i = 0; i < count && drawn; ++i) {
            const std::size_t cell = i % perPage;
            if (cell == 0 && i > 0) {
                cairo_show_page(cr.get());
                if (kind == PageKind::Pdf) {
                    cairo_pdf_surface_set_size(surface.get(), pageWidth(*symbols[i]), pageHeight(*symbols[i]));
                } else {
                    cairo_ps_surface_set_size(surface.get(), pageWidth(*symbols[i]), pageHeight(*symbols[i]));
                }
            }
            cairo_save(cr.get());
            if (onSheet) {
                const auto columns = static_cast<std::size_t>(grid->columns);
                const std::size_t column = cell % columns;
                const std::size_t row = cell / columns;
                const double x = sheet.marginMm + static_cast<double>(column) * grid->cellWidth;
                const double y = sheet.marginMm + static_cast<double>(row) * grid->cellHeight;
                cairo_translate(cr.get(), onWholeDot(x, sheet.dpi) * kPointsPerMm,
                                onWholeDot(y, sheet.dpi) * kPointsPerMm);
            }
            errno = 0;
            drawn = drawSymbol(cr.get(), *symbols[i], style, kind != PageKind::Pdf);
            if (!drawn) {
                undrawn = i;
                drawErrno = errno;
            }
            cairo_restore(cr.get());
        }
        cairo_show_page(cr.get());
        status = cairo_status(cr.get());
    }
    cairo_surface_finish(surface.get());
    if (!drawn && drawErrno == ENOMEM) {
        error = WriteError{"out of memory", ENOMEM};
        return false;
    }
    if (!drawn) {
        error =
            WriteError{std::string("no font for the text line's family '") + symbols[undrawn]->textLine.font + "'", 0};
        return false;
    }
    if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_status(surface.get());
    if (status == CAIRO_STATUS_SUCCESS) return true;
    error = failureOf(status, sink);
    return false;
}

}  // namespace kvra2

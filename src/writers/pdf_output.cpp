#include "writers/pdf_output.h"

#include "writers/line_glyphs.h"
#include "writers/pdf_text.h"
#include "writers/rotation.h"

#include <kvra2/version.h>

#include <cairo-pdf.h>
#include <cairo-ps.h>
#include <cairo.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <vector>

namespace kvra2 {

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

// From here on one unit of the millimetres' scale is a millimetre of the
// upright symbol, turned clockwise onto the page as the SVG writer turns it.
void placeSymbol(cairo_t* cr, const SymbolDescription& symbol, int rotation) {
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

// In millimetres, from the page's upper-left corner. False when fontconfig
// gave no face for the text line.
bool drawSymbol(cairo_t* cr, const SymbolDescription& symbol, const PageStyle& style, bool textOutlines) {
    cairo_scale(cr, kPointsPerMm, kPointsPerMm);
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

// Rectangles of whole dots on a page. cairo keeps a path in 1/256 of the
// surface's unit, a point here, and writes it to three decimals; a dot at
// most resolutions is a multiple of neither, so an edge rounded to the
// nearest lies a hair beyond its dot as often as not, and Ghostscript,
// which paints every pixel a shape touches at all, then paints the dot
// beside it. So each edge is moved in to the nearest step inside its dot
// whose written value is inside too: Ghostscript then paints exactly the
// dots the rectangle covers, a rasteriser that paints the pixels whose
// centre is covered does the same, and one that blends greys an edge's
// pixel by at most 1/200 pt.
class DotPage {
public:
    // At the current point of cr (translation alone, a unit a point).
    DotPage(cairo_t* cr, float dpi) : pointsPerDot_(72 / static_cast<double>(dpi)) {
        cairo_user_to_device(cr, &originX_, &originY_);
    }

    // Dots x0 to x1 across, y0 to y1 down, from the origin.
    void rectangle(cairo_t* cr, long x0, long y0, long x1, long y1) const {
        const double left = inward(x0, originX_, true);
        const double top = inward(y0, originY_, true);
        cairo_rectangle(cr, left, top, inward(x1, originX_, false) - left, inward(y1, originY_, false) - top);
    }

private:
    static double written(double steps) {
        char text[48];
        std::snprintf(text, sizeof text, "%.3f", steps / 256);
        return std::strtod(text, nullptr);
    }

    double inward(long dots, double origin, bool leading) const {
        const double edge = origin + static_cast<double>(dots) * pointsPerDot_;
        constexpr double kSame = 1e-9;  // a point's rounding error
        double steps = leading ? std::ceil(edge * 256 - kSame) : std::floor(edge * 256 + kSame);
        while (leading ? written(steps) < edge - kSame : written(steps) > edge + kSame) steps += leading ? 1 : -1;
        return steps / 256 - origin;
    }

    double pointsPerDot_;
    double originX_ = 0;
    double originY_ = 0;
};

// A length of whole dots in millimetres, as dots.
long dotsOf(double mm, double dotsPerMm) { return std::lround(mm * dotsPerMm); }

// The ground and the bars in whole dots, turned onto the page here rather
// than by the context, which would turn the rounding with them.
void drawDots(cairo_t* cr, const SymbolDescription& symbol, const PageStyle& style) {
    const double dotsPerMm = static_cast<double>(style.dotDpi) / 25.4;
    const DotPage page(cr, style.dotDpi);
    const long width = dotsOf(symbol.widthMm, dotsPerMm);
    const long height = dotsOf(symbol.heightMm, dotsPerMm);
    // The upright symbol's dots x0..x1 by y0..y1, turned clockwise.
    auto turned = [&](long x0, long y0, long x1, long y1) {
        switch (style.rotation) {
        case 90: page.rectangle(cr, height - y1, x0, height - y0, x1); break;
        case 180: page.rectangle(cr, width - x1, height - y1, width - x0, height - y0); break;
        case 270: page.rectangle(cr, y0, width - x1, y1, width - x0); break;
        default: page.rectangle(cr, x0, y0, x1, y1);
        }
    };
    if ((style.ground >> 24) != 0) {
        setColour(cr, style.ground);
        turned(0, 0, width, height);
        cairo_fill(cr);
    }
    setColour(cr, style.bars);
    const SymbolGeometry& g = symbol.geometry;
    const long top = dotsOf(g.marginY, dotsPerMm);
    const long bottom = dotsOf(static_cast<double>(g.marginY) + g.barHeight, dotsPerMm);
    forEachBar(symbol, [&](const BarRun& bar) {
        turned(dotsOf(bar.x, dotsPerMm), top, dotsOf(static_cast<double>(bar.x) + bar.width, dotsPerMm), bottom);
    });
    cairo_fill(cr);
}

// The label with its page's upper-left corner at the current point, a unit
// a point: in whole dots when it was laid out in them, else in its
// millimetres as they are.
bool drawLabel(cairo_t* cr, const SymbolDescription& symbol, PageKind kind, const PageStyle& style) {
    const bool textOutlines = kind != PageKind::Pdf;
    if (!(style.dotDpi > 0)) return drawSymbol(cr, symbol, style, textOutlines);
    drawDots(cr, symbol, style);
    if (!symbol.textLine.shown) return true;
    cairo_scale(cr, kPointsPerMm, kPointsPerMm);
    placeSymbol(cr, symbol, style.rotation);
    return drawTextLine(cr, symbol.textLine, textOutlines);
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

// A page's sides in points: as cairo is given them, and the height the
// label or sheet is drawn in. PostScript pages are whole points, cairo
// rounding them up, and a RIP counts its rows from the page's foot, so
// the drawing keeps to the foot and leaves the spare fraction of a point
// at the head; PDF readers take sides to six places, which is written
// rounded down, so that one rounding up to whole pixels gains none.
struct PageSize {
    double width;
    double height;
    double drawnWidth;
    double drawnHeight;
};

// A PDF page's side as cairo writes it, to six decimals, rounded down; in
// whole dots, at least half a millionth under them, so that a reader that
// multiplies it out to pixels in floating point and rounds up stays within
// the dots (99.24 pt read back as a hair over 827 dots at 600 dpi gave
// pdftoppm 828 pixels).
double pdfSide(double points, bool wholeDots) {
    // 1e-3: a millionth that is the side itself in decimal stays.
    return std::floor(points * 1e6 + (wholeDots ? -0.5 : 1e-3)) / 1e6;
}

PageSize pageSizeOf(float widthMm, float heightMm, PageKind kind, float dotDpi) {
    PageSize page{};
    if (dotDpi > 0) {
        const double dpi = dotDpi;
        page.drawnWidth = static_cast<double>(dotsOf(widthMm, dpi / 25.4)) * 72 / dpi;
        page.drawnHeight = static_cast<double>(dotsOf(heightMm, dpi / 25.4)) * 72 / dpi;
    } else {
        page.drawnWidth = pageLength(widthMm);
        page.drawnHeight = pageLength(heightMm);
    }
    if (kind == PageKind::Pdf) {
        page.width = pdfSide(page.drawnWidth, dotDpi > 0);
        page.height = pdfSide(page.drawnHeight, dotDpi > 0);
        page.drawnHeight = page.height;
    } else {
        page.width = std::ceil(page.drawnWidth - 1e-9);
        page.height = std::ceil(page.drawnHeight - 1e-9);
    }
    return page;
}

// To a millionth, no trailing zeros.
std::string decimal(double value) {
    char text[48];
    std::snprintf(text, sizeof text, "%.6f", value);
    std::string out(text);
    out.erase(out.find_last_not_of('0') + 1);
    if (out.back() == '.') out.pop_back();
    return out;
}

// What the label covers: EPS's own bounding box is in whole points.
std::string hiResBoundingBox(const PageSize& page) {
    return "%%HiResBoundingBox: 0 0 " + decimal(page.drawnWidth) + " " + decimal(page.drawnHeight);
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
    auto pageOf = [&](const SymbolDescription& s) {
        // The paper keeps its size; only the labels on it are laid in whole dots.
        if (onSheet) return pageSizeOf(sheet.pageWidthMm, sheet.pageHeightMm, kind, 0);
        return pageSizeOf(sideways ? s.heightMm : s.widthMm, sideways ? s.widthMm : s.heightMm, kind, style.dotDpi);
    };
    PdfSink sink{out};
    const PageSize first = pageOf(*symbols[0]);
    std::unique_ptr<cairo_surface_t, SurfaceDeleter> surface(
        kind == PageKind::Pdf ? cairo_pdf_surface_create_for_stream(writeBytes, &sink, first.width, first.height)
                              : cairo_ps_surface_create_for_stream(writeBytes, &sink, first.width, first.height));
    if (kind == PageKind::Pdf) {
        cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_CREATOR, "kvra2 " KVRA2_VERSION_STRING);
    } else {
        cairo_ps_surface_set_eps(surface.get(), kind == PageKind::Eps ? 1 : 0);
        // cairo's bounding box is the page's ink: the label's box only when
        // a ground covers it.
        if (kind == PageKind::Eps && (style.ground >> 24) != 0) {
            cairo_ps_surface_dsc_comment(surface.get(), hiResBoundingBox(first).c_str());
        }
    }
    cairo_status_t status = CAIRO_STATUS_SUCCESS;
    bool drawn = true;
    std::size_t undrawn = 0;
    int drawErrno = 0;
    {
        std::unique_ptr<cairo_t, ContextDeleter> cr(cairo_create(surface.get()));
        const std::size_t perPage = onSheet ? static_cast<std::size_t>(grid->columns) * grid->rows : 1;
        PageSize page = first;
        for (std::size_t i = 0; i < count && drawn; ++i) {
            const std::size_t cell = i % perPage;
            if (cell == 0 && i > 0) {
                cairo_show_page(cr.get());
                page = pageOf(*symbols[i]);
                if (kind == PageKind::Pdf) {
                    cairo_pdf_surface_set_size(surface.get(), page.width, page.height);
                } else {
                    cairo_ps_surface_set_size(surface.get(), page.width, page.height);
                }
            }
            cairo_save(cr.get());
            cairo_translate(cr.get(), 0, page.height - page.drawnHeight);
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
            drawn = drawLabel(cr.get(), *symbols[i], kind, style);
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

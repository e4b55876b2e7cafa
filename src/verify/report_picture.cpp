// The picture of a verification: the image with its ten scan lines
// coloured by grade, and the worst line's scan reflectance profile with its
// global threshold, edges, weakest edge and worst defect marked.
#include "verify/iso_grades.h"
#include "verify/verification.h"
#include "writers/pdf_text.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace kvra2 {

namespace {

constexpr double kWidth = 1000;
constexpr double kMargin = 16;
constexpr double kImageHeight = 360;
constexpr double kPlotHeight = 300;
constexpr double kLineHeight = 18;
// Right of the image, room for the lines' labels ("10 F" at 11 points).
constexpr double kLabelRoom = 40;

struct SurfaceFree {
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
struct ContextFree {
    void operator()(cairo_t* cairo) const { cairo_destroy(cairo); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceFree>;
using Context = std::unique_ptr<cairo_t, ContextFree>;

struct Colour {
    double r, g, b;
};

Colour gradeColour(int grade) {
    static const Colour kColours[] = {
        {0.85, 0.10, 0.10}, {0.95, 0.45, 0.05}, {0.90, 0.75, 0.0}, {0.55, 0.80, 0.10}, {0.10, 0.65, 0.20}};
    return kColours[std::clamp(grade, 0, 4)];
}

void setColour(cairo_t* cairo, Colour colour) { cairo_set_source_rgb(cairo, colour.r, colour.g, colour.b); }

Surface imageSurface(const ReflectanceImage& image) {
    Surface surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, image.width, image.height));
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
    cairo_surface_flush(surface.get());
    unsigned char* data = cairo_image_surface_get_data(surface.get());
    const int stride = cairo_image_surface_get_stride(surface.get());
    for (int y = 0; y < image.height; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < image.width; ++x) {
            const auto grey = static_cast<std::uint32_t>(std::lround(std::clamp(image.at(x, y), 0.0F, 1.0F) * 255));
            row[x] = (grey << 16) | (grey << 8) | grey;
        }
    }
    cairo_surface_mark_dirty(surface.get());
    return surface;
}

void text(cairo_t* cairo, double x, double y, const std::string& line, double size = 13) {
    cairo_set_font_size(cairo, size);
    cairo_move_to(cairo, x, y);
    cairo_show_text(cairo, line.c_str());
}

double imageScale(const ReflectanceImage& image) {
    return std::min((kWidth - 2 * kMargin - kLabelRoom) / image.width, kImageHeight / image.height);
}

// A line's label beside its end, kept inside the picture whichever way the
// line runs.
void lineLabel(cairo_t* cairo, double x, double y, const std::string& label) {
    cairo_set_font_size(cairo, 11);
    cairo_text_extents_t extents{};
    cairo_text_extents(cairo, label.c_str(), &extents);
    const double left = std::clamp(x + 4, kMargin / 2, kWidth - kMargin / 2 - extents.x_advance);
    text(cairo, left, y + 4, label, 11);
}

void drawImageWithLines(cairo_t* cairo, const Verification& verification, const ReflectanceImage& image, double top) {
    const double scale = imageScale(image);
    Surface surface = imageSurface(image);
    if (!surface) return;
    cairo_save(cairo);
    cairo_translate(cairo, kMargin, top);
    cairo_scale(cairo, scale, scale);
    cairo_set_source_surface(cairo, surface.get(), 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cairo), CAIRO_FILTER_GOOD);
    cairo_paint(cairo);
    cairo_restore(cairo);
    for (std::size_t i = 0; i < verification.lines.size(); ++i) {
        const ScanLine& line = verification.lines[i];
        setColour(cairo, gradeColour(line.grade));
        cairo_set_line_width(cairo, i == verification.worstLine ? 3.5 : 2);
        cairo_move_to(cairo, kMargin + line.from.x * scale, top + line.from.y * scale);
        cairo_line_to(cairo, kMargin + line.to.x * scale, top + line.to.y * scale);
        cairo_stroke(cairo);
        char label[32];
        std::snprintf(label, sizeof label, "%zu %c", i + 1, gradeLetter(line.grade));
        lineLabel(cairo, kMargin + line.to.x * scale, top + line.to.y * scale, label);
    }
}

// Each print-line fault as a dashed magenta line through the bars, named
// by its dot (and head element) at the image's end of it.
void drawPrintFaults(cairo_t* cairo, const Verification& verification, const ReflectanceImage& image, double top) {
    const double scale = imageScale(image);
    const double dashes[] = {5, 3};
    for (const PrintLineFault& fault : verification.printFaults) {
        cairo_set_source_rgb(cairo, 0.85, 0.0, 0.75);
        cairo_set_line_width(cairo, 1.5);
        cairo_set_dash(cairo, dashes, 2, 0);
        cairo_move_to(cairo, kMargin + fault.from.x * scale, top + fault.from.y * scale);
        cairo_line_to(cairo, kMargin + fault.to.x * scale, top + fault.to.y * scale);
        cairo_stroke(cairo);
        cairo_set_dash(cairo, nullptr, 0, 0);
        char label[64];
        if (fault.element >= 0) {
            std::snprintf(label, sizeof label, "%s element %d", fault.white ? "dead" : "weak", fault.element);
        } else {
            std::snprintf(label, sizeof label, "%s line at %d", fault.white ? "white" : "light", fault.dot);
        }
        // On a white ground: the label lies over the bars, inside the picture.
        cairo_set_font_size(cairo, 10);
        cairo_text_extents_t extents;
        cairo_text_extents(cairo, label, &extents);
        const double x = std::min(kMargin + fault.from.x * scale + 3, kWidth - kMargin / 2 - extents.x_advance);
        const double y = top + fault.from.y * scale - 4;
        cairo_set_source_rgb(cairo, 1, 1, 1);
        cairo_rectangle(cairo, x - 1, y + extents.y_bearing - 1, extents.width + 2, extents.height + 2);
        cairo_fill(cairo);
        cairo_set_source_rgb(cairo, 0.85, 0.0, 0.75);
        text(cairo, x, y, label, 10);
    }
}

void drawProfile(cairo_t* cairo, const Verification& verification, double top) {
    const ScanLine& line = verification.lines[verification.worstLine];
    if (line.profile.size() < 2) return;
    const double left = kMargin + 40;
    const double width = kWidth - left - kMargin;
    const auto xOf = [&](double sample) {
        return left + sample / static_cast<double>(line.profile.size() - 1) * width;
    };
    const auto yOf = [&](double reflectance) { return top + (1 - reflectance) * kPlotHeight; };
    cairo_set_source_rgb(cairo, 0.96, 0.96, 0.96);
    cairo_rectangle(cairo, left, top, width, kPlotHeight);
    cairo_fill(cairo);
    cairo_set_source_rgb(cairo, 0.3, 0.3, 0.3);
    cairo_set_line_width(cairo, 1);
    for (int percent = 0; percent <= 100; percent += 25) {
        text(cairo, kMargin, yOf(percent / 100.0) + 4, std::to_string(percent) + "%", 10);
    }
    // The quiet zones, shaded.
    if (line.decode.decoded) {
        const ProfileElement& first = line.parameters.elements[line.decode.firstBar];
        const ProfileElement& last = line.parameters.elements[line.decode.lastBar];
        cairo_set_source_rgba(cairo, line.grades.quietZones == 4 ? 0.1 : 0.9, 0.6, 0.2, 0.15);
        cairo_rectangle(cairo, left, top, xOf(first.start) - left, kPlotHeight);
        cairo_rectangle(cairo, xOf(last.end), top, left + width - xOf(last.end), kPlotHeight);
        cairo_fill(cairo);
    }
    // Edges: where the profile crosses the global threshold.
    cairo_set_source_rgba(cairo, 0.2, 0.3, 0.9, 0.9);
    cairo_set_line_width(cairo, 1.5);
    for (std::size_t i = 1; i < line.parameters.elements.size(); ++i) {
        const double x = xOf(line.parameters.elements[i].start);
        cairo_move_to(cairo, x, yOf(line.parameters.globalThreshold) - 6);
        cairo_line_to(cairo, x, yOf(line.parameters.globalThreshold) + 6);
    }
    cairo_stroke(cairo);
    cairo_set_source_rgb(cairo, 0, 0, 0);
    cairo_set_line_width(cairo, 1.2);
    for (std::size_t i = 0; i < line.profile.size(); ++i) {
        if (i == 0) {
            cairo_move_to(cairo, xOf(0), yOf(line.profile[0]));
        } else {
            cairo_line_to(cairo, xOf(static_cast<double>(i)), yOf(line.profile[i]));
        }
    }
    cairo_stroke(cairo);
    const double dashes[] = {6, 4};
    cairo_set_dash(cairo, dashes, 2, 0);
    cairo_set_source_rgb(cairo, 0.2, 0.3, 0.9);
    cairo_move_to(cairo, left, yOf(line.parameters.globalThreshold));
    cairo_line_to(cairo, left + width, yOf(line.parameters.globalThreshold));
    cairo_stroke(cairo);
    cairo_set_dash(cairo, nullptr, 0, 0);
    text(cairo, left + 4, yOf(line.parameters.globalThreshold) - 4, "global threshold", 10);
    if (line.weakestEdge > 0 && line.weakestEdge < line.parameters.elements.size()) {
        const ProfileElement& after = line.parameters.elements[line.weakestEdge];
        const ProfileElement& before = line.parameters.elements[line.weakestEdge - 1];
        const double x = xOf(after.start);
        cairo_set_source_rgb(cairo, 0.95, 0.45, 0.05);
        cairo_set_line_width(cairo, 2.5);
        cairo_move_to(cairo, x, yOf(before.reflectance));
        cairo_line_to(cairo, x, yOf(after.reflectance));
        cairo_stroke(cairo);
        text(cairo, x + 4, yOf((before.reflectance + after.reflectance) / 2), "weakest edge", 10);
    }
    const ProfileElement& worst =
        line.parameters.elements.empty() ? ProfileElement{} : line.parameters.elements[line.worstElement];
    // Below a twentieth of the contrast a bump is noise, not worth a mark.
    if (line.defects >= 0.05F) {
        const double x = xOf(worst.nonUniformityAt);
        const double y = yOf(line.profile[static_cast<std::size_t>(worst.nonUniformityAt)]);
        cairo_set_source_rgb(cairo, 0.85, 0.1, 0.1);
        cairo_set_line_width(cairo, 2);
        cairo_new_sub_path(cairo);
        cairo_arc(cairo, x, y, 7, 0, 2 * M_PI);
        cairo_stroke(cairo);
        char label[48];
        std::snprintf(label, sizeof label, "worst defect %.2f", static_cast<double>(line.defects));
        text(cairo, x + 9, y + (worst.bar ? -8 : 14), label, 10);
    }
}

}  // namespace

namespace {

cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
    try {
        static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    } catch (...) {
        return CAIRO_STATUS_NO_MEMORY;
    }
    return CAIRO_STATUS_SUCCESS;
}

// The words of `line` in lines of at most `width` at 12 points, a word
// longer than that on a line of its own.
std::vector<std::string> wrapped(cairo_t* cairo, const std::string& line, double width) {
    cairo_set_font_size(cairo, 12);
    std::vector<std::string> lines;
    std::string current;
    std::size_t from = 0;
    while (from < line.size()) {
        std::size_t to = line.find(' ', from);
        if (to == std::string::npos) to = line.size();
        const std::string longer =
            current.empty() ? line.substr(from, to - from) : current + line.substr(from - 1, to - from + 1);
        cairo_text_extents_t extents{};
        cairo_text_extents(cairo, longer.c_str(), &extents);
        if (extents.x_advance > width && !current.empty()) {
            lines.push_back(current);
            current = line.substr(from, to - from);
        } else {
            current = longer;
        }
        from = to + 1;
    }
    if (!current.empty()) lines.push_back(current);
    return lines;
}

// Every cause, wrapped to the picture's width, its first line marked.
std::vector<std::string> causeLines(cairo_font_face_t* face, const std::vector<std::string>& causes) {
    Surface measuring(cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1, 1));
    Context cairo(cairo_create(measuring.get()));
    cairo_set_font_face(cairo.get(), face);
    std::vector<std::string> lines;
    for (const std::string& cause : causes) {
        const std::vector<std::string> parts = wrapped(cairo.get(), "- " + cause, kWidth - 2 * kMargin - 24);
        for (std::size_t i = 0; i < parts.size(); ++i) lines.push_back(i == 0 ? parts[i] : "  " + parts[i]);
    }
    return lines;
}

}  // namespace

bool reportPicture(const Verification& verification, const ReflectanceImage& image, std::string& png) {
    const double imageBottom = 40 + image.height * imageScale(image);
    const double plotTop = imageBottom + 40;
    const double causesTop = plotTop + kPlotHeight + 30;
    // The PDF writer's face: found through a fontconfig configuration that
    // is released at exit, unlike the one cairo's own font selection uses.
    cairo_font_face_t* face = pdfFontFace("sans-serif");
    if (face == nullptr) return false;
    const std::vector<std::string> causes = causeLines(face, verification.causes);
    const double height = causesTop + kLineHeight * (static_cast<double>(causes.size()) + 2);
    Surface surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, static_cast<int>(kWidth), static_cast<int>(height)));
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) {
        cairo_font_face_destroy(face);
        return false;
    }
    Context cairo(cairo_create(surface.get()));
    cairo_set_source_rgb(cairo.get(), 1, 1, 1);
    cairo_paint(cairo.get());
    cairo_set_font_face(cairo.get(), face);
    cairo_font_face_destroy(face);
    cairo_set_source_rgb(cairo.get(), 0, 0, 0);
    if (!verification.found) {
        text(cairo.get(), kMargin, 26, "no grade: " + verification.problem, 16);
    } else {
        char title[160];
        std::snprintf(title, sizeof title, "grade %s (%c)   worst scan line %zu: %c", verification.gradeText.c_str(),
                      symbolGradeLetter(verification.grade), verification.worstLine + 1,
                      gradeLetter(verification.lines[verification.worstLine].grade));
        text(cairo.get(), kMargin, 26, title, 16);
    }
    drawImageWithLines(cairo.get(), verification, image, 40);
    drawPrintFaults(cairo.get(), verification, image, 40);
    if (verification.found) {
        cairo_set_source_rgb(cairo.get(), 0, 0, 0);
        char caption[96];
        std::snprintf(caption, sizeof caption, "scan reflectance profile of line %zu (aperture %.1f px)",
                      verification.worstLine + 1, verification.aperturePixels);
        text(cairo.get(), kMargin, plotTop - 10, caption, 13);
        drawProfile(cairo.get(), verification, plotTop);
        cairo_set_source_rgb(cairo.get(), 0, 0, 0);
        double y = causesTop;
        text(cairo.get(), kMargin, y, verification.causes.empty() ? "no fault found" : "likely causes:", 13);
        for (const std::string& line : causes) {
            y += kLineHeight;
            text(cairo.get(), kMargin + 12, y, line, 12);
        }
    }
    cairo_surface_flush(surface.get());
    png.clear();
    return cairo_surface_write_to_png_stream(surface.get(), appendBytes, &png) == CAIRO_STATUS_SUCCESS;
}

}  // namespace kvra2

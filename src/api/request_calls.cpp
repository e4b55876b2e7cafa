// kvra2_request_...: a label request as an object, one setting per call.
#include "api/api_objects.h"

#include <kvra2/request.h>
#include <kvra2/status.h>

#include <cmath>
#include <cstring>

namespace {

using kvra2::LabelRequest;

constexpr int kOk = KVRA2_OK;
constexpr int kArgument = KVRA2_ERROR_ARGUMENT;

bool positive(float value) { return std::isfinite(value) && value > 0; }
bool notNegative(float value) { return std::isfinite(value) && value >= 0; }

// Applies set to the request when it is there and ok holds.
template <typename Set>
int change(kvra2_request* request, bool ok, Set&& set) {
    if (request == nullptr || !ok) return kArgument;
    set(request->value);
    return kOk;
}

}  // namespace

int kvra2_request_create(kvra2_request** request) {
    if (request == nullptr) return kArgument;
    *request = nullptr;
    try {
        *request = new kvra2_request();
    } catch (const std::bad_alloc&) {
        return KVRA2_ERROR_NO_MEMORY;
    }
    return kOk;
}

int kvra2_request_copy(const kvra2_request* source, kvra2_request** copy) {
    if (copy != nullptr) *copy = nullptr;
    if (source == nullptr || copy == nullptr) return kArgument;
    try {
        *copy = new kvra2_request(*source);
    } catch (const std::bad_alloc&) {
        return KVRA2_ERROR_NO_MEMORY;
    }
    return kOk;
}

void kvra2_request_destroy(kvra2_request* request) { delete request; }

int kvra2_request_set_data(kvra2_request* request, const char* data, size_t length) {
    bool ok = (data != nullptr || length == 0) && length <= kvra2::kLongestDataText &&
              (length == 0 || std::memchr(data, '\0', length) == nullptr);
    if (request == nullptr || !ok) return kArgument;
    try {
        request->value.data.assign(data == nullptr ? "" : data, length);
    } catch (const std::bad_alloc&) {
        return KVRA2_ERROR_NO_MEMORY;
    }
    return kOk;
}

const char* kvra2_request_data(const kvra2_request* request, size_t* length) {
    if (length != nullptr) *length = request == nullptr ? 0 : request->value.data.size();
    return request == nullptr ? nullptr : request->value.data.data();
}

int kvra2_request_set_gs1(kvra2_request* request, int gs1) {
    return change(request, true, [&](LabelRequest& r) { r.gs1 = gs1 != 0; });
}

int kvra2_request_set_escapes(kvra2_request* request, int escapes) {
    return change(request, true, [&](LabelRequest& r) { r.escapes = escapes != 0; });
}

int kvra2_request_set_gs1_check(kvra2_request* request, int errors) {
    return change(request, true, [&](LabelRequest& r) { r.gs1Errors = errors != 0; });
}

int kvra2_request_set_gs1_input(kvra2_request* request, int form) {
    bool known =
        form == KVRA2_GS1_INPUT_BRACKETS || form == KVRA2_GS1_INPUT_SCANNED || form == KVRA2_GS1_INPUT_DIGITAL_LINK;
    return change(request, known, [&](LabelRequest& r) { r.gs1Input = static_cast<kvra2::Gs1InputForm>(form); });
}

int kvra2_request_set_gs1_check_digits(kvra2_request* request, int complete) {
    return change(request, true, [&](LabelRequest& r) { r.completeCheckDigits = complete != 0; });
}

int kvra2_request_set_module_width(kvra2_request* request, float mm) {
    return change(request, positive(mm), [&](LabelRequest& r) { r.moduleWidth = mm; });
}

int kvra2_request_set_bar_height(kvra2_request* request, float mm) {
    return change(request, positive(mm), [&](LabelRequest& r) { r.barHeight = mm; });
}

int kvra2_request_set_margin_x(kvra2_request* request, float mm) {
    return change(request, notNegative(mm), [&](LabelRequest& r) { r.marginX = mm; });
}

int kvra2_request_set_margin_y(kvra2_request* request, float mm) {
    return change(request, notNegative(mm), [&](LabelRequest& r) { r.marginY = mm; });
}

int kvra2_request_set_quiet_zone(kvra2_request* request, float modules) {
    return change(request, notNegative(modules), [&](LabelRequest& r) { r.quietZone = modules; });
}

int kvra2_request_set_bar_width_reduction(kvra2_request* request, float value, int unit) {
    bool ok = std::isfinite(value) && (unit == KVRA2_UNIT_MM || unit == KVRA2_UNIT_DOTS);
    return change(request, ok, [&](LabelRequest& r) {
        r.barWidthReduction = kvra2::DotLength{value, unit == KVRA2_UNIT_DOTS};
    });
}

int kvra2_request_set_text(kvra2_request* request, int shown) {
    return change(request, true, [&](LabelRequest& r) { r.textShown = shown != 0; });
}

int kvra2_request_set_text_size(kvra2_request* request, float points) {
    return change(request, positive(points), [&](LabelRequest& r) { r.textSize = points; });
}

int kvra2_request_set_text_font(kvra2_request* request, const char* family) {
    if (request == nullptr || family == nullptr || std::strlen(family) > kvra2::kLongestFontName) return kArgument;
    try {
        request->value.font = std::string(family);
    } catch (const std::bad_alloc&) {
        return KVRA2_ERROR_NO_MEMORY;
    }
    return kOk;
}

int kvra2_request_set_text_bold(kvra2_request* request, int bold) {
    return change(request, true, [&](LabelRequest& r) { r.boldText = bold != 0; });
}

int kvra2_request_set_text_fit(kvra2_request* request, int fit) {
    return change(request, true, [&](LabelRequest& r) { r.fitText = fit != 0; });
}

int kvra2_request_set_dpi(kvra2_request* request, float dpi) {
    return change(request, positive(dpi), [&](LabelRequest& r) { r.dpi = dpi; });
}

int kvra2_request_set_layout(kvra2_request* request, int layout) {
    bool ok = layout == KVRA2_LAYOUT_AUTO || layout == KVRA2_LAYOUT_WHOLE_DOTS || layout == KVRA2_LAYOUT_EXACT;
    return change(request, ok, [&](LabelRequest& r) { r.layout = static_cast<kvra2::LayoutMode>(layout); });
}

int kvra2_request_set_format(kvra2_request* request, int format) {
    bool ok = format >= KVRA2_FORMAT_PNG && format <= KVRA2_FORMAT_PS;
    return change(request, ok, [&](LabelRequest& r) { r.format = static_cast<kvra2::OutputFormat>(format); });
}

int kvra2_request_format(const kvra2_request* request) {
    return request == nullptr ? 0 : static_cast<int>(request->value.format);
}

int kvra2_request_set_rotation(kvra2_request* request, int degrees) {
    bool ok = degrees == 0 || degrees == 90 || degrees == 180 || degrees == 270;
    return change(request, ok, [&](LabelRequest& r) { r.rotation = degrees; });
}

int kvra2_request_set_colours(kvra2_request* request, uint32_t bars, uint32_t ground) {
    return change(request, true, [&](LabelRequest& r) {
        r.foreground = bars;
        r.background = ground;
    });
}

int kvra2_request_set_code_sets(kvra2_request* request, int choice) {
    bool ok = choice == KVRA2_CODE_SETS_RULES || choice == KVRA2_CODE_SETS_SHORTEST;
    return change(request, ok, [&](LabelRequest& r) { r.shortest = choice == KVRA2_CODE_SETS_SHORTEST; });
}

int kvra2_request_set_zpl_form(kvra2_request* request, int form) {
    bool ok = form >= KVRA2_ZPL_GRAPHIC_HEX && form <= KVRA2_ZPL_NATIVE_OR_Z64;
    return change(request, ok, [&](LabelRequest& r) { r.zplForm = static_cast<kvra2::ZplForm>(form); });
}

// ZPL's field origins reach 32000 dots.
constexpr int kLargestZplOrigin = 32000;

int kvra2_request_set_zpl_origin(kvra2_request* request, int x, int y) {
    bool ok = x >= 0 && y >= 0 && x <= kLargestZplOrigin && y <= kLargestZplOrigin;
    return change(request, ok, [&](LabelRequest& r) {
        r.zplPlacement.originX = x;
        r.zplPlacement.originY = y;
    });
}

int kvra2_request_set_zpl_fragment(kvra2_request* request, int fragment) {
    return change(request, true, [&](LabelRequest& r) { r.zplPlacement.fragment = fragment != 0; });
}

int kvra2_request_set_svg_pixels(kvra2_request* request, int pixels) {
    return change(request, true, [&](LabelRequest& r) { r.svgPixels = pixels != 0; });
}

int kvra2_request_set_svg_text(kvra2_request* request, int text) {
    return change(request, true, [&](LabelRequest& r) { r.svgText = text != 0; });
}

int kvra2_request_set_text_align(kvra2_request* request, int align) {
    bool ok = align == KVRA2_TEXT_CENTRE || align == KVRA2_TEXT_LEFT || align == KVRA2_TEXT_RIGHT;
    return change(request, ok, [&](LabelRequest& r) {
        r.textAlign = align == KVRA2_TEXT_LEFT    ? kvra2::TextAlign::Left
                      : align == KVRA2_TEXT_RIGHT ? kvra2::TextAlign::Right
                                                  : kvra2::TextAlign::Centre;
    });
}

int kvra2_request_set_text_gap(kvra2_request* request, float mm) {
    return change(request, notNegative(mm), [&](LabelRequest& r) { r.textGap = mm; });
}

int kvra2_request_set_pdf_page(kvra2_request* request, int page) {
    bool ok = page == KVRA2_PAGE_SYMBOL || page == KVRA2_PAGE_A4 || page == KVRA2_PAGE_LETTER;
    return change(request, ok, [&](LabelRequest& r) {
        r.sheet.pageWidthMm = page == KVRA2_PAGE_A4 ? 210.0f : page == KVRA2_PAGE_LETTER ? 215.9f : 0.0f;
        r.sheet.pageHeightMm = page == KVRA2_PAGE_A4 ? 297.0f : page == KVRA2_PAGE_LETTER ? 279.4f : 0.0f;
    });
}

// More labels across or down than any paper holds.
constexpr int kMostGridCells = 100;

int kvra2_request_set_pdf_grid(kvra2_request* request, int columns, int rows) {
    bool ok = columns >= 0 && rows >= 0 && columns <= kMostGridCells && rows <= kMostGridCells;
    return change(request, ok, [&](LabelRequest& r) {
        r.sheet.columns = columns;
        r.sheet.rows = rows;
    });
}

int kvra2_request_set_pdf_spacing(kvra2_request* request, float margin_mm, float gap_mm) {
    return change(request, notNegative(margin_mm) && notNegative(gap_mm), [&](LabelRequest& r) {
        r.sheet.marginMm = margin_mm;
        r.sheet.gapMm = gap_mm;
    });
}

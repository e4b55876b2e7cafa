// kvra2_symbol_...: making a symbol and reading its description.
#include "api/api_objects.h"
#include "label/print_geometry.h"
#include "writers/rotation.h"

#include <kvra2/status.h>
#include <kvra2/symbol.h>

#include <cstdlib>

namespace {

using kvra2::Diagnostics;
using kvra2::Status;

}  // namespace

int kvra2_request_check(const kvra2_request* request, kvra2_findings** findings) {
    return kvra2::guarded(findings, [&](Diagnostics& found) {
        if (request == nullptr) return Status::Argument;
        return kvra2::checkLabelRequest(request->value, found);
    });
}

int kvra2_encode(const kvra2_request* request, char** modules, kvra2_findings** findings) {
    if (modules != nullptr) *modules = nullptr;
    int status = kvra2::guarded(findings, [&](Diagnostics& found) {
        if (request == nullptr || modules == nullptr) return Status::Argument;
        kvra2::ModuleString encoded;
        Status encodedStatus = kvra2::encodeLabel(request->value, encoded, found);
        // malloc'ed by the encoder, so kvra2_free releases it.
        if (encodedStatus == Status::Ok) *modules = encoded.release();
        return encodedStatus;
    });
    // The findings list can still fail the call once the modules are made.
    if (status != KVRA2_OK && modules != nullptr) {
        std::free(*modules);
        *modules = nullptr;
    }
    return status;
}

int kvra2_symbol_create(const kvra2_request* request, kvra2_symbol** symbol, kvra2_findings** findings) {
    if (symbol != nullptr) *symbol = nullptr;
    int status = kvra2::guarded(findings, [&](Diagnostics& found) {
        if (request == nullptr || symbol == nullptr) return Status::Argument;
        auto made = std::make_unique<kvra2_symbol>();
        Status labelStatus = kvra2::makeLabel(request->value, made->label, found);
        if (labelStatus != Status::Ok) return labelStatus;
        kvra2::forEachBar(made->label.symbol, [&](const kvra2::BarRun& bar) { made->bars.push_back(bar); });
        *symbol = made.release();
        return Status::Ok;
    });
    // The findings list can still fail the call once the symbol is made.
    if (status != KVRA2_OK && symbol != nullptr) {
        delete *symbol;
        *symbol = nullptr;
    }
    return status;
}

void kvra2_symbol_destroy(kvra2_symbol* symbol) { delete symbol; }

int kvra2_symbol_describe(const kvra2_symbol* symbol, kvra2_description* description) {
    if (symbol == nullptr || description == nullptr) return KVRA2_ERROR_ARGUMENT;
    const kvra2::SymbolDescription& s = symbol->label.symbol;
    const kvra2::LabelRequest& request = symbol->label.request;
    const kvra2::PixelSize pixels = kvra2::labelPixelSize(symbol->label);
    const bool turned = kvra2::swapsSides(request.rotation);
    *description = kvra2_description{};
    description->width_mm = s.widthMm;
    description->height_mm = s.heightMm;
    description->module_width_mm = s.geometry.moduleWidth;
    description->bar_height_mm = s.geometry.barHeight;
    description->margin_x_mm = s.geometry.marginX;
    description->margin_y_mm = s.geometry.marginY;
    description->bar_width_reduction_mm = s.geometry.barWidthReduction;
    description->dpi = request.dpi;
    description->whole_dots = kvra2::usesWholeDots(request) ? 1 : 0;
    description->rotation = request.rotation;
    description->width_px = turned ? pixels.height : pixels.width;
    description->height_px = turned ? pixels.width : pixels.height;
    description->module_count = static_cast<size_t>(s.moduleCount);
    description->bar_count = symbol->bars.size();
    return KVRA2_OK;
}

const char* kvra2_symbol_modules(const kvra2_symbol* symbol) {
    return symbol == nullptr ? nullptr : symbol->label.symbol.modules.get();
}

int kvra2_symbol_bar(const kvra2_symbol* symbol, size_t index, kvra2_bar* bar) {
    if (symbol == nullptr || bar == nullptr || index >= symbol->bars.size()) return KVRA2_ERROR_ARGUMENT;
    const kvra2::BarRun& run = symbol->bars[index];
    const kvra2::SymbolGeometry& g = symbol->label.symbol.geometry;
    *bar = kvra2_bar{run.x,
                     g.marginY,
                     run.width,
                     g.barHeight,
                     static_cast<size_t>(run.firstModule),
                     static_cast<size_t>(run.moduleCount)};
    return KVRA2_OK;
}

int kvra2_symbol_text_line(const kvra2_symbol* symbol, kvra2_text_line* line) {
    if (symbol == nullptr || line == nullptr) return KVRA2_ERROR_ARGUMENT;
    const kvra2::TextPlacement& text = symbol->label.symbol.textLine;
    *line = kvra2_text_line{0, 0, 0, 0, 0, "", ""};
    if (!text.shown) return KVRA2_OK;
    *line = kvra2_text_line{1, text.originX, text.originY, text.emSize, text.bandHeight, text.text, text.font};
    return KVRA2_OK;
}

void kvra2_free(void* memory) { std::free(memory); }

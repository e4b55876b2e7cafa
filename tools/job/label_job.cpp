#include "job/label_job.h"

#include "job/tool_findings.h"
#include "output/output_path.h"
#include "output/symbol_output.h"

#include <new>

namespace {

constexpr std::uint32_t kBlack = 0xFF000000;
constexpr std::uint32_t kWhite = 0xFFFFFFFF;

bool toldBy(int kind, Told told) {
    if (told == Told::Nothing) return false;
    if (kind == KVRA2_FINDING_GEOMETRY || kind == KVRA2_FINDING_COLOUR) return true;
    return told == Told::RequestAndSizeFindings && kind == KVRA2_FINDING_GS1_SIZE;
}

bool noMemory(int status) {
    if (status == KVRA2_ERROR_NO_MEMORY) throw std::bad_alloc();
    return status != KVRA2_OK;
}

// The request with data as its data; nothing, with the reason, when the
// library cannot take it.
RequestHandle requestWithData(const kvra2_request& base, const std::string& data, Diagnostics& diagnostics) {
    kvra2_request* copy = nullptr;
    noMemory(kvra2_request_copy(&base, &copy));
    RequestHandle request(copy);
    if (noMemory(kvra2_request_set_data(copy, data.data(), data.size()))) {
        diagnostics.push_back({false, "the data is " + std::to_string(data.size()) +
                                          " bytes long, the library takes at most " +
                                          std::to_string(KVRA2_LONGEST_DATA)});
        return nullptr;
    }
    return request;
}

}  // namespace

RequestHandle requestFromOptions(const ToolOptions& options) {
    kvra2_request* made = nullptr;
    if (kvra2_request_create(&made) != KVRA2_OK) return nullptr;
    RequestHandle request(made);
    kvra2_request* r = request.get();
    // The option parser has refused every value the library would.
    kvra2_request_set_gs1(r, options.gs1 ? 1 : 0);
    kvra2_request_set_gs1_check(r, options.check ? 1 : 0);
    kvra2_request_set_gs1_input(r, options.gs1Input);
    kvra2_request_set_gs1_check_digits(r, options.gs1CheckDigits ? 1 : 0);
    kvra2_request_set_dpi(r, options.dpi);
    kvra2_request_set_layout(r, options.exact  ? KVRA2_LAYOUT_EXACT
                                : options.snap ? KVRA2_LAYOUT_WHOLE_DOTS
                                               : KVRA2_LAYOUT_AUTO);
    kvra2_request_set_format(r, toolFormat(options).value_or(KVRA2_FORMAT_PNG));
    kvra2_request_set_code_sets(r, options.shortest ? KVRA2_CODE_SETS_SHORTEST : KVRA2_CODE_SETS_RULES);
    kvra2_request_set_zpl_form(r, options.zplForm);
    kvra2_request_set_zpl_origin(r, options.zplOriginX, options.zplOriginY);
    kvra2_request_set_zpl_fragment(r, options.zplFragment ? 1 : 0);
    kvra2_request_set_svg_pixels(r, options.svgPixels ? 1 : 0);
    kvra2_request_set_svg_text(r, options.svgText ? 1 : 0);
    kvra2_request_set_text_align(r, options.textAlign);
    if (options.textBold) kvra2_request_set_text_bold(r, 1);
    if (options.textGap) kvra2_request_set_text_gap(r, *options.textGap);
    kvra2_request_set_pdf_page(r, options.sheet);
    kvra2_request_set_pdf_grid(r, options.sheetColumns, options.sheetRows);
    if (options.sheetMargin || options.sheetGap) {
        kvra2_request_set_pdf_spacing(r, options.sheetMargin.value_or(10.0f), options.sheetGap.value_or(0.0f));
    }
    if (options.moduleWidth) kvra2_request_set_module_width(r, *options.moduleWidth);
    if (options.barHeight) kvra2_request_set_bar_height(r, *options.barHeight);
    if (options.marginX) kvra2_request_set_margin_x(r, *options.marginX);
    if (options.quietZone) kvra2_request_set_quiet_zone(r, *options.quietZone);
    if (options.marginY) kvra2_request_set_margin_y(r, *options.marginY);
    if (options.barWidthReduction) {
        kvra2_request_set_bar_width_reduction(r, options.barWidthReduction->value,
                                              options.barWidthReduction->inDots ? KVRA2_UNIT_DOTS : KVRA2_UNIT_MM);
    }
    if (options.noText) kvra2_request_set_text(r, 0);
    // A size the user gave shrinks too, with a warning, rather than be cut.
    if (options.textSize) kvra2_request_set_text_size(r, *options.textSize);
    if (options.font && kvra2_request_set_text_font(r, options.font->c_str()) == KVRA2_ERROR_NO_MEMORY) return nullptr;
    kvra2_request_set_rotation(r, options.rotation);
    if (options.foreground || options.background) {
        kvra2_request_set_colours(r, options.foreground.value_or(kBlack), options.background.value_or(kWhite));
    }
    return request;
}

std::string requestData(const kvra2_request& request) {
    size_t length = 0;
    const char* data = kvra2_request_data(&request, &length);
    return std::string(data, length);
}

void addFindings(const kvra2_findings* findings, Told told, Diagnostics& diagnostics) {
    for (size_t i = 0; i < kvra2_findings_count(findings); ++i) {
        const kvra2_finding& finding = *kvra2_findings_at(findings, i);
        if (!toldBy(finding.kind, told)) diagnostics.push_back(diagnosticOf(findings, i));
    }
}

bool checkRequest(const kvra2_request& request, bool batch, Diagnostics& notes, std::string& error) {
    kvra2_findings* found = nullptr;
    int status = kvra2_request_check(&request, &found);
    FindingsHandle findings(found);
    noMemory(status);
    if (status == KVRA2_ERROR_GEOMETRY) {
        const size_t count = kvra2_findings_count(found);
        error = count == 0 ? kvra2_status_text(status) : diagnosticOf(found, count - 1).text;
        return false;
    }
    for (size_t i = 0; i < kvra2_findings_count(found); ++i) {
        const kvra2_finding& finding = *kvra2_findings_at(found, i);
        if (batch || finding.kind != KVRA2_FINDING_GS1_SIZE) notes.push_back(diagnosticOf(found, i));
    }
    return true;
}

std::optional<std::string> patternOf(const kvra2_request& base, const std::string& data, Diagnostics& diagnostics) {
    RequestHandle request = requestWithData(base, data, diagnostics);
    if (!request) return std::nullopt;
    char* modules = nullptr;
    kvra2_findings* found = nullptr;
    int status = kvra2_encode(request.get(), &modules, &found);
    FindingsHandle findings(found);
    addFindings(found, Told::Nothing, diagnostics);
    noMemory(status);
    if (status != KVRA2_OK) return std::nullopt;
    std::string pattern(modules);
    kvra2_free(modules);
    return pattern;
}

SymbolHandle makeSymbol(const kvra2_request& base, const std::string& data, Diagnostics& diagnostics,
                        SizeWarnings sizeWarnings) {
    RequestHandle request = requestWithData(base, data, diagnostics);
    if (!request) return nullptr;
    kvra2_symbol* made = nullptr;
    kvra2_findings* found = nullptr;
    int status = kvra2_symbol_create(request.get(), &made, &found);
    SymbolHandle symbol(made);
    FindingsHandle findings(found);
    addFindings(found, sizeWarnings == SizeWarnings::Say ? Told::RequestFindings : Told::RequestAndSizeFindings,
                diagnostics);
    noMemory(status);
    if (status != KVRA2_OK) return nullptr;
    return symbol;
}

bool renderLabel(const kvra2_request& base, const std::string& data, const std::string& outputPath,
                 Diagnostics& diagnostics, SizeWarnings sizeWarnings, int& storageFailure) {
    storageFailure = 0;
    SymbolHandle symbol = makeSymbol(base, data, diagnostics, sizeWarnings);
    if (!symbol) return false;
    return writeSymbol(*symbol, kvra2_request_format(&base), outputPath, diagnostics, storageFailure);
}

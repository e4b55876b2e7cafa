// Any symbol request (every float, NaN and infinities included, but for a
// finite bar width reduction; any data, font name and character set)
// described by the core, through the tool's SVG writer: what it writes is
// well-formed XML (expat parses it whole), and no attribute but the font's
// holds an infinity or NaN; a description it refuses writes nothing.
#include "core/kvra2_core.h"
#include "fuzz_checks.h"
#include "fuzz_input.h"
#include "writers/svg_output.h"

#include <expat.h>

#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

using namespace kvra2;

namespace {

struct ParseState {
    std::string fault;
};

void checkAttributes(void* userData, const XML_Char*, const XML_Char** attributes) {
    auto* state = static_cast<ParseState*>(userData);
    for (int i = 0; attributes[i] != nullptr; i += 2) {
        if (std::strcmp(attributes[i], "font-family") == 0) continue;
        const char* value = attributes[i + 1];
        if (std::strstr(value, "inf") != nullptr || std::strstr(value, "nan") != nullptr)
            state->fault = std::string("attribute ") + attributes[i] + "=\"" + value + "\"";
    }
}

// Empty when the document is well-formed with finite numbers.
std::string faultOf(const std::string& document) {
    XML_Parser parser = XML_ParserCreate("UTF-8");
    ParseState state;
    XML_SetUserData(parser, &state);
    XML_SetStartElementHandler(parser, checkAttributes);
    if (XML_Parse(parser, document.data(), static_cast<int>(document.size()), 1) == XML_STATUS_ERROR) {
        state.fault = std::string("not XML: ") + XML_ErrorString(XML_GetErrorCode(parser)) + " at line " +
                      std::to_string(XML_GetCurrentLineNumber(parser));
    }
    XML_ParserFree(parser);
    return state.fault;
}

SymbolRequest requestFrom(FuzzInput& in) {
    SymbolRequest request = kDefaultSymbolRequest;
    std::uint8_t flags = in.byte();
    request.gs1 = flags & 1;
    request.textLine.shown = flags & 2;
    request.textLine.charset = (flags & 4) ? TextCharset::Latin1 : TextCharset::ThreadCodePage;
    request.textLine.builtInFace = flags & 16;  // the line as the built-in face's outlines
    request.geometry.moduleWidth = in.anyFloat();
    request.geometry.barHeight = in.anyFloat();
    request.geometry.marginX = in.anyFloat();
    request.geometry.marginY = in.anyFloat();
    // Finite, as the tool's --bwr gives it: the writer checks the symbol's
    // sizes, not the reduction, which a NaN would carry into every bar.
    float reduction = (flags & 8) ? in.anyFloat() : 0.0f;
    request.geometry.barWidthReduction = std::isfinite(reduction) ? reduction : 0.0f;
    request.textLine.size = in.anyFloat();
    std::string font = in.bytes(in.byte() % (kLongestFontName + 4));
    setRequestFont(request, font);  // a name too long or with a NUL keeps the default
    setRequestData(request, in.bytes(kLongestDataText + 4));
    return request;
}

}  // namespace

// The thread's code page is the locale's, as in the tool: UTF-8.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::setlocale(LC_CTYPE, "C.UTF-8");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    FuzzInput in(data, size);
    PageStyle style;
    const std::uint8_t page = in.byte();
    style.rotation = 90 * (page % 4);
    style.svgText = page & 4;
    SymbolDescription symbol = describeSymbol(requestFrom(in));
    symbol.textLine.glyphDpi = in.anyFloat();  // any resolution the outlines are placed for
    if (symbol.failure != SymbolFailure::None) return 0;

    char* written = nullptr;
    std::size_t length = 0;
    std::FILE* out = open_memstream(&written, &length);
    if (out == nullptr) std::abort();
    WriteError error;
    bool ok = writeSvg(symbol, style, out, error);
    std::fclose(out);
    std::string document(written, length);
    std::free(written);
    if (!ok) {
        if (!document.empty()) fuzzFailure("a refused symbol left " + std::to_string(length) + " bytes", input);
        if (error.reason.empty() || error.reason.find('\n') != std::string::npos)
            fuzzFailure("a refusal without its one line", input);
        return 0;
    }
    std::string fault = faultOf(document);
    if (!fault.empty()) fuzzFailure("SVG " + fault, input);
    return 0;
}

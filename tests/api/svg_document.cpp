#include "svg_document.h"

#include <expat.h>

#include <cstring>
#include <memory>
#include <sstream>

namespace {

struct Reading {
    SvgSymbol svg;
    bool root = false;
    bool viewBox = false;
    bool inText = false;
    bool malformed = false;
    std::string text;
};

const char* attribute(const XML_Char** attributes, const char* name) {
    for (int i = 0; attributes[i] != nullptr; i += 2) {
        if (std::strcmp(attributes[i], name) == 0) return attributes[i + 1];
    }
    return nullptr;
}

double number(const XML_Char** attributes, const char* name, Reading& reading) {
    const char* value = attribute(attributes, name);
    std::istringstream in(value != nullptr ? value : "");
    double parsed = 0;
    if (!(in >> parsed)) reading.malformed = true;
    return parsed;
}

void XMLCALL started(void* data, const XML_Char* name, const XML_Char** attributes) {
    auto& reading = *static_cast<Reading*>(data);
    if (!reading.root) {
        reading.root = true;
        const char* box = std::strcmp(name, "svg") == 0 ? attribute(attributes, "viewBox") : nullptr;
        if (box == nullptr) return;
        std::istringstream in(box);
        double x = -1, y = -1;
        in >> x >> y >> reading.svg.width >> reading.svg.height;
        reading.viewBox = in && x == 0 && y == 0;
        const char* width = attribute(attributes, "width");
        const char* height = attribute(attributes, "height");
        reading.svg.widthAttribute = width != nullptr ? width : "";
        reading.svg.heightAttribute = height != nullptr ? height : "";
    } else if (std::strcmp(name, "rect") == 0 && attribute(attributes, "fill") == nullptr) {
        reading.svg.bars.push_back({number(attributes, "x", reading), number(attributes, "y", reading),
                                    number(attributes, "width", reading), number(attributes, "height", reading)});
    } else if (std::strcmp(name, "text") == 0) {
        reading.inText = true;
    }
}

void XMLCALL ended(void* data, const XML_Char* name) {
    auto& reading = *static_cast<Reading*>(data);
    if (reading.inText && std::strcmp(name, "text") == 0) {
        reading.inText = false;
        reading.svg.text = reading.text;
    }
}

void XMLCALL characters(void* data, const XML_Char* text, int length) {
    auto& reading = *static_cast<Reading*>(data);
    if (reading.inText) reading.text.append(text, static_cast<std::size_t>(length));
}

struct ParserRelease {
    void operator()(XML_Parser parser) const { XML_ParserFree(parser); }
};

}  // namespace

std::optional<SvgSymbol> parseSvg(const std::string& document) {
    std::unique_ptr<XML_ParserStruct, ParserRelease> parser(XML_ParserCreate("UTF-8"));
    if (!parser) return std::nullopt;
    Reading reading;
    XML_SetUserData(parser.get(), &reading);
    XML_SetElementHandler(parser.get(), started, ended);
    XML_SetCharacterDataHandler(parser.get(), characters);
    const bool parsed =
        XML_Parse(parser.get(), document.data(), static_cast<int>(document.size()), XML_TRUE) == XML_STATUS_OK;
    if (!parsed || !reading.viewBox || reading.malformed) return std::nullopt;
    return reading.svg;
}

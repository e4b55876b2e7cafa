#include "output/svg_output.h"

#include "output/file_contents.h"
#include "kvra2.h"
#include "job/library_settings.h"
#include "output/svg_text.h"

#include <charconv>

namespace {

// The text's top lies this far below the bars, as in the bitmap.
constexpr double kTextGap = 1.0;

// Shortest text that reads back as the same float.
std::string number(float value) {
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// The same sums, in the same order and precision, as the bitmap's layout.
struct Layout {
    double moduleWidth, marginX, marginY, moduleHeight;
    float textBand, width, height;
};

// The millimetres come from the library's own sizing of the bitmap, which
// the exports do not offer.
Layout currentLayout(std::size_t moduleCount) {
    SymbolLayout symbol = currentSymbolLayout();
    BitmapSize size = bitmapSizeFor(static_cast<int>(moduleCount), symbol, 0);
    return Layout{symbol.moduleWidth, symbol.marginX,     symbol.marginY, symbol.moduleHeight,
                  size.textBandHeight, size.widthMm, size.heightMm};
}

void appendBars(const std::string& modules, const Layout& l, std::string& svg) {
    std::string y = number(static_cast<float>(l.marginY));
    std::string height = number(static_cast<float>(l.moduleHeight));
    for (std::size_t i = 0; i < modules.size();) {
        if (modules[i] != '1') {
            ++i;
            continue;
        }
        std::size_t run = 0;
        while (i + run < modules.size() && modules[i + run] == '1') ++run;
        svg += "<rect x=\"" + number(static_cast<float>(static_cast<double>(i) * l.moduleWidth + l.marginX)) +
               "\" y=\"" + y + "\" width=\"" + number(static_cast<float>(l.moduleWidth * static_cast<double>(run))) +
               "\" height=\"" + height + "\"/>\n";
        i += run;
    }
}

}  // namespace

std::string svgDocument(const std::string& modules) {
    Layout l = currentLayout(modules.size());
    std::string width = number(l.width);
    std::string height = number(l.height);
    std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" + width + "mm\" height=\"" +
                      height + "mm\" viewBox=\"0 0 " + width + " " + height + "\">\n"
                      "<rect x=\"0\" y=\"0\" width=\"" + width + "\" height=\"" + height + "\" fill=\"#ffffff\"/>\n"
                      "<g fill=\"#000000\">\n";
    appendBars(modules, l, svg);
    svg += "</g>\n";
    if (KVRA2getHumanReadable()) {
        float top = static_cast<float>(l.marginY + l.moduleHeight + kTextGap);
        // The library falls back to the generic sans-serif family, and so does the viewer.
        svg += "<text x=\"" + number(static_cast<float>(l.marginX)) + "\" y=\"" + number(top) +
               "\" font-family=\"" + svgCharacterData(KVRA2getHumanReadableFont()) + ", sans-serif\" font-size=\"" +
               number(l.textBand) +
               "\" dominant-baseline=\"text-before-edge\" xml:space=\"preserve\" fill=\"#000000\">" +
               svgCharacterData(KVRA2getDataToEncode()) + "</text>\n";
    }
    svg += "</svg>\n";
    return svg;
}

bool writeSvg(const std::string& modules, const std::string& path, std::string& error) {
    return writeFileContents(path, svgDocument(modules), error);
}

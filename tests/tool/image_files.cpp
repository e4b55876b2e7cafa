#include "image_files.h"

#include "tool_run.h"

#include <png.h>

#include <cmath>
#include <cstring>
#include <sstream>

namespace {

struct MemoryReader {
    const std::string* bytes;
    std::size_t position;
};

void readFromMemory(png_structp png, png_bytep out, png_size_t count) {
    auto* reader = static_cast<MemoryReader*>(png_get_io_ptr(png));
    if (reader->position + count > reader->bytes->size()) png_error(png, "truncated");
    std::memcpy(out, reader->bytes->data() + reader->position, count);
    reader->position += count;
}

std::uint8_t luminance(unsigned red, unsigned green, unsigned blue) {
    return static_cast<std::uint8_t>((red * 299 + green * 587 + blue * 114 + 500) / 1000);
}

constexpr double kMetresPerInch = 0.0254;

// The text of the first <name …> tag from position on, without its brackets.
std::optional<std::string> firstTag(const std::string& document, const std::string& name, std::size_t position) {
    std::size_t at = document.find("<" + name + " ", position);
    if (at == std::string::npos) return std::nullopt;
    std::size_t end = document.find('>', at);
    if (end == std::string::npos) return std::nullopt;
    return document.substr(at + 1, end - at - 1);
}

std::optional<std::string> attributeOf(const std::string& tag, const std::string& name) {
    std::string key = " " + name + "=\"";
    std::size_t at = tag.find(key);
    if (at == std::string::npos) return std::nullopt;
    std::size_t start = at + key.size();
    std::size_t end = tag.find('"', start);
    if (end == std::string::npos) return std::nullopt;
    return tag.substr(start, end - start);
}

}  // namespace

namespace {

// A PNG decoded to 8-bit RGBA whatever its stored layout, with what it said
// of that layout and of its resolution.
struct DecodedPng {
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    std::vector<png_byte> rgba;
    int bitDepth = 0;
    int colourType = 0;
    bool hasResolution = false;
    double dpiX = 0;
    double dpiY = 0;
};

// Only plain data and containers made before setjmp live in this frame.
bool decodePng(const std::string& bytes, DecodedPng* decoded) {
    if (bytes.size() < 8 || png_sig_cmp(reinterpret_cast<png_const_bytep>(bytes.data()), 0, 8) != 0) return false;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    std::vector<png_bytep> rows;
    MemoryReader reader{&bytes, 0};
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_read_fn(png, &reader, readFromMemory);
    png_read_info(png, info);
    decoded->bitDepth = png_get_bit_depth(png, info);
    decoded->colourType = png_get_color_type(png, info);
    png_uint_32 resX = 0, resY = 0;
    int unit = 0;
    if (png_get_pHYs(png, info, &resX, &resY, &unit) != 0 && unit == PNG_RESOLUTION_METER) {
        decoded->hasResolution = true;
        decoded->dpiX = resX * kMetresPerInch;
        decoded->dpiY = resY * kMetresPerInch;
    }
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_filler(png, 0xff, PNG_FILLER_AFTER);
    png_read_update_info(png, info);
    decoded->width = png_get_image_width(png, info);
    decoded->height = png_get_image_height(png, info);
    const std::size_t rowBytes = png_get_rowbytes(png, info);
    decoded->rgba.resize(rowBytes * decoded->height);
    rows.resize(decoded->height);
    for (png_uint_32 y = 0; y < decoded->height; ++y) rows[y] = decoded->rgba.data() + y * rowBytes;
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

}  // namespace

std::optional<PngFile> readPng(const std::string& bytes) {
    DecodedPng decoded;
    if (!decodePng(bytes, &decoded)) return std::nullopt;
    PngFile file;
    file.hasResolution = decoded.hasResolution;
    file.dpiX = decoded.dpiX;
    file.dpiY = decoded.dpiY;
    file.image.width = static_cast<int>(decoded.width);
    file.image.height = static_cast<int>(decoded.height);
    file.image.pixels.resize(static_cast<std::size_t>(decoded.width) * decoded.height);
    for (std::size_t i = 0; i < file.image.pixels.size(); ++i) {
        const png_byte* p = decoded.rgba.data() + i * 4;
        file.image.pixels[i] = luminance(p[0], p[1], p[2]);
    }
    return file;
}

std::optional<PngPixels> readPngPixels(const std::string& bytes) {
    DecodedPng decoded;
    if (!decodePng(bytes, &decoded)) return std::nullopt;
    PngPixels result;
    result.bitDepth = decoded.bitDepth;
    result.colourType = decoded.colourType;
    result.width = static_cast<int>(decoded.width);
    result.height = static_cast<int>(decoded.height);
    result.argb.resize(static_cast<std::size_t>(decoded.width) * decoded.height);
    for (std::size_t i = 0; i < result.argb.size(); ++i) {
        const png_byte* p = decoded.rgba.data() + i * 4;
        result.argb[i] = static_cast<std::uint32_t>(p[3]) << 24 | static_cast<std::uint32_t>(p[0]) << 16 |
                         static_cast<std::uint32_t>(p[1]) << 8 | p[2];
    }
    return result;
}

std::optional<GreyImage> readPbm(const std::string& bytes) {
    std::istringstream in(bytes);
    std::string magic;
    int width = 0, height = 0;
    in >> magic >> width >> height;
    if (magic != "P4" || width <= 0 || height <= 0 || in.get() != '\n') return std::nullopt;
    std::size_t rowBytes = (static_cast<std::size_t>(width) + 7) / 8;
    std::size_t start = static_cast<std::size_t>(in.tellg());
    if (bytes.size() != start + rowBytes * height) return std::nullopt;
    GreyImage image;
    image.width = width;
    image.height = height;
    image.pixels.resize(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            auto byte = static_cast<unsigned char>(bytes[start + y * rowBytes + x / 8]);
            bool black = (byte >> (7 - x % 8)) & 1;
            image.pixels[static_cast<std::size_t>(y) * width + x] = black ? 0 : 255;
        }
    }
    return image;
}

bool isWellFormedXml(const std::string& document) {
    ToolRun run = runProgram({"xmllint", "--noout", "--nonet", "-"}, std::string(), {}, document);
    return run.exitCode == 0 && run.err.empty();
}

std::optional<SvgSymbol> readSvg(const std::string& document) {
    if (!isWellFormedXml(document)) return std::nullopt;
    SvgSymbol svg;
    std::optional<std::string> root = firstTag(document, "svg", 0);
    std::optional<std::string> viewBox = root ? attributeOf(*root, "viewBox") : std::nullopt;
    if (!viewBox) return std::nullopt;
    svg.widthAttribute = attributeOf(*root, "width").value_or("");
    svg.heightAttribute = attributeOf(*root, "height").value_or("");
    std::istringstream box(*viewBox);
    double originX = -1, originY = -1;
    box >> originX >> originY >> svg.width >> svg.height;
    if (!box || originX != 0 || originY != 0) return std::nullopt;
    // The bars are the rectangles without a fill of their own; the one with
    // a fill is the white background.
    for (std::size_t at = document.find("<rect "); at != std::string::npos; at = document.find("<rect ", at + 1)) {
        std::string tag = document.substr(at, document.find('>', at) - at);
        if (attributeOf(tag, "fill")) continue;
        auto number = [&tag](const char* name) { return std::stod(attributeOf(tag, name).value_or("nan")); };
        svg.bars.push_back({number("x"), number("y"), number("width"), number("height")});
    }
    std::size_t text = document.find("<text ");
    if (text != std::string::npos) {
        std::size_t contentStart = document.find('>', text) + 1;
        svg.textAttributes = document.substr(text + 6, contentStart - 1 - (text + 6));
        svg.text = document.substr(contentStart, document.find("</text>", contentStart) - contentStart);
    }
    return svg;
}

GreyImage rasterise(const SvgSymbol& svg, double pixelsPerMm) {
    GreyImage image;
    // A whole-dot page is declared a hair under its dots.
    image.width = static_cast<int>(std::lround(svg.width * pixelsPerMm));
    image.height = static_cast<int>(std::lround(svg.height * pixelsPerMm));
    image.pixels.assign(static_cast<std::size_t>(image.width) * image.height, 255);
    for (const SvgRect& r : svg.bars) {
        int x0 = static_cast<int>(std::lround(r.x * pixelsPerMm));
        int x1 = static_cast<int>(std::lround((r.x + r.width) * pixelsPerMm));
        int y0 = static_cast<int>(std::lround(r.y * pixelsPerMm));
        int y1 = static_cast<int>(std::lround((r.y + r.height) * pixelsPerMm));
        for (int y = std::max(0, y0); y < std::min(image.height, y1); ++y) {
            for (int x = std::max(0, x0); x < std::min(image.width, x1); ++x) {
                image.pixels[static_cast<std::size_t>(y) * image.width + x] = 0;
            }
        }
    }
    return image;
}

// Pixel (x, y) goes to (h-1-y, x) once per quarter turn.
GreyImage turned(const GreyImage& image, int degrees) {
    GreyImage result = image;
    for (int turn = 0; turn < degrees / 90; ++turn) {
        GreyImage next;
        next.width = result.height;
        next.height = result.width;
        next.pixels.resize(result.pixels.size());
        for (int y = 0; y < result.height; ++y) {
            for (int x = 0; x < result.width; ++x) {
                next.pixels[static_cast<std::size_t>(x) * next.width + (result.height - 1 - y)] =
                    result.pixels[static_cast<std::size_t>(y) * result.width + x];
            }
        }
        result = next;
    }
    return result;
}

std::vector<int> darkRunsOfRow(const GreyImage& image, int y) {
    std::vector<int> runs;
    int run = 0;
    for (int x = 0; x < image.width; ++x) {
        bool dark = image.pixels[static_cast<std::size_t>(y) * image.width + x] < 128;
        if (dark) {
            ++run;
        } else if (run > 0) {
            runs.push_back(run);
            run = 0;
        }
    }
    if (run > 0) runs.push_back(run);
    return runs;
}

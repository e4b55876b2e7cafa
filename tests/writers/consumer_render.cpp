#include "consumer_render.h"

#include "image_files.h"
#include "scratch_folder.h"
#include "tool_run.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>

namespace {

std::optional<GreyImage> pngOf(const std::string& file) {
    std::optional<PngFile> png = readPng(fileContents(file));
    if (!png) return std::nullopt;
    return png->image;
}

// A renderer that fails says why: its status and what it wrote.
bool succeeded(const char* renderer, const ToolRun& run) {
    if (run.exitCode == 0) return true;
    ADD_FAILURE() << renderer << " failed (exit " << run.exitCode << "): " << run.err;
    return false;
}

}  // namespace

std::optional<GreyImage> renderZpl(const std::string& zplFile, double widthMm, double heightMm, int dotsPerMm) {
    const std::string out = zplFile + ".png";
    ToolRun run = runProgram({"node", std::string(KVRA2_NODE_REFEREES) + "/render_zpl.cjs", zplFile, out,
                              std::to_string(widthMm), std::to_string(heightMm), std::to_string(dotsPerMm)});
    if (!succeeded("zpl-renderer-js", run)) return std::nullopt;
    return pngOf(out);
}

const char* nameOf(SvgRenderer renderer) {
    switch (renderer) {
    case SvgRenderer::Rsvg: return "rsvg-convert";
    case SvgRenderer::ImageMagick: return "ImageMagick";
    case SvgRenderer::Chromium: return "Chromium";
    }
    return "";
}

std::optional<GreyImage> renderSvg(SvgRenderer renderer, const std::string& svgFile, double dpi, int widthPx,
                                   int heightPx) {
    const std::string out = svgFile + "." + nameOf(renderer) + ".png";
    const std::string density = std::to_string(dpi);
    ToolRun run;
    switch (renderer) {
    case SvgRenderer::Rsvg:
        run = runProgram({"rsvg-convert", "--dpi-x", density, "--dpi-y", density, "-o", out, svgFile});
        break;
    case SvgRenderer::ImageMagick:
        // ImageMagick 6's own name: a convert earlier on PATH may be another program.
        run = runProgram({"convert-im6.q16", "-density", density, "MSVG:" + svgFile, out});
        break;
    case SvgRenderer::Chromium: {
        std::vector<std::string> argv = {
            "chromium",
            "--headless",
            "--disable-gpu",
            "--hide-scrollbars",
            "--force-device-scale-factor=" + std::to_string(dpi / 96),
            "--window-size=" + std::to_string(static_cast<int>(std::ceil(widthPx * 96 / dpi))) + "," +
                std::to_string(static_cast<int>(std::ceil(heightPx * 96 / dpi))),
            "--screenshot=" + out,
            "file://" + svgFile};
        // Chromium's sandbox refuses to start as root; as anyone else it stays on.
        if (geteuid() == 0) argv.insert(argv.begin() + 1, "--no-sandbox");
        run = runProgram(argv);
        break;
    }
    }
    if (!succeeded(nameOf(renderer), run)) return std::nullopt;
    return pngOf(out);
}

std::vector<int> darkPixelsPerRow(const GreyImage& image) {
    std::vector<int> counts(static_cast<std::size_t>(image.height), 0);
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            if (image.pixels[static_cast<std::size_t>(y) * image.width + x] < 128)
                ++counts[static_cast<std::size_t>(y)];
        }
    }
    return counts;
}

std::string modulesOfRow(const GreyImage& image, int y, int dotsPerModule) {
    std::string row;
    for (int x = 0; x < image.width; ++x) {
        row.push_back(image.pixels[static_cast<std::size_t>(y) * image.width + x] < 128 ? '1' : '0');
    }
    const std::size_t first = row.find('1');
    if (first == std::string::npos) return {};
    row = row.substr(first, row.rfind('1') - first + 1);
    std::string modules;
    for (std::size_t i = 0; i < row.size();) {
        std::size_t run = 1;
        while (i + run < row.size() && row[i + run] == row[i]) ++run;
        const int count = static_cast<int>(std::lround(static_cast<double>(run) / dotsPerModule));
        modules.append(static_cast<std::size_t>(count), row[i]);
        i += run;
    }
    return modules;
}

#include "output/output_path.h"

#include <kvra2/request.h>

#include <cctype>
#include <cstdio>

namespace {

// The position of the extension's dot, or npos when the last path
// component has none (a leading dot names a hidden file, not an extension).
std::size_t extensionDot(const std::string& path) {
    std::size_t slash = path.rfind('/');
    std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    std::size_t dot = path.rfind('.');
    if (dot == std::string::npos || dot <= nameStart) return std::string::npos;
    return dot;
}

}  // namespace

std::optional<int> outputFormatOf(const std::string& path) {
    if (path == kStandardOutput) return KVRA2_FORMAT_PNG;
    std::size_t dot = extensionDot(path);
    if (dot == std::string::npos) return std::nullopt;
    std::string extension;
    for (std::size_t i = dot + 1; i < path.size(); ++i) {
        extension.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(path[i]))));
    }
    if (extension == "png") return KVRA2_FORMAT_PNG;
    if (extension == "svg") return KVRA2_FORMAT_SVG;
    if (extension == "pbm") return KVRA2_FORMAT_PBM;
    if (extension == "zpl") return KVRA2_FORMAT_ZPL;
    if (extension == "pdf") return KVRA2_FORMAT_PDF;
    if (extension == "eps") return KVRA2_FORMAT_EPS;
    if (extension == "ps") return KVRA2_FORMAT_PS;
    return std::nullopt;
}

std::string numberedOutputPath(const std::string& path, long number) {
    char suffix[32];
    std::snprintf(suffix, sizeof suffix, "-%04ld", number);
    std::size_t dot = extensionDot(path);
    if (dot == std::string::npos) return path + suffix;
    return path.substr(0, dot) + suffix + path.substr(dot);
}

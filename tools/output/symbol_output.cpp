#include "output/symbol_output.h"

#include "output/pbm_output.h"
#include "output/png_output.h"
#include "output/svg_output.h"
#include "output/temporary_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

bool writeFormat(const RenderedSymbol& symbol, OutputFormat format, const std::string& path, std::string& error) {
    switch (format) {
    case OutputFormat::Png: return writePng(*symbol.bitmap, path, error);
    case OutputFormat::Pbm: return writePbm(*symbol.bitmap, path, error);
    case OutputFormat::Svg: return writeSvg(symbol.symbol, path, error);
    }
    return false;
}

bool copyToStandardOutput(const std::string& path, std::string& error) {
    std::FILE* in = std::fopen(path.c_str(), "rb");
    if (in == nullptr) {
        error = std::string("cannot read the PNG back: ") + std::strerror(errno);
        return false;
    }
    char buffer[65536];
    std::size_t got;
    bool ok = true;
    while (ok && (got = std::fread(buffer, 1, sizeof buffer, in)) > 0) {
        ok = std::fwrite(buffer, 1, got, stdout) == got;
    }
    ok = ok && !std::ferror(in) && std::fflush(stdout) == 0;
    if (!ok) error = std::string("cannot write to standard output: ") + std::strerror(errno);
    std::fclose(in);
    return ok;
}

// The platform's encoder writes to a named file only, so the PNG for
// standard output goes through a scratch file.
bool writeStandardOutput(const RenderedSymbol& symbol, std::string& error) {
    std::optional<TemporaryFile> scratch = createScratchFile(error);
    if (!scratch) return false;
    bool ok = writePng(*symbol.bitmap, scratch->path, error) && copyToStandardOutput(scratch->path, error);
    discardTemporary(*scratch);
    return ok;
}

}  // namespace

bool writeSymbol(const RenderedSymbol& symbol, OutputFormat format, const std::string& outputPath,
                 std::string& error) {
    if (outputPath == kStandardOutput) return writeStandardOutput(symbol, error);
    std::optional<TemporaryFile> temporary = createTemporaryBeside(outputPath, error);
    if (!temporary) return false;
    std::string reason;
    if (!writeFormat(symbol, format, temporary->path, reason)) {
        discardTemporary(*temporary);
        error = "cannot write '" + outputPath + "': " + reason;
        return false;
    }
    return commitTemporary(*temporary, outputPath, error);
}

#include "batch/batch.h"

#include "output/output_format.h"
#include "batch/progress_bar.h"
#include "job/symbol_job.h"
#include "job/typed_data.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <optional>
#include <vector>

namespace {

constexpr const char* kStandardInput = "-";

// All lines first, so that the progress bar knows the total. A final line
// break ends the last line rather than starting an empty one; CR LF ends a
// line as LF does.
std::optional<std::vector<std::string>> readLines(const std::string& path, std::string& error) {
    std::ifstream file;
    std::istream* in = &std::cin;
    if (path != kStandardInput) {
        file.open(path, std::ios::binary);
        if (!file) {
            error = "cannot read '" + path + "': " + std::strerror(errno);
            return std::nullopt;
        }
        in = &file;
    }
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(*in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    if (in->bad()) {
        error = "cannot read '" + path + "'";
        return std::nullopt;
    }
    return lines;
}

}  // namespace

int runBatch(const ToolOptions& options, const SymbolRequest& request) {
    std::string error;
    std::optional<std::vector<std::string>> lines = readLines(*options.batchFile, error);
    if (!lines) {
        std::fprintf(stderr, "kvra2: %s\n", error.c_str());
        return 1;
    }
    ProgressBar bar = startProgressBar(lines->size());
    std::size_t failed = 0;
    for (std::size_t i = 0; i < lines->size(); ++i) {
        Diagnostics diagnostics;
        std::string output = numberedOutputPath(options.output, static_cast<long>(i + 1));
        std::optional<std::string> data = encodableData(options, (*lines)[i], DataSource::Line, diagnostics);
        if (!data || !renderSymbol(options, request, *data, output, diagnostics)) ++failed;
        if (!diagnostics.empty()) {
            clearProgressBar(bar);
            printDiagnostics(diagnostics, "line " + std::to_string(i + 1));
        }
        drawProgressBar(bar, i + 1);
    }
    clearProgressBar(bar);
    std::fprintf(stderr, "kvra2: %zu of %zu labels written, %zu failed\n", lines->size() - failed, lines->size(),
                 failed);
    return failed == 0 ? 0 : 1;
}

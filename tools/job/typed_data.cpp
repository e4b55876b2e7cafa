#include "job/typed_data.h"

#include "job/data_line.h"

#include <cstdio>

std::optional<std::string> encodableData(const ToolOptions& options, std::string_view typed, DataSource source,
                                         Diagnostics& diagnostics) {
    std::string error;
    std::optional<std::string> data = options.raw ? rawData(typed, error) : latin1Data(typed, source, error);
    if (!data) diagnostics.push_back({false, error});
    return data;
}

std::optional<std::string> commandLineData(const ToolOptions& options, const std::string& requestData,
                                           Diagnostics& diagnostics) {
    if (!options.data) return requestData;
    if (!options.dataFromStandardInput) return encodableData(options, *options.data, DataSource::Argument, diagnostics);
    std::string error;
    std::optional<std::string> line = readDataLine(stdin, error);
    if (!line) {
        diagnostics.push_back({false, error});
        return std::nullopt;
    }
    return encodableData(options, *line, DataSource::Line, diagnostics);
}

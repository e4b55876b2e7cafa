// The command line of kvra2, parsed into one record.
#ifndef KVRA2_TOOL_OPTIONS_H
#define KVRA2_TOOL_OPTIONS_H

#include "cli/dot_length.h"

#include <kvra2/request.h>

#include <cstdint>
#include <optional>
#include <string>

struct ToolOptions {
    std::string output = "code128.png";
    float dpi = 300.0f;
    bool gs1 = false;
    bool check = true;            // with gs1: GS1 findings are errors; --no-check makes them warnings
    int gs1Input = 0;             // with gs1: KVRA2_GS1_INPUT_..., brackets unless --gs1-input names another
    bool gs1CheckDigits = false;  // with gs1: complete a key's missing check digit
    bool snap = false;            // whole dots for vector output too (raster output has them anyway)
    bool exact = false;           // millimetres as given, blended edges below 300 dpi: no whole dots
    bool pattern = false;
    std::optional<std::string> batchFile;
    unsigned jobs = 0;                       // --batch's workers; 0: one per core
    std::optional<std::string> namePattern;  // --name: the batch's file names from the data
    std::optional<std::string> data;
    bool dataFromStandardInput = false;  // DATA '-' (not after --): one line of standard input
    bool raw = false;                    // --raw: DATA's bytes as they are, not text in the locale's character set
    // Library settings: absent means the library's default.
    std::optional<float> moduleWidth;
    std::optional<float> barHeight;
    std::optional<float> marginX;
    std::optional<DotLength> barWidthReduction;
    std::optional<float> quietZone;  // modules left and right; sets the margin when --margin-x does not
    std::optional<float> marginY;
    std::optional<float> textSize;
    std::optional<std::string> font;
    bool noText = false;
    int rotation = 0;  // degrees clockwise: 0, 90, 180 or 270
    // ARGB; absent: black bars (and text) on white.
    std::optional<std::uint32_t> foreground;
    std::optional<std::uint32_t> background;  // alpha 0: transparent
    std::optional<int> format;                // --format: KVRA2_FORMAT_...; else the output's extension
    bool shortest = true;                     // --code-sets shortest (the default) or rules
    int zplForm = KVRA2_ZPL_NATIVE_OR_Z64;    // native where ^BC draws the label, else Z64
    int zplOriginX = 0;
    int zplOriginY = 0;
    bool zplFragment = false;
    bool svgPixels = false;  // --svg-pixels
    bool svgText = false;    // --svg-text
    int textAlign = KVRA2_TEXT_CENTRE;
    bool textBold = false;
    std::optional<float> textGap;
    int sheet = KVRA2_PAGE_SYMBOL;  // --sheet a4|letter
    bool zplStream = false;         // --zpl-stream: a batch's labels as one ZPL stream
    int sheetColumns = 0;           // --sheet-grid CxR; 0: as many as fit
    int sheetRows = 0;
    std::optional<float> sheetMargin;
    std::optional<float> sheetGap;
};

// The KVRA2_FORMAT_... the options write: --format, else the output's
// extension ('-': PNG); nothing for an output of no known format.
std::optional<int> toolFormat(const ToolOptions& options);

enum class ParseOutcome { Run, Help, Version, UsageError };

// On UsageError, error holds the one line to print after "kvra2: ".
ParseOutcome parseToolOptions(int argc, char** argv, ToolOptions& options, std::string& error);

#endif

#include "cli/tool_options.h"

#include "cli/colour_option.h"
#include "cli/number_option.h"
#include "cli/rotation_option.h"
#include "output/data_file_name.h"
#include "output/output_path.h"
#include "text/printable_text.h"

#include <kvra2/request.h>

#include <getopt.h>

#include <strings.h>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

enum LongOnly {
    kDpi = 256,
    kGs1,
    kModuleWidth,
    kBarHeight,
    kMarginX,
    kMarginY,
    kNoText,
    kTextSize,
    kFont,
    kSnap,
    kExact,
    kQuietZone,
    kBarWidthReduction,
    kPattern,
    kRaw,
    kRotate,
    kForeground,
    kBackground,
    kBatch,
    kName,
    kCheck,
    kNoCheck,
    kGs1Input,
    kGs1CheckDigits,
    kVersion,
    kFormat,
    kCodeSets,
    kZpl,
    kZplOrigin,
    kZplFragment,
    kZplStream,
    kSvgPixels,
    kSvgText,
    kTextAlign,
    kTextBold,
    kTextGap,
    kSheet,
    kSheetGrid,
    kSheetMargin,
    kSheetGap,
};

const option kLongOptions[] = {
    {"output", required_argument, nullptr, 'o'},
    {"dpi", required_argument, nullptr, kDpi},
    {"gs1", no_argument, nullptr, kGs1},
    {"module-width", required_argument, nullptr, kModuleWidth},
    {"bar-height", required_argument, nullptr, kBarHeight},
    {"margin-x", required_argument, nullptr, kMarginX},
    {"margin-y", required_argument, nullptr, kMarginY},
    {"no-text", no_argument, nullptr, kNoText},
    {"text-size", required_argument, nullptr, kTextSize},
    {"font", required_argument, nullptr, kFont},
    {"snap", no_argument, nullptr, kSnap},
    {"exact", no_argument, nullptr, kExact},
    {"quiet-zone", required_argument, nullptr, kQuietZone},
    {"bwr", required_argument, nullptr, kBarWidthReduction},
    {"pattern", no_argument, nullptr, kPattern},
    {"raw", no_argument, nullptr, kRaw},
    {"binary", no_argument, nullptr, kRaw},
    {"rotate", required_argument, nullptr, kRotate},
    {"fg", required_argument, nullptr, kForeground},
    {"bg", required_argument, nullptr, kBackground},
    {"batch", required_argument, nullptr, kBatch},
    {"name", required_argument, nullptr, kName},
    {"jobs", required_argument, nullptr, 'j'},
    {"check", no_argument, nullptr, kCheck},
    {"no-check", no_argument, nullptr, kNoCheck},
    {"format", required_argument, nullptr, kFormat},
    {"code-sets", required_argument, nullptr, kCodeSets},
    {"zpl", required_argument, nullptr, kZpl},
    {"zpl-origin", required_argument, nullptr, kZplOrigin},
    {"zpl-fragment", no_argument, nullptr, kZplFragment},
    {"zpl-stream", no_argument, nullptr, kZplStream},
    {"svg-pixels", no_argument, nullptr, kSvgPixels},
    {"svg-text", no_argument, nullptr, kSvgText},
    {"text-align", required_argument, nullptr, kTextAlign},
    {"bold", no_argument, nullptr, kTextBold},
    {"text-gap", required_argument, nullptr, kTextGap},
    {"sheet", required_argument, nullptr, kSheet},
    {"sheet-grid", required_argument, nullptr, kSheetGrid},
    {"sheet-margin", required_argument, nullptr, kSheetMargin},
    {"sheet-gap", required_argument, nullptr, kSheetGap},
    {"gs1-input", required_argument, nullptr, kGs1Input},
    {"gs1-check-digits", no_argument, nullptr, kGs1CheckDigits},
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, kVersion},
    {nullptr, 0, nullptr, 0},
};

const char* optionName(int code) {
    for (const option* o = kLongOptions; o->name != nullptr; ++o) {
        if (o->val == code) return o->name;
    }
    return "?";
}

enum class Range { Positive, NotNegative };

// Reads the value of a numeric option into target; false with a message when
// it is no finite number or out of range.
bool readNumber(int code, const char* text, Range range, std::optional<float>& target, std::string& error) {
    std::optional<float> value = parseFiniteFloat(text);
    std::string name = std::string("--") + optionName(code);
    std::string shown = printableText(text);
    if (!value) {
        error = name + ": '" + shown + "' is not a finite number";
        return false;
    }
    if (range == Range::Positive && !(*value > 0)) {
        error = name + ": '" + shown + "' must be greater than 0";
        return false;
    }
    if (range == Range::NotNegative && *value < 0) {
        error = name + ": '" + shown + "' must not be negative";
        return false;
    }
    target = value;
    return true;
}

constexpr unsigned long kMostJobs = 1024;

// -j/--jobs: a whole number of workers from 1 up.
bool readJobs(const char* text, unsigned& jobs, std::string& error) {
    char* end = nullptr;
    errno = 0;
    unsigned long value = std::isdigit(static_cast<unsigned char>(*text)) ? std::strtoul(text, &end, 10) : 0;
    if (end == nullptr || *end != '\0' || errno != 0 || value < 1 || value > kMostJobs) {
        error = "--jobs: '" + printableText(text) + "' is no number of workers from 1 to " + std::to_string(kMostJobs);
        return false;
    }
    jobs = static_cast<unsigned>(value);
    return true;
}

std::optional<int> formatNamed(const std::string& name) { return outputFormatOf("x." + name); }

const char* formatName(int format) {
    switch (format) {
    case KVRA2_FORMAT_SVG: return "svg";
    case KVRA2_FORMAT_PBM: return "pbm";
    case KVRA2_FORMAT_ZPL: return "zpl";
    case KVRA2_FORMAT_PDF: return "pdf";
    case KVRA2_FORMAT_EPS: return "eps";
    case KVRA2_FORMAT_PS: return "ps";
    default: return "png";
    }
}

// --zpl: native, z64, hex or auto.
std::optional<int> zplFormNamed(const std::string& name) {
    if (name == "native") return KVRA2_ZPL_NATIVE;
    if (name == "z64") return KVRA2_ZPL_GRAPHIC_Z64;
    if (name == "hex") return KVRA2_ZPL_GRAPHIC_HEX;
    if (name == "auto") return KVRA2_ZPL_NATIVE_OR_Z64;
    return std::nullopt;
}

// --zpl-origin X,Y: whole dots from 0 to 32000.
bool readOrigin(const char* text, ToolOptions& options) {
    int x = -1;
    int y = -1;
    int end = 0;
    if (std::sscanf(text, "%5d,%5d%n", &x, &y, &end) != 2 || text[end] != '\0') return false;
    if (!std::isdigit(static_cast<unsigned char>(text[0])) || x < 0 || y < 0 || x > 32000 || y > 32000) return false;
    options.zplOriginX = x;
    options.zplOriginY = y;
    return true;
}

// --sheet-grid CxR: 1 to 100 labels across and down.
bool readGrid(const char* text, ToolOptions& options) {
    int columns = 0;
    int rows = 0;
    int end = 0;
    if (!std::isdigit(static_cast<unsigned char>(text[0])) ||
        std::sscanf(text, "%3dx%3d%n", &columns, &rows, &end) != 2 || text[end] != '\0') {
        return false;
    }
    if (columns < 1 || rows < 1 || columns > 100 || rows > 100) return false;
    options.sheetColumns = columns;
    options.sheetRows = rows;
    return true;
}

// The option as the user wrote it, for an unknown option or a missing value.
std::string spelledOption(char** argv, int index, int shortOption) {
    std::string word = argv[index];
    if (word.rfind("--", 0) != 0 && shortOption > 0 && shortOption < 128) {
        return printableText(std::string("-") + static_cast<char>(shortOption));
    }
    std::size_t equals = word.find('=');
    return printableText(equals == std::string::npos ? word : word.substr(0, equals));
}

bool readGs1Input(const char* text, int& form, std::string& error) {
    const std::string word = text;
    if (word == "brackets") {
        form = KVRA2_GS1_INPUT_BRACKETS;
    } else if (word == "scanned") {
        form = KVRA2_GS1_INPUT_SCANNED;
    } else if (word == "digital-link") {
        form = KVRA2_GS1_INPUT_DIGITAL_LINK;
    } else {
        error = "--gs1-input: '" + printableText(word) +
                "' is no form of GS1 data; give brackets, scanned or "
                "digital-link";
        return false;
    }
    return true;
}

// --name takes the place of -o: the format then comes from its extension.
bool takeNamePattern(ToolOptions& options, bool outputWritten, std::string& error) {
    if (!options.batchFile) {
        error = "--name names the files of --batch and needs --batch";
        return false;
    }
    if (outputWritten) {
        error = "--name and -o both name the batch's files; give one";
        return false;
    }
    if (!checkNamePattern(*options.namePattern, error)) return false;
    options.output = *options.namePattern;
    return true;
}

// checkWritten: --check or --no-check stood on the command line.
bool checkCombination(const ToolOptions& options, bool checkWritten, std::string& error) {
    if (checkWritten && !options.gs1) {
        error = options.check ? "--check validates GS1 data and needs --gs1"
                              : "--no-check turns the GS1 check into warnings and needs --gs1";
    } else if (options.gs1Input != KVRA2_GS1_INPUT_BRACKETS && !options.gs1) {
        error = "--gs1-input names the form of GS1 data and needs --gs1";
    } else if (options.gs1CheckDigits && !options.gs1) {
        error = "--gs1-check-digits completes GS1 check digits and needs --gs1";
    } else if (options.batchFile && options.data) {
        error = "--batch reads its data from a file; give no DATA argument";
    } else if (options.batchFile && options.pattern) {
        error = "--pattern prints one module string and does not take --batch";
    } else if (options.jobs != 0 && !options.batchFile) {
        error = "--jobs runs the lines of --batch in parallel and needs --batch";
    } else if (options.format && options.output != kStandardOutput &&
               outputFormatOf(options.output) != options.format) {
        error = "'" + printableText(options.output) + "' is no ." + formatName(*options.format) +
                " file name; --format " + formatName(*options.format) + " needs one, or -o -";
    } else if ((options.zplOriginX != 0 || options.zplOriginY != 0 || options.zplFragment) &&
               toolFormat(options) != KVRA2_FORMAT_ZPL) {
        error = "--zpl-origin and --zpl-fragment place ZPL labels and need ZPL output";
    } else if ((options.sheet != KVRA2_PAGE_SYMBOL || options.sheetColumns != 0 || options.sheetMargin ||
                options.sheetGap) &&
               toolFormat(options) != KVRA2_FORMAT_PDF) {
        error = "--sheet and its grid, margin and gap lay out PDF pages and need PDF output";
    } else if (options.zplStream && (!options.batchFile || toolFormat(options) != KVRA2_FORMAT_ZPL)) {
        error = "--zpl-stream writes the labels of --batch as one ZPL stream and needs --batch and ZPL output";
    } else if (options.batchFile && options.output == kStandardOutput && !options.zplStream) {
        error =
            "--batch writes numbered files and cannot write to standard output (--zpl-stream writes one ZPL "
            "stream)";
    } else if (options.quietZone && options.marginX) {
        error = "--quiet-zone (in modules) and --margin-x (in mm) set the same margin; give one";
    } else if (options.snap && options.exact) {
        error = "--snap rounds to whole dots and --exact keeps the millimetres; give one";
    } else if (options.font && options.font->size() > KVRA2_LONGEST_FONT_NAME) {
        error = "--font: the family name is " + std::to_string(options.font->size()) +
                " bytes long, the library takes at most " + std::to_string(KVRA2_LONGEST_FONT_NAME);
    } else if (!options.pattern && !toolFormat(options)) {
        error = "'" + printableText(options.output) +
                "': unknown output format (use .png, .svg, .pbm, .zpl, .pdf, .eps, .ps or -)";
    } else {
        return true;
    }
    return false;
}

}  // namespace

std::optional<int> toolFormat(const ToolOptions& options) {
    if (options.format) return options.format;
    return outputFormatOf(options.output);
}

ParseOutcome parseToolOptions(int argc, char** argv, ToolOptions& options, std::string& error) {
    opterr = 0;  // the messages are ours
    // 0, not 1: glibc's getopt then starts afresh instead of going on from
    // where an earlier scan stopped inside a previous argv's word.
    optind = 0;
    bool help = false;
    bool version = false;
    bool checkWritten = false;
    bool outputWritten = false;
    for (;;) {
        int index = optind > 0 ? optind : 1;  // the word the next option stands in
        int code = getopt_long(argc, argv, ":o:hVj:", kLongOptions, nullptr);
        if (code == -1) break;
        bool ok = true;
        switch (code) {
        case 'o':
            options.output = optarg;
            outputWritten = true;
            break;
        case 'h': help = true; break;
        case 'V': version = true; break;
        case 'j': ok = readJobs(optarg, options.jobs, error); break;
        case kVersion: version = true; break;
        case kDpi: {
            std::optional<float> dpi;
            ok = readNumber(code, optarg, Range::Positive, dpi, error);
            if (ok) options.dpi = *dpi;
            break;
        }
        case kGs1: options.gs1 = true; break;
        case kModuleWidth: ok = readNumber(code, optarg, Range::Positive, options.moduleWidth, error); break;
        case kBarHeight: ok = readNumber(code, optarg, Range::Positive, options.barHeight, error); break;
        case kMarginX: ok = readNumber(code, optarg, Range::NotNegative, options.marginX, error); break;
        case kMarginY: ok = readNumber(code, optarg, Range::NotNegative, options.marginY, error); break;
        case kNoText: options.noText = true; break;
        case kTextSize: ok = readNumber(code, optarg, Range::Positive, options.textSize, error); break;
        case kFont: options.font = optarg; break;
        case kSnap: options.snap = true; break;
        case kExact: options.exact = true; break;
        case kQuietZone: ok = readNumber(code, optarg, Range::NotNegative, options.quietZone, error); break;
        case kBarWidthReduction:
            options.barWidthReduction = parseDotLength(optarg);
            ok = options.barWidthReduction.has_value();
            if (!ok) error = "--bwr: '" + printableText(optarg) + "' is neither millimetres nor dots (0.05, 1dot)";
            break;
        case kPattern: options.pattern = true; break;
        case kRaw: options.raw = true; break;
        case kForeground:
        case kBackground: {
            bool ground = code == kBackground;
            std::optional<std::uint32_t>& colour = ground ? options.background : options.foreground;
            colour = parseColour(optarg, ground);
            ok = colour.has_value();
            if (!ok) {
                error = std::string(ground ? "--bg" : "--fg") + ": '" + printableText(optarg) +
                        "' is no colour; give RRGGBB in hex, such as 1f3a93" + (ground ? ", or transparent" : "");
            }
            break;
        }
        case kRotate: {
            std::optional<int> degrees = parseRotation(optarg);
            ok = degrees.has_value();
            if (ok) options.rotation = *degrees;
            if (!ok) error = "--rotate: '" + printableText(optarg) + "' is no quarter turn; give 0, 90, 180 or 270";
            break;
        }
        case kBatch: options.batchFile = optarg; break;
        case kName: options.namePattern = optarg; break;
        case kFormat:
            options.format = formatNamed(optarg);
            ok = options.format.has_value() && std::strchr(optarg, '.') == nullptr;
            if (!ok)
                error =
                    "--format: '" + printableText(optarg) + "' is no format; give png, svg, pbm, zpl, pdf, eps or ps";
            break;
        case kCodeSets:
            ok = std::strcmp(optarg, "shortest") == 0 || std::strcmp(optarg, "rules") == 0;
            options.shortest = std::strcmp(optarg, "rules") != 0;
            if (!ok) error = "--code-sets: '" + printableText(optarg) + "' is neither shortest nor rules";
            break;
        case kZpl: {
            std::optional<int> form = zplFormNamed(optarg);
            ok = form.has_value();
            if (ok) options.zplForm = *form;
            if (!ok) error = "--zpl: '" + printableText(optarg) + "' is no ZPL form; give native, z64, hex or auto";
            break;
        }
        case kZplOrigin:
            ok = readOrigin(optarg, options);
            if (!ok) error = "--zpl-origin: '" + printableText(optarg) + "' is no X,Y in dots from 0 to 32000";
            break;
        case kZplFragment: options.zplFragment = true; break;
        case kZplStream: options.zplStream = true; break;
        case kSvgPixels: options.svgPixels = true; break;
        case kSvgText: options.svgText = true; break;
        case kTextAlign:
            ok = std::strcmp(optarg, "centre") == 0 || std::strcmp(optarg, "center") == 0 ||
                 std::strcmp(optarg, "left") == 0 || std::strcmp(optarg, "right") == 0;
            options.textAlign = optarg[0] == 'l'   ? KVRA2_TEXT_LEFT
                                : optarg[0] == 'r' ? KVRA2_TEXT_RIGHT
                                                   : KVRA2_TEXT_CENTRE;
            if (!ok) error = "--text-align: '" + printableText(optarg) + "' is none of centre, left and right";
            break;
        case kTextBold: options.textBold = true; break;
        case kTextGap: ok = readNumber(code, optarg, Range::NotNegative, options.textGap, error); break;
        case kSheet:
            ok = strcasecmp(optarg, "a4") == 0 || strcasecmp(optarg, "letter") == 0;
            options.sheet = strcasecmp(optarg, "a4") == 0 ? KVRA2_PAGE_A4 : KVRA2_PAGE_LETTER;
            if (!ok) error = "--sheet: '" + printableText(optarg) + "' is no paper; give a4 or letter";
            break;
        case kSheetGrid:
            ok = readGrid(optarg, options);
            if (!ok) error = "--sheet-grid: '" + printableText(optarg) + "' is no COLUMNSxROWS of 1 to 100 each";
            break;
        case kSheetMargin: ok = readNumber(code, optarg, Range::NotNegative, options.sheetMargin, error); break;
        case kSheetGap: ok = readNumber(code, optarg, Range::NotNegative, options.sheetGap, error); break;
        case kCheck:
            options.check = true;
            checkWritten = true;
            break;
        case kNoCheck:
            options.check = false;
            checkWritten = true;
            break;
        case kGs1Input: ok = readGs1Input(optarg, options.gs1Input, error); break;
        case kGs1CheckDigits: options.gs1CheckDigits = true; break;
        case ':':
            error = "option '" + spelledOption(argv, index, optopt) + "' needs a value";
            ok = false;
            break;
        default:
            error = "unknown option '" + spelledOption(argv, index, optopt) + "'";
            ok = false;
            break;
        }
        if (!ok) return ParseOutcome::UsageError;
    }
    if (help) return ParseOutcome::Help;
    if (version) return ParseOutcome::Version;
    if (optind < argc) {
        // '-' reads standard input; after -- it is the text "-", as any
        // DATA beginning with '-' is.
        options.dataFromStandardInput = std::strcmp(argv[optind], "-") == 0 && std::strcmp(argv[optind - 1], "--") != 0;
        options.data = argv[optind++];
    }
    if (optind < argc) {
        error = "one DATA argument only; '" + printableText(argv[optind]) + "' is one too many";
        return ParseOutcome::UsageError;
    }
    if (options.namePattern && !takeNamePattern(options, outputWritten, error)) return ParseOutcome::UsageError;
    return checkCombination(options, checkWritten, error) ? ParseOutcome::Run : ParseOutcome::UsageError;
}

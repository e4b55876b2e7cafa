#include "cli/verify_options.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

bool parseDpi(const char* text, double& dpi) {
    char* end = nullptr;
    errno = 0;
    const double value = std::strtod(text, &end);
    if (end == text || *end != '\0' || errno != 0 || !(value >= 1 && value <= 100000)) return false;
    dpi = value;
    return true;
}

// A letter A to F or a number 0 to 4; the letters as their lowest symbol
// grade (C is 1.5), as GS1 writes its requirements.
bool parseGrade(const char* text, double& grade) {
    if (text[0] != '\0' && text[1] == '\0') {
        static const char kLetters[] = "fdcba";
        const char* letter = std::strchr(kLetters, *text | 0x20);
        if (letter != nullptr && *letter != '\0') {
            const double lowest[] = {0, 0.5, 1.5, 2.5, 3.5};
            grade = lowest[letter - kLetters];
            return true;
        }
    }
    char* end = nullptr;
    const double value = std::strtod(text, &end);
    if (end == text || *end != '\0' || !(value >= 0 && value <= 4)) return false;
    grade = value;
    return true;
}

}  // namespace

ParseOutcome parseVerifyOptions(int argc, char** argv, VerifyToolOptions& options, std::string& error) {
    bool haveImage = false;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        const bool takesValue =
            argument == "--dpi" || argument == "--expect" || argument == "--report" || argument == "--min-grade";
        if (!optionsEnded && takesValue) {
            if (i + 1 >= argc) {
                error = argument + " needs a value";
                return ParseOutcome::UsageError;
            }
            const char* value = argv[++i];
            if (argument == "--dpi" && !parseDpi(value, options.dpi)) {
                error = std::string("--dpi wants a resolution from 1 to 100000, not '") + value + "'";
                return ParseOutcome::UsageError;
            }
            if (argument == "--min-grade" && !parseGrade(value, options.minimumGrade)) {
                error = std::string("--min-grade wants a grade A to F or 0 to 4, not '") + value + "'";
                return ParseOutcome::UsageError;
            }
            if (argument == "--expect") options.expected = value;
            if (argument == "--report") {
                if (*value == '\0') {
                    error = "--report needs a file name";
                    return ParseOutcome::UsageError;
                }
                options.reportPicture = value;
            }
        } else if (!optionsEnded && argument == "--json") {
            options.json = true;
        } else if (!optionsEnded && (argument == "-h" || argument == "--help")) {
            return ParseOutcome::Help;
        } else if (!optionsEnded && argument == "--") {
            optionsEnded = true;
        } else if (!optionsEnded && argument.size() > 1 && argument[0] == '-') {
            error = "unknown option " + argument;
            return ParseOutcome::UsageError;
        } else if (haveImage) {
            error = "one IMAGE only, '" + argument + "' is a second";
            return ParseOutcome::UsageError;
        } else {
            options.image = argument;
            haveImage = true;
        }
    }
    if (!haveImage) {
        error = "no IMAGE given";
        return ParseOutcome::UsageError;
    }
    return ParseOutcome::Run;
}

void printVerifyHelp(std::FILE* out) {
    std::fputs(
        "Usage: kvra2 verify IMAGE [OPTIONS]\n"
        "Grade a printed Code 128 or GS1-128 symbol from a scan or a photograph, as\n"
        "ISO/IEC 15416 grades it: ten scan lines, each parameter A to F, the symbol's\n"
        "grade their mean (such as 3.2/10/660), with the likely causes of a low grade.\n"
        "IMAGE is PNG, PBM, PGM, PPM, JPEG or TIFF; of colour, the red channel.\n"
        "\n"
        "      --dpi N           the image's resolution, when the file does not carry\n"
        "                        it: sizes in mm against GS1's rules, the aperture in mm\n"
        "      --expect DATA     the data the label is meant to carry (GS1: bracketed,\n"
        "                        '(01)09501101530003')\n"
        "      --json            the report as JSON\n"
        "      --report FILE     a PNG picture: the scan lines coloured by grade and the\n"
        "                        worst line's scan reflectance profile\n"
        "      --min-grade G     the grade to meet, A to F or 0 to 4 (default C, 1.5)\n"
        "  -h, --help            show this help and exit\n"
        "\n"
        "Exit status: 0 the grade meets --min-grade (and the expected data is there),\n"
        "1 it does not, 2 usage error or no symbol found, 3 an image that cannot be\n"
        "read (not a regular file, over 256 MB, damaged, truncated or too large).\n",
        out);
}

#include "cli/usage.h"

#ifndef KVRA2_VERSION
#define KVRA2_VERSION "unknown"
#endif

void printHelp(std::FILE* out) {
    std::fputs(
        "Usage: kvra2 [OPTIONS] [DATA]\n"
        "Render a Code 128 or GS1-128 symbol to a file.\n"
        "\n"
        "DATA is plain text with tilde escapes (~013 carriage return, ~999 FNC1,\n"
        "~126 tilde), or GS1 bracketed notation with --gs1, such as\n"
        "'(01)09501101530003(10)AB1'.\n"
        "Without DATA the library's default data is used; put -- before DATA that\n"
        "begins with '-'.\n"
        "\n"
        "Output:\n"
        "  -o, --output FILE     write FILE; .png, .svg, .pbm or .zpl by its extension\n"
        "                        (.zpl: a ZPL II label for printers at 203, 300, 600 dpi),\n"
        "                        '-' writes PNG to standard output (default code128.png)\n"
        "      --dpi N           resolution in dots per inch (default 300)\n"
        "      --pattern         print the module string ('1' bar, '0' space) and exit\n"
        "      --batch FILE      one data text per line of FILE ('-': standard input),\n"
        "                        each written to a numbered file: label.png gives\n"
        "                        label-0001.png, label-0002.png, ... by line number\n"
        "\n"
        "Symbol (defaults are the library's):\n"
        "      --gs1             DATA is GS1 element strings in bracketed notation\n"
        "      --check           with --gs1: refuse data that breaks GS1's rules (the\n"
        "                        default): unknown AI, character set, length, check\n"
        "                        digit, date, code list, mandatory or excluded AIs, ...\n"
        "      --no-check        with --gs1: write the symbol anyway, findings as warnings\n"
        "      --module-width MM width of the narrowest bar (default 0.5)\n"
        "      --snap            whole dots at --dpi for SVG too (PNG and PBM always are)\n"
        "      --exact           millimetres as given, edges blended below 300 dpi,\n"
        "                        instead of module, margins, bars and text in whole dots\n"
        "      --bwr MM          bar width reduction: every bar that much narrower, every\n"
        "                        space wider, for printers that spread ink; also in\n"
        "                        dots (--bwr 1dot); negative widens the bars\n"
        "      --bar-height MM   height of the bars (default 25)\n"
        "      --quiet-zone N    margin left and right of the bars in modules (default:\n"
        "                        10 modules, at least 5 mm)\n"
        "      --margin-x MM     that margin in millimetres instead\n"
        "      --margin-y MM     margin above and below (default 5)\n"
        "      --no-text         no human-readable line under the bars\n"
        "      --text-size PT    size of that line in points (default 12)\n"
        "      --font FAMILY     its font family (default Helvetica, else sans-serif)\n"
        "\n"
        "  -h, --help            show this help and exit\n"
        "      --version         show the version and exit\n"
        "\n"
        "Exit status: 0 success, 1 data that yields no symbol or a file that cannot be\n"
        "written (in a batch: any line failed), 2 usage error.\n",
        out);
}

void printVersion(std::FILE* out) { std::fputs("kvra2 " KVRA2_VERSION "\n", out); }

// kvra2: Code 128 / GS1-128 symbols from the command line.
#include "kvra2.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

void printUsage(std::FILE* out) {
    std::fputs("usage: kvra2 --pattern [DATA]\n"
               "Prints the Code 128 module string of DATA (default: the library's default data).\n",
               out);
}

}  // namespace

int main(int argc, char** argv) {
    bool pattern = false;
    const char* data = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--pattern") == 0) {
            pattern = true;
        } else if (std::strcmp(argv[i], "-h") == 0 || std::strcmp(argv[i], "--help") == 0) {
            printUsage(stdout);
            return 0;
        } else if (argv[i][0] == '-' && argv[i][1] != '\0') {
            std::fprintf(stderr, "kvra2: unknown option '%s'\n", argv[i]);
            printUsage(stderr);
            return 2;
        } else if (data == nullptr) {
            data = argv[i];
        } else {
            std::fprintf(stderr, "kvra2: more than one DATA argument\n");
            return 2;
        }
    }
    if (!pattern) {
        printUsage(stderr);
        return 2;
    }
    std::string text = data != nullptr ? data : KVRA2getDataToEncode();
    char* modules = KVRA2bitpattern_code128(text.data());
    if (modules == nullptr) {
        std::fprintf(stderr, "kvra2: '%s' yields no Code 128 pattern (empty, or more than 100 bytes after escapes)\n",
                     text.c_str());
        return 1;
    }
    std::puts(modules);
    std::free(modules);
    return 0;
}

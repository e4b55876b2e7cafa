// The default symbol ("Code 128", 123 modules, 0.5 mm modules, 25 mm bars,
// 5 mm margins, 12 pt text line) in pixels, as the tests of the sizing and
// of the rendered bitmaps both expect it.
#ifndef KVRA2_TEST_DEFAULT_SYMBOL_SIZES_H
#define KVRA2_TEST_DEFAULT_SYMBOL_SIZES_H

struct DefaultSymbolSize {
    const char* name;
    float dpi;
    bool textLine;
    int width;
    int height;
};

inline const DefaultSymbolSize kDefaultSymbolSizes[] = {
    {"Text96", 96, true, 270, 148},
    {"Text300", 300, true, 844, 463},
    {"Text600", 600, true, 1688, 926},
    {"NoText300", 300, false, 844, 413},
};

#endif

// What a symbol is made of: the data text and how it is to be drawn, as a
// value, so that a caller owns its request and nothing is shared.
#ifndef KVRA2_SYMBOL_REQUEST_H
#define KVRA2_SYMBOL_REQUEST_H

#include "core/text_charset.h"

#include <cstddef>
#include <string_view>

namespace kvra2 {

// The longest texts a request holds, without their terminators.
inline constexpr std::size_t kLongestDataText = 99;
inline constexpr std::size_t kLongestFontName = 31;

struct SymbolGeometry {
    float moduleWidth;  // mm
    float barHeight;    // mm
    float marginX;      // mm, left and right
    float marginY;      // mm, top and bottom
    // mm taken off the right of every bar, so that spaces widen by as much;
    // print gain then brings the bars back to their width. Negative widens
    // the bars. 0 (the exports) draws bars of whole modules.
    float barWidthReduction = 0;
};

struct TextLineRequest {
    bool shown;
    float size;  // points
    char font[kLongestFontName + 1];
    TextCharset charset = TextCharset::ThreadCodePage;  // of the data text the line shows
    bool bold = false;                                  // the family's bold face (the exports: regular)
    // The library's own face (font names its family) rather than an
    // installed family looked up by name.
    bool builtInFace = false;
};

struct SymbolRequest {
    char data[kLongestDataText + 1];  // plain notation, or GS1 bracketed notation
    bool gs1;
    SymbolGeometry geometry;
    TextLineRequest textLine;
    bool escapes = true;  // plain notation: tilde escapes are read, else every byte is data
    // The code sets by a shortest path rather than by the look-ahead rules
    // the exports keep.
    bool shortest = false;
};

inline constexpr SymbolRequest kDefaultSymbolRequest = {
    "Code 128",
    false,
    {0.5f, 25.0f, 5.0f, 5.0f},
    {true, 12.0f, "Helvetica", TextCharset::ThreadCodePage},
};

// Stores text as the request's data or font name; false, leaving the
// request as it was, when it is too long or holds a NUL byte.
bool setRequestData(SymbolRequest& request, std::string_view text);
bool setRequestFont(SymbolRequest& request, std::string_view name);

}  // namespace kvra2

#endif

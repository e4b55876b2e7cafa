// Which rows of a symbol's bitmap are alike by the way it is drawn: the
// bars are one rectangle's height, so every row they cover whole is the
// same, and so is every row of ground above and below them. Readers of
// the bitmap take such a row once rather than comparing each to the last.
#ifndef KVRA2_ALIKE_ROWS_H
#define KVRA2_ALIKE_ROWS_H

#include "render/symbol_bitmap.h"

namespace kvra2 {

// Rows [first, end), each the same pixels as row first.
struct RowSpan {
    int first = 0;
    int end = 0;
};

// The ground above the bars, the rows the bars cover whole, the ground
// below them, one of them parted by the text line. Rows outside every span
// may differ from their neighbours (the bars' blended edge rows, the text
// line).
struct AlikeRows {
    static constexpr int kMostSpans = 4;
    RowSpan spans[kMostSpans];
    int count = 0;

    // Whether row y is known to hold the pixels of row y - 1.
    bool sameAsRowAbove(int y) const {
        for (int i = 0; i < count; ++i) {
            if (y > spans[i].first && y < spans[i].end) return true;
        }
        return false;
    }
    // Rows turned upside down, as a half turn of a bitmap height rows tall
    // leaves them.
    AlikeRows upsideDown(int height) const;
};

// The alike rows of renderSymbolBitmap(symbol, dpi, options) on a bitmap
// height rows tall. The rows of the text line's ink (textInk, measured
// by the platform) are in no span; without a measure, neither are the
// rows from an em above the line's top to two ems below it.
AlikeRows alikeRowsOf(const SymbolDescription& symbol, float dpi, const RasterOptions& options, int height,
                      const RowSpan* textInk = nullptr);

}  // namespace kvra2

#endif

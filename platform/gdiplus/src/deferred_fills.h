// The fills a graphics context has described on its bitmap and not yet
// written into the pixels, and the functions that add to them and settle
// them (see bitmap_object.h for when pixels are settled).
#ifndef KVRA2_PLATFORM_DEFERRED_FILLS_H
#define KVRA2_PLATFORM_DEFERRED_FILLS_H

#include "rect_fill.h"

namespace standin {

struct BitmapObject;

// The band edges a settle worked out, kept in the fills' edges scratch for
// the next settle or read of the same fills.
struct BandEdges {
    int forFills = -1;  // the fill count they were worked out for; -1: none
    int count = 0;
};

// Room for the bars of the longest symbol.
struct DeferredFills {
    static constexpr int kCapacity = 1280;
    BitmapObject* describing = nullptr;  // the bitmap they are held for
    int count = 0;
    RectFill fills[kCapacity];
    RowRange rows[kCapacity];                      // the rows each fill touches
    FillColumns columns[kCapacity];                // and the columns it paints on each (see columnsDone)
    INT edges[kCapacity * kMaxRowBoundaries + 2];  // scratch for settling
    BandEdges bands;
    // Fills whose columns are worked out: all of them at once when they are
    // first needed, where one fill's arithmetic overlaps the next one's.
    int columnsDone = 0;

    // No fills; the band edges go with them.
    void clear() {
        count = 0;
        columnsDone = 0;
        bands = BandEdges();
    }
};

// The fills of a released context whose bitmap was not settled, kept by
// the bitmap in one block of their size.
struct KeptFills;
void releaseKeptFills(KeptFills* kept);

// Writes the described content into the pixels (nothing when they hold it).
void settlePixels(BitmapObject& bitmap);

// Writes rows [first, end) from the description and leaves the others
// described: text drawn on a label settles only the rows under it.
void settleRows(BitmapObject& bitmap, INT first, INT end);

// Copies an area of the bitmap into a caller's rows (stride bytes apart),
// working out rows still described without writing them into the bitmap.
void copyPixelsOut(BitmapObject& bitmap, const Gdiplus::Rect& area, unsigned char* out, INT stride);

// Fills a rectangle for a context: added to the description while there is
// one, painted onto the pixels otherwise.
void drawFill(BitmapObject& bitmap, DeferredFills& contextFills, const RectFill& fill);

// Hands the context's fills to the bitmap, if it is still there and not
// settled, and forgets them.
void releaseFills(DeferredFills& contextFills);

}  // namespace standin

#endif

// Settling a described bitmap band by band: rows between two consecutive
// edges of the fills are alike, so the first row of each band is painted
// and the others are copies of it.
#include <algorithm>
#include <cstring>
#include <numeric>

#include "deferred_fills.h"

#include "bitmap_object.h"

namespace standin {
namespace {

// Small enough for the block copied from to stay in the first-level cache.
constexpr std::size_t kCopyBlockBytes = 16384;

void paintRows(BitmapObject& bitmap, const RectFill& fill) {
    RowRange rows = rowsTouched(fill, bitmap.height);
    const FillColumns columns = columnsOf(fill, bitmap.width);
    for (INT y = rows.first; y < rows.end; ++y) paintRow(bitmap.storedRow(y), y, fill, columns);
}

void settleBand(BitmapObject& bitmap, const DeferredFills* fills, INT first, INT end) {
    const std::size_t rowPixels = static_cast<std::size_t>(bitmap.width);
    std::uint32_t* firstRow = bitmap.storedRow(first);
    bool painted = false;
    for (int i = 0; fills != nullptr && i < fills->count; ++i) {
        const RectFill& fill = fills->fills[i];
        const RowRange& rows = fills->rows[i];
        if (rows.first > first || rows.end < end) continue;  // misses the band
        if (!painted) storePixels(firstRow, rowPixels, bitmap.background);
        painted = true;
        paintRow(firstRow, first, fill, fills->columns[i]);
    }
    if (!painted) {
        // Rows follow each other in memory: the whole band is one run.
        storePixels(firstRow, rowPixels * static_cast<std::size_t>(end - first), bitmap.background);
        return;
    }
    // Copying from a row as far back as makes source and destination
    // equally aligned to a cache line lets the copy run at full speed, and
    // blocks of several kilobytes copy faster than single rows (measured:
    // the C library copies them with string instructions). The band's first
    // rows, up to kCopyBlockBytes, are copied row by row, the rest of the
    // band block by block from them.
    const std::size_t rowBytes = rowPixels * sizeof *firstRow;
    const INT stride = static_cast<INT>(64 / std::gcd(rowBytes, std::size_t{64}));
    INT blockRows = stride;
    while (static_cast<std::size_t>(blockRows + stride) * rowBytes <= kCopyBlockBytes) blockRows += stride;
    INT y = first + 1;
    for (; y < end && y < first + blockRows; ++y) {
        const std::uint32_t* source = y - first >= stride ? bitmap.storedRow(y - stride) : firstRow;
        std::memcpy(bitmap.storedRow(y), source, rowBytes);
    }
    for (; y < end; y += blockRows) {
        const INT rows = std::min(blockRows, end - y);
        std::memcpy(bitmap.storedRow(y), firstRow, rowBytes * static_cast<std::size_t>(rows));
    }
}

}  // namespace

void settlePixels(BitmapObject& bitmap) {
    if (bitmap.settled) return;
    DeferredFills* fills = bitmap.deferred;
    INT fallbackEdges[2];
    INT* edges = fills != nullptr ? fills->edges : fallbackEdges;
    int count = 0;
    edges[count++] = 0;
    edges[count++] = bitmap.height;
    // Bars mostly share their top and bottom: a fill whose boundaries are
    // the previous fill's adds none.
    int previous = count;
    for (int i = 0; fills != nullptr && i < fills->count; ++i) {
        int added = rowBoundaries(fills->fills[i], bitmap.height, edges + count);
        if (added == count - previous && std::equal(edges + previous, edges + count, edges + count)) continue;
        previous = count;
        count += added;
    }
    std::sort(edges, edges + count);
    count = static_cast<int>(std::unique(edges, edges + count) - edges);
    for (int i = 0; i + 1 < count; ++i) settleBand(bitmap, fills, edges[i], edges[i + 1]);
    bitmap.settled = true;
    if (fills != nullptr) fills->count = 0;
}

void drawFill(BitmapObject& bitmap, DeferredFills& contextFills, const RectFill& fill) {
    if (bitmap.deferred != &contextFills) {
        // Fills another context described are settled before this one's.
        if (bitmap.deferred != nullptr) {
            if (bitmap.deferred->count > 0) settlePixels(bitmap);
            bitmap.deferred->count = 0;
            bitmap.deferred->describing = nullptr;
        }
        bitmap.deferred = &contextFills;
        contextFills.describing = &bitmap;
        contextFills.count = 0;
    }
    if (replacesAll(fill, bitmap.width, bitmap.height)) {
        bitmap.settled = false;
        bitmap.background = fill.color;
        contextFills.count = 0;
        return;
    }
    RowRange rows = rowsTouched(fill, bitmap.height);
    if (rows.end <= rows.first) return;
    if (!bitmap.settled && contextFills.count == DeferredFills::kCapacity) settlePixels(bitmap);
    if (!bitmap.settled) {
        contextFills.fills[contextFills.count] = fill;
        contextFills.columns[contextFills.count] = columnsOf(fill, bitmap.width);
        contextFills.rows[contextFills.count++] = rows;
        return;
    }
    paintRows(bitmap, fill);
}

void releaseFills(DeferredFills& contextFills) {
    BitmapObject* bitmap = contextFills.describing;
    if (bitmap == nullptr) return;
    settlePixels(*bitmap);
    bitmap->deferred = nullptr;
    contextFills.describing = nullptr;
    contextFills.count = 0;
}

}  // namespace standin

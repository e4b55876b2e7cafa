// Settling a described bitmap band by band: rows between two consecutive
// edges of the fills are alike, so the first row of each band is painted
// and the others are copies of it. Rows may also be settled a range at a
// time, and read out into a caller's memory without being settled at all.
#include <algorithm>
#include <cstring>
#include <new>
#include <numeric>
#include <type_traits>

#include "deferred_fills.h"

#include "bitmap_object.h"

namespace standin {

// One block: this header, then the arrays it points to.
struct KeptFills {
    int count = 0;
    RectFill* fills = nullptr;
    FillColumns* columns = nullptr;
    RowRange* rows = nullptr;
    INT* edges = nullptr;  // scratch for settling, count * kMaxRowBoundaries + 2
    BandEdges bands;
};

void releaseKeptFills(KeptFills* kept) {
    if (kept != nullptr) releaseRecycled(kept);
}

namespace {

// Small enough for the block copied from to stay in the first-level cache.
constexpr std::size_t kCopyBlockBytes = 16384;

// The description's fills, wherever they are held.
struct FillList {
    const RectFill* fills = nullptr;
    const RowRange* rows = nullptr;
    const FillColumns* columns = nullptr;
    int count = 0;
    INT* edges = nullptr;
    BandEdges* bands = nullptr;
};

void completeColumns(DeferredFills& fills, INT width) {
    for (; fills.columnsDone < fills.count; ++fills.columnsDone) {
        fills.columns[fills.columnsDone] = columnsOf(fills.fills[fills.columnsDone], width);
    }
}

FillList fillsOf(const BitmapObject& bitmap) {
    if (bitmap.deferred != nullptr) {
        DeferredFills& held = *bitmap.deferred;
        completeColumns(held, bitmap.width);
        return {held.fills, held.rows, held.columns, held.count, held.edges, &held.bands};
    }
    if (bitmap.kept != nullptr) {
        KeptFills& held = *bitmap.kept;
        return {held.fills, held.rows, held.columns, held.count, held.edges, &held.bands};
    }
    return {};
}

// At most kMaxRowBoundaries values: a loop the compiler unrolls, not a call.
bool sameBoundaries(const INT* a, const INT* b, int count) {
    for (int i = 0; i < count; ++i) {
        if (a[i] != b[i]) return false;
    }
    return true;
}

bool sameRows(const RectFill& a, const RectFill& b) {
    return a.top == b.top && a.bottom == b.bottom && a.antiAliased == b.antiAliased;
}

// Calls band(first, end) for each run of alike rows within [from, to).
template <typename Band>
void forEachBand(const BitmapObject& bitmap, const FillList& list, INT from, INT to, Band band) {
    INT fallbackEdges[2];
    INT* edges = list.edges != nullptr ? list.edges : fallbackEdges;
    int count = 0;
    if (list.bands != nullptr && list.bands->forFills == list.count) {
        count = list.bands->count;  // worked out by the last settle or read
    } else {
        edges[count++] = 0;
        edges[count++] = bitmap.height;
        // Bars mostly share their top and bottom: a fill whose boundaries
        // are the previous fill's adds none, and one with the previous
        // fill's very edges is not even asked.
        int previous = count;
        for (int i = 0; i < list.count; ++i) {
            if (i > 0 && sameRows(list.fills[i], list.fills[i - 1])) continue;
            int added = rowBoundaries(list.fills[i], bitmap.height, edges + count);
            if (added == count - previous && sameBoundaries(edges + previous, edges + count, added)) continue;
            previous = count;
            count += added;
        }
        std::sort(edges, edges + count);
        count = static_cast<int>(std::unique(edges, edges + count) - edges);
        if (list.bands != nullptr) *list.bands = BandEdges{list.count, count};
    }
    for (int i = 0; i + 1 < count; ++i) {
        const INT first = std::max(edges[i], from);
        const INT end = std::min(edges[i + 1], to);
        if (first < end) band(first, end);
    }
}

bool bandHasFills(const FillList& list, INT first, INT end) {
    for (int i = 0; i < list.count; ++i) {
        if (coversBand(list.rows[i], first, end)) return true;
    }
    return false;
}

// One row of the band [first, end) as the description has it.
void paintDescribedRow(const BitmapObject& bitmap, const FillList& list, INT first, INT end, std::uint32_t* row) {
    storePixels(row, static_cast<std::size_t>(bitmap.width), bitmap.background);
    paintBandRow(row, first, end, list.fills, list.rows, list.columns, list.count);
}

void paintRows(BitmapObject& bitmap, const RectFill& fill) {
    RowRange rows = rowsTouched(fill, bitmap.height);
    const FillColumns columns = columnsOf(fill, bitmap.width);
    for (INT y = rows.first; y < rows.end; ++y) paintRow(bitmap.storedRow(y), y, fill, columns);
}

// How a band's rows are copied from its first: copying from a row as far
// back as makes source and destination equally aligned to a cache line
// lets the copy run at full speed, and blocks of several kilobytes copy
// faster than single rows (measured: the C library copies them with string
// instructions). The band's first rows, up to kCopyBlockBytes, are copied
// row by row, the rest of the band block by block from them.
struct BandCopy {
    std::size_t rowBytes;
    INT stride;     // rows back to copy a row from
    INT blockRows;  // rows copied at once
};

BandCopy bandCopyFor(const BitmapObject& bitmap) {
    const std::size_t rowBytes = static_cast<std::size_t>(bitmap.width) * sizeof(std::uint32_t);
    const INT stride = static_cast<INT>(64 / std::gcd(rowBytes, std::size_t{64}));
    INT blockRows = stride;
    while (static_cast<std::size_t>(blockRows + stride) * rowBytes <= kCopyBlockBytes) blockRows += stride;
    return {rowBytes, stride, blockRows};
}

void settleBand(BitmapObject& bitmap, const FillList& list, const BandCopy& copy, INT first, INT end) {
    std::uint32_t* firstRow = bitmap.storedRow(first);
    if (!bandHasFills(list, first, end)) {
        // Rows follow each other in memory: the whole band is one run.
        storePixels(firstRow, static_cast<std::size_t>(bitmap.width) * static_cast<std::size_t>(end - first),
                    bitmap.background);
        return;
    }
    paintDescribedRow(bitmap, list, first, end, firstRow);
    INT y = first + 1;
    for (; y < end && y < first + copy.blockRows; ++y) {
        const std::uint32_t* source = y - first >= copy.stride ? bitmap.storedRow(y - copy.stride) : firstRow;
        std::memcpy(bitmap.storedRow(y), source, copy.rowBytes);
    }
    for (; y < end; y += copy.blockRows) {
        const INT rows = std::min(copy.blockRows, end - y);
        std::memcpy(bitmap.storedRow(y), firstRow, copy.rowBytes * static_cast<std::size_t>(rows));
    }
}

// Settles the rows of [from, to) that lie outside held, in one pass over
// the bands.
void settleOutside(BitmapObject& bitmap, const FillList& list, INT from, INT to, RowRange held) {
    const BandCopy copy = bandCopyFor(bitmap);
    forEachBand(bitmap, list, from, to, [&](INT first, INT end) {
        if (end <= held.first || first >= held.end) {
            settleBand(bitmap, list, copy, first, end);
            return;
        }
        if (first < held.first) settleBand(bitmap, list, copy, first, held.first);
        if (end > held.end) settleBand(bitmap, list, copy, held.end, end);
    });
}

// A copy of the context's fills in a block of their size; null when there
// is no memory for it.
KeptFills* keepFills(const DeferredFills& fills) {
    const auto count = static_cast<std::size_t>(fills.count);
    const std::size_t edges = count * kMaxRowBoundaries + 2;
    // Largest alignment first: every array starts aligned as its type needs.
    const std::size_t bytes =
        sizeof(KeptFills) + count * (sizeof(RectFill) + sizeof(FillColumns) + sizeof(RowRange)) + edges * sizeof(INT);
    void* block = allocateRecycled(bytes);
    if (block == nullptr) return nullptr;
    auto* kept = new (block) KeptFills;
    unsigned char* next = static_cast<unsigned char*>(block) + sizeof(KeptFills);
    auto place = [&next](auto* source, std::size_t n, auto*& target) {
        target = reinterpret_cast<std::remove_reference_t<decltype(target)>>(next);
        std::memcpy(next, source, n * sizeof *source);
        next += n * sizeof *source;
    };
    place(fills.fills, count, kept->fills);
    place(fills.columns, count, kept->columns);
    place(fills.rows, count, kept->rows);
    kept->edges = reinterpret_cast<INT*>(next);
    kept->count = fills.count;
    // Band edges already worked out go with the fills.
    if (fills.bands.forFills == fills.count) {
        std::memcpy(kept->edges, fills.edges, static_cast<std::size_t>(fills.bands.count) * sizeof(INT));
        kept->bands = fills.bands;
    }
    return kept;
}

bool holdsRowsOnTheirOwn(const BitmapObject& bitmap) {
    return !bitmap.settled && bitmap.settledRows.end > bitmap.settledRows.first;
}

}  // namespace

void settlePixels(BitmapObject& bitmap) {
    if (bitmap.settled) return;
    settleOutside(bitmap, fillsOf(bitmap), 0, bitmap.height, bitmap.settledRows);
    bitmap.settled = true;
    bitmap.settledRows = RowRange{0, 0};
    if (bitmap.deferred != nullptr) bitmap.deferred->clear();
    releaseKeptFills(bitmap.kept);
    bitmap.kept = nullptr;
}

void settleRows(BitmapObject& bitmap, INT first, INT end) {
    first = std::max(first, INT{0});
    end = std::min(end, bitmap.height);
    if (bitmap.settled || first >= end) return;
    RowRange& held = bitmap.settledRows;
    if (held.end <= held.first) {
        settleOutside(bitmap, fillsOf(bitmap), first, end, held);
        held = RowRange{first, end};
        return;
    }
    // The rows held stay one range: a gap between it and the new rows is
    // settled with them.
    const RowRange hull{std::min(first, held.first), std::max(end, held.end)};
    settleOutside(bitmap, fillsOf(bitmap), hull.first, hull.end, held);
    held = hull;
}

void copyPixelsOut(BitmapObject& bitmap, const Gdiplus::Rect& area, unsigned char* out, INT stride) {
    // Described rows are worked out whole: a narrower area is read from
    // settled pixels.
    if (area.X != 0 || area.Width != bitmap.width) settlePixels(bitmap);
    const std::size_t bytes = static_cast<std::size_t>(area.Width) * sizeof(std::uint32_t);
    auto destination = [&](INT y) {
        return reinterpret_cast<std::uint32_t*>(out + static_cast<std::ptrdiff_t>(y - area.Y) * stride);
    };
    const FillList list = fillsOf(bitmap);
    const INT end = area.Y + area.Height;
    for (INT y = area.Y; y < end;) {
        if (bitmap.holdsRow(y)) {
            std::memcpy(destination(y), bitmap.storedRow(y) + area.X, bytes);
            ++y;
            continue;
        }
        const INT describedEnd = y < bitmap.settledRows.first ? std::min(end, bitmap.settledRows.first) : end;
        forEachBand(bitmap, list, y, describedEnd, [&](INT first, INT bandEnd) {
            std::uint32_t* row = destination(first);
            paintDescribedRow(bitmap, list, first, bandEnd, row);
            for (INT other = first + 1; other < bandEnd; ++other) std::memcpy(destination(other), row, bytes);
        });
        y = describedEnd;
    }
}

void drawFill(BitmapObject& bitmap, DeferredFills& contextFills, const RectFill& fill) {
    const bool replacing = replacesAll(fill, bitmap.width, bitmap.height);
    // A fill added to the description would miss rows settled on their own.
    if (!replacing && holdsRowsOnTheirOwn(bitmap)) settlePixels(bitmap);
    if (bitmap.deferred != &contextFills) {
        // Fills another context described are settled before this one's.
        if (bitmap.deferred != nullptr) {
            if (bitmap.deferred->count > 0) settlePixels(bitmap);
            bitmap.deferred->clear();
            bitmap.deferred->describing = nullptr;
        }
        if (bitmap.kept != nullptr) settlePixels(bitmap);
        bitmap.deferred = &contextFills;
        contextFills.describing = &bitmap;
        contextFills.clear();
    }
    if (replacing) {
        bitmap.settled = false;
        bitmap.settledRows = RowRange{0, 0};
        bitmap.background = fill.color;
        contextFills.clear();
        return;
    }
    // Bars share their rows: the last fill's are taken over.
    const int last = contextFills.count - 1;
    const RowRange rows = last >= 0 && sameRows(fill, contextFills.fills[last]) ? contextFills.rows[last]
                                                                                : rowsTouched(fill, bitmap.height);
    if (rows.end <= rows.first) return;
    if (!bitmap.settled && contextFills.count == DeferredFills::kCapacity) settlePixels(bitmap);
    if (!bitmap.settled) {
        contextFills.fills[contextFills.count] = fill;
        contextFills.rows[contextFills.count++] = rows;
        return;
    }
    paintRows(bitmap, fill);
}

void releaseFills(DeferredFills& contextFills) {
    BitmapObject* bitmap = contextFills.describing;
    if (bitmap == nullptr) return;
    if (!bitmap->settled && contextFills.count > 0) {
        // The bitmap keeps the description; with no memory for it, the
        // pixels are settled now instead.
        completeColumns(contextFills, bitmap->width);
        bitmap->kept = keepFills(contextFills);
        if (bitmap->kept == nullptr) settlePixels(*bitmap);
    }
    bitmap->deferred = nullptr;
    contextFills.describing = nullptr;
    contextFills.clear();
}

}  // namespace standin

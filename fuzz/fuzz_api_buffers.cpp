// The C interface's calls that take a host's buffer, size, stride or count,
// given any numbers: a label of any settings drawn by kvra2_symbol_pixels
// with a stride and buffer size near what fits, wrapping once multiplied
// out, at the extremes or any at all; kvra2_verify_grey over pixels of any
// dimensions and stride; kvra2_write_pdf_pages with any count; the label
// written to memory and through a callback that may refuse a piece;
// kvra2_printable_text into a buffer of any size. Each status must be the
// one the header names for those numbers (worked out here in 128 bits, so
// nothing wraps), and nothing may be written outside the rows' pixels:
// guard bytes surround every buffer, and a buffer is never larger than the
// call may write, so AddressSanitizer sees any byte beyond it. Labels of
// more than a few million pixels are described but neither drawn nor
// rasterised (scripts/fuzz.sh caps any allocation at 256 MB).
#include "fuzz_checks.h"
#include "fuzz_input.h"
#include "pdf_creation_date.h"

#include <kvra2/api.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using Wide = unsigned __int128;

constexpr std::size_t kMostPixels = std::size_t{1} << 21;
constexpr std::size_t kMostBufferBytes = std::size_t{1} << 24;
constexpr std::size_t kGuardBytes = 64;
constexpr unsigned char kGuard = 0xA5;
constexpr auto kLargestObject = static_cast<std::size_t>(PTRDIFF_MAX);

std::uint64_t any64(FuzzInput& in) {
    const auto high = static_cast<std::uint32_t>(in.int32());
    return (std::uint64_t{high} << 32) | static_cast<std::uint32_t>(in.int32());
}

// A size near the one that fits (within 8 bytes either way), near an
// extreme, one whose product with rows - 1 wraps to a few bytes, or any.
std::size_t hostileSize(FuzzInput& in, std::size_t fits, std::size_t rows) {
    const auto nudge = static_cast<std::size_t>(static_cast<int>(in.byte() % 17) - 8);
    switch (in.byte() % 7) {
    case 0: return fits;
    case 1: return fits + nudge;
    case 2: return SIZE_MAX - (nudge & 7);
    case 3: return (std::size_t{1} << 63) + nudge;
    case 4: return kLargestObject + nudge;
    case 5: return rows > 1 ? SIZE_MAX / (rows - 1) + 1 + (nudge & 7) : fits + nudge;
    default: return any64(in);
    }
}

// A buffer with guard bytes either side, bytes of it in all.
struct GuardedBuffer {
    explicit GuardedBuffer(std::size_t bytes) : memory(kGuardBytes + bytes + kGuardBytes, kGuard) {}
    unsigned char* start() { return memory.data() + kGuardBytes; }
    // Whether every byte outside [start + from, start + to) is a guard.
    bool untouchedOutside(std::size_t from, std::size_t to) const {
        const auto guard = [](unsigned char b) { return b == kGuard; };
        return std::all_of(memory.begin(), memory.begin() + static_cast<std::ptrdiff_t>(kGuardBytes + from), guard) &&
               std::all_of(memory.begin() + static_cast<std::ptrdiff_t>(kGuardBytes + to), memory.end(), guard);
    }
    std::vector<unsigned char> memory;
};

std::size_t rowBytesOf(int layout, std::size_t width) {
    return layout == KVRA2_PIXELS_BILEVEL ? (width + 7) / 8 : layout == KVRA2_PIXELS_GREY8 ? width : width * 4;
}

void checkPixels(FuzzInput& in, const kvra2_symbol* symbol, const kvra2_description& d, const std::string& input) {
    const int layout = in.byte() % 5;  // 0 and 4 are no layout
    const bool known = layout >= KVRA2_PIXELS_BILEVEL && layout <= KVRA2_PIXELS_ARGB32;
    const auto width = static_cast<std::size_t>(d.width_px);
    const auto rows = static_cast<std::size_t>(d.height_px);
    const std::size_t rowBytes = rowBytesOf(known ? layout : KVRA2_PIXELS_ARGB32, width);
    const std::size_t stride = hostileSize(in, rowBytes, rows);
    const Wide span = rows == 0 ? 0 : Wide{stride} * (rows - 1) + rowBytes;
    const std::size_t size = hostileSize(in, span <= kLargestObject ? static_cast<std::size_t>(span) : rowBytes, 1);

    int expected = KVRA2_OK;
    if (!known || size > kLargestObject) {
        expected = KVRA2_ERROR_ARGUMENT;
    } else if (stride < rowBytes || span > size) {
        expected = KVRA2_ERROR_BUFFER;
    }
    // A host that tells the truth about its buffer: as large as the rows
    // need when they fit, else as small as its size says (or a few bytes).
    if (expected == KVRA2_OK && span > kMostBufferBytes) return;
    const std::size_t real = expected == KVRA2_OK ? static_cast<std::size_t>(span) : std::min(size, kGuardBytes);
    GuardedBuffer buffer(real);
    kvra2_findings* findings = nullptr;
    const int status = kvra2_symbol_pixels(symbol, layout, buffer.start(), stride, size, &findings);
    kvra2_findings_destroy(findings);
    // The label is drawn before its rows are measured against the buffer,
    // and drawing may fail of itself.
    const bool drawingFailed = status == KVRA2_ERROR_RENDER && expected != KVRA2_ERROR_ARGUMENT;
    if (status != expected && !drawingFailed) {
        fuzzFailure("kvra2_symbol_pixels gave " + std::to_string(status) + " where " + std::to_string(expected) +
                        " was due: layout " + std::to_string(layout) + ", " + std::to_string(width) + " x " +
                        std::to_string(rows) + ", stride " + std::to_string(stride) + ", size " + std::to_string(size),
                    input);
    }
    const std::size_t written = expected == KVRA2_OK ? real : 0;
    if (!buffer.untouchedOutside(0, written)) fuzzFailure("kvra2_symbol_pixels wrote outside the buffer", input);
    for (std::size_t y = 0; expected == KVRA2_OK && y + 1 < rows; ++y) {
        const unsigned char* gap = buffer.start() + y * stride + rowBytes;
        if (std::any_of(gap, gap + (stride - rowBytes), [](unsigned char b) { return b != kGuard; }))
            fuzzFailure("kvra2_symbol_pixels wrote between rows", input);
    }
}

void checkGrey(FuzzInput& in, const std::string& input) {
    const int width = in.byte() % 4 == 0 ? in.int32() : in.byte() % 65;
    const int height = in.byte() % 4 == 0 ? in.int32() : in.byte() % 17;
    const std::size_t stride = hostileSize(in, width > 0 ? static_cast<std::size_t>(width) : 0,
                                           height > 1 ? static_cast<std::size_t>(height) : 1);
    int expected = KVRA2_OK;
    Wide span = 0;
    if (width < 1 || height < 1 || stride < static_cast<std::size_t>(width)) {
        expected = KVRA2_ERROR_ARGUMENT;
    } else {
        span = Wide{stride} * static_cast<unsigned>(height - 1) + static_cast<unsigned>(width);
        const Wide pixels = Wide{static_cast<unsigned>(width)} * static_cast<unsigned>(height);
        if (span > kLargestObject || pixels > (Wide{1} << 28)) expected = KVRA2_ERROR_ARGUMENT;
    }
    // Grading costs time: only small images are verified, exactly as large
    // as the call may read.
    if (expected == KVRA2_OK && span > 4096) return;
    std::vector<unsigned char> pixels(expected == KVRA2_OK ? static_cast<std::size_t>(span) : 1, in.byte());
    kvra2_verification* verification = nullptr;
    const int status = kvra2_verify_grey(pixels.data(), width, height, stride, nullptr, &verification);
    const bool made = verification != nullptr;
    kvra2_verification_destroy(verification);
    if (status != expected) {
        fuzzFailure("kvra2_verify_grey gave " + std::to_string(status) + " where " + std::to_string(expected) +
                        " was due: " + std::to_string(width) + " x " + std::to_string(height) + ", stride " +
                        std::to_string(stride),
                    input);
    }
    if (made != (status == KVRA2_OK)) fuzzFailure("kvra2_verify_grey's verification is not its status's", input);
}

struct Pieces {
    std::string bytes;
    std::size_t refuseAt;  // the piece refused, or more than any
    int refusal;
    std::size_t offered = 0;
    bool offeredAfterRefusal = false;
};

int takePiece(void* context, const void* bytes, std::size_t length) {
    auto* pieces = static_cast<Pieces*>(context);
    if (pieces->offered > pieces->refuseAt) pieces->offeredAfterRefusal = true;
    if (pieces->offered++ == pieces->refuseAt) return pieces->refusal;
    pieces->bytes.append(static_cast<const char*>(bytes), length);
    return 0;
}

bool rasterFormat(int format) {
    return format == KVRA2_FORMAT_PNG || format == KVRA2_FORMAT_PBM || format == KVRA2_FORMAT_ZPL;
}

void checkWrites(FuzzInput& in, const kvra2_symbol* symbol, bool small, const std::string& input) {
    const int format = in.byte() % 9;  // 0 and 8 are no format
    if (rasterFormat(format) && !small) return;
    unsigned char* bytes = nullptr;
    std::size_t length = 77;
    const int status = kvra2_write_memory(symbol, format, &bytes, &length, nullptr);
    const std::unique_ptr<unsigned char, decltype(&kvra2_free)> held(bytes, kvra2_free);
    if ((status == KVRA2_OK) != (bytes != nullptr && length > 0) || (status != KVRA2_OK && length != 0))
        fuzzFailure("kvra2_write_memory's bytes are not its status's: " + std::to_string(status), input);
    const bool known = format >= KVRA2_FORMAT_PNG && format <= KVRA2_FORMAT_PS;
    if (!known && status != KVRA2_ERROR_ARGUMENT) fuzzFailure("an unknown format was written", input);

    const int refusals[] = {EIO, ENOSPC, -1, 1000};
    Pieces pieces{std::string(), in.byte() % 4 == 0 ? in.byte() % 8 : SIZE_MAX, refusals[in.byte() % 4]};
    kvra2_findings* findings = nullptr;
    const int through = kvra2_write_callback_to(symbol, format, takePiece, &pieces, &findings);
    int systemError = 0;
    for (std::size_t i = 0; i < kvra2_findings_count(findings); ++i) {
        if (kvra2_findings_at(findings, i)->system_error != 0)
            systemError = kvra2_findings_at(findings, i)->system_error;
    }
    kvra2_findings_destroy(findings);
    if (pieces.offeredAfterRefusal) fuzzFailure("a piece was offered after one was refused", input);
    if (pieces.offered > pieces.refuseAt) {
        if (status == KVRA2_OK && through != KVRA2_ERROR_WRITE)
            fuzzFailure("a refused piece gave " + std::to_string(through), input);
        if (through == KVRA2_ERROR_WRITE && systemError != (pieces.refusal > 0 ? pieces.refusal : EIO))
            fuzzFailure("the refusal's errno is not the finding's: " + std::to_string(systemError), input);
        return;
    }
    if (through != status) {
        fuzzFailure("memory gave " + std::to_string(status) + ", the callback " + std::to_string(through), input);
    }
    if (status == KVRA2_OK && withoutCreationDate(pieces.bytes) !=
                                  withoutCreationDate(std::string(reinterpret_cast<const char*>(bytes), length)))
        fuzzFailure("the callback's bytes are not memory's", input);
}

void checkPages(FuzzInput& in, const kvra2_symbol* symbol, const std::string& input) {
    const kvra2_symbol* const symbols[] = {symbol, symbol, symbol};
    const std::size_t count = hostileSize(in, in.byte() % 4, 1);
    const bool refused = count == 0 || count > kLargestObject / sizeof symbol;
    // A host that tells the truth: a count no larger than its array.
    if (!refused && count > 3) return;
    Pieces pieces{std::string(), SIZE_MAX, 0};
    const int status = kvra2_write_pdf_pages(symbols, count, takePiece, &pieces, nullptr);
    if (refused != (status == KVRA2_ERROR_ARGUMENT))
        fuzzFailure("kvra2_write_pdf_pages gave " + std::to_string(status) + " for " + std::to_string(count), input);
}

void checkPrintable(FuzzInput& in, const std::string& input) {
    const std::string bytes = in.bytes(in.byte() % 16);
    const std::size_t outSize = in.byte() % 80;
    const std::size_t whole = kvra2_printable_text(bytes.data(), bytes.size(), nullptr, SIZE_MAX);
    GuardedBuffer out(outSize);
    char* text = reinterpret_cast<char*>(out.start());
    if (kvra2_printable_text(bytes.data(), bytes.size(), text, outSize) != whole)
        fuzzFailure("kvra2_printable_text's length depends on the buffer", input);
    const std::size_t kept = outSize == 0 ? 0 : std::min(whole, outSize - 1) + 1;
    if (!out.untouchedOutside(0, kept)) fuzzFailure("kvra2_printable_text wrote outside out_size", input);
    if (outSize > 0 && text[kept - 1] != '\0') fuzzFailure("kvra2_printable_text left no NUL", input);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    FuzzInput in(data, size);
    kvra2_request* request = nullptr;
    if (kvra2_request_create(&request) != KVRA2_OK) return 0;
    const std::unique_ptr<kvra2_request, decltype(&kvra2_request_destroy)> heldRequest(request, kvra2_request_destroy);
    // Each setting is given only when its flag is: zero bytes are the
    // default label. Any float is tried; the setters refuse what they must.
    const std::uint8_t flags = in.byte();
    if (flags & 1) kvra2_request_set_dpi(request, in.anyFloat());
    if (flags & 2) kvra2_request_set_module_width(request, in.anyFloat());
    if (flags & 4) kvra2_request_set_bar_height(request, in.anyFloat());
    if (flags & 8) kvra2_request_set_rotation(request, (in.byte() % 4) * 90);
    if (flags & 16) kvra2_request_set_text(request, 0);
    if (flags & 32) kvra2_request_set_layout(request, in.byte() % 3);
    if (flags & 128) kvra2_request_set_gs1(request, 1);
    if (flags & 64) {
        const std::string text = in.bytes(in.byte() % 24);
        kvra2_request_set_data(request, text.data(), text.size());
    }
    kvra2_symbol* symbol = nullptr;
    if (kvra2_symbol_create(request, &symbol, nullptr) == KVRA2_OK) {
        const std::unique_ptr<kvra2_symbol, decltype(&kvra2_symbol_destroy)> heldSymbol(symbol, kvra2_symbol_destroy);
        kvra2_description d{};
        if (kvra2_symbol_describe(symbol, &d) != KVRA2_OK) fuzzFailure("a made symbol is not described", input);
        if (d.width_px < 0 || d.height_px < 0) fuzzFailure("a negative pixel size", input);
        const bool small = d.width_px > 0 && d.height_px > 0 &&
                           static_cast<std::size_t>(d.width_px) * static_cast<std::size_t>(d.height_px) <= kMostPixels;
        if (small) checkPixels(in, symbol, d, input);
        checkWrites(in, symbol, small, input);
        checkPages(in, symbol, input);
    }
    checkGrey(in, input);
    checkPrintable(in, input);
    return 0;
}

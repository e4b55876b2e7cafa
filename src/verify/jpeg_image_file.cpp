// JPEG through libjpeg; the resolution from the JFIF density, the turn from
// the Exif orientation, applied once the pixels are read. The declared
// size is checked after the header, before libjpeg allocates anything for
// the pixels, and libjpeg's memory is capped at what that size needs; data
// that is corrupt or ends early fails rather than being read in part.
#include "verify/exif_orientation.h"
#include "verify/reflectance_image.h"

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>
// After jpeglib.h, which it needs.
#include <jerror.h>

namespace kvra2 {

namespace {

// Tables, row buffers and the like, beside what grows with the blocks: a
// block's coefficients (128 bytes, kept whole for a progressive image) and
// its share of the row buffers.
constexpr long kJpegFixedBytes = 32L << 20;
constexpr long kJpegBytesPerBlock = 256;
// Each scan of a progressive image passes over every block: libjpeg-turbo's
// advice is to refuse more than a few hundred, which no encoder writes.
constexpr int kMostScans = 500;

struct JpegFailure {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void failJpeg(j_common_ptr info) {
    auto* failure = reinterpret_cast<JpegFailure*>(info->err);
    (*info->err->format_message)(info, failure->message);
    std::longjmp(failure->jump, 1);
}

// libjpeg warns, and goes on with grey or missing blocks, where the data is
// corrupt or ends early: a verifier must not grade what is not there. Only
// the warnings about metadata are let pass.
void failOnDataWarning(j_common_ptr info, int level) {
    const int code = info->err->msg_code;
    if (level < 0 && code != JWRN_JFIF_MAJOR && code != JWRN_BOGUS_ICC) failJpeg(info);
}

void limitScans(j_common_ptr info) {
    const auto* decompress = reinterpret_cast<j_decompress_ptr>(info);
    if (decompress->input_scan_number > kMostScans) {
        auto* failure = reinterpret_cast<JpegFailure*>(info->err);
        std::snprintf(failure->message, sizeof failure->message, "more than %d scans", kMostScans);
        std::longjmp(failure->jump, 1);
    }
}

// Every block costs at least one bit (its DC difference); a scan may hold
// the component with the fewest blocks alone.
std::uint64_t fewestBlocks(const jpeg_decompress_struct& info) {
    std::uint64_t fewest = UINT64_MAX;
    for (int c = 0; c < info.num_components; ++c) {
        const jpeg_component_info& component = info.comp_info[c];
        const std::uint64_t blocks =
            std::uint64_t{component.width_in_blocks} * std::uint64_t{component.height_in_blocks};
        if (blocks < fewest) fewest = blocks;
    }
    return fewest;
}

long memoryBudget(const jpeg_decompress_struct& info) {
    std::uint64_t blocks = 0;
    for (int c = 0; c < info.num_components; ++c) {
        const jpeg_component_info& component = info.comp_info[c];
        // Padded to whole MCUs.
        blocks += (std::uint64_t{component.width_in_blocks} + static_cast<std::uint64_t>(component.h_samp_factor)) *
                  (std::uint64_t{component.height_in_blocks} + static_cast<std::uint64_t>(component.v_samp_factor));
    }
    return kJpegFixedBytes + static_cast<long>(blocks) * kJpegBytesPerBlock;
}

// No C++ object with a destructor lives in this frame: longjmp may leave it.
// Running out of memory throws, with libjpeg's state released first.
bool decodeJpeg(const std::vector<std::uint8_t>& bytes, ReflectanceImage& image, JpegFailure& failure,
                std::string& error, std::vector<std::uint8_t>& row, int& orientation) {
    jpeg_decompress_struct info{};
    info.err = jpeg_std_error(&failure.manager);
    failure.manager.error_exit = failJpeg;
    failure.manager.emit_message = failOnDataWarning;
    jpeg_progress_mgr progress{};
    progress.progress_monitor = limitScans;
    if (setjmp(failure.jump) != 0) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    info.progress = &progress;
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    // A segment is at most 64 KB: the Exif one is kept for its orientation.
    jpeg_save_markers(&info, JPEG_APP0 + 1, 0xFFFF);
    jpeg_read_header(&info, TRUE);
    for (jpeg_saved_marker_ptr marker = info.marker_list; marker != nullptr; marker = marker->next) {
        if (marker->marker == JPEG_APP0 + 1) orientation = exifOrientation(marker->data, marker->data_length);
        if (orientation != 1) break;
    }
    if (!checkImageSize(info.image_width, info.image_height, error) ||
        !checkImageDataHolds(info.image_width, info.image_height, (fewestBlocks(info) + 7) / 8, bytes.size(), error)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    info.mem->max_memory_to_use = memoryBudget(info);
    info.out_color_space = info.num_components == 1 ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_start_decompress(&info);
    const int channels = info.output_components;
    try {
        if (!sizeReflectanceImage(image, info.output_width, info.output_height, error)) {
            jpeg_destroy_decompress(&info);
            return false;
        }
        row.resize(static_cast<std::size_t>(info.output_width) * channels);
    } catch (...) {
        jpeg_destroy_decompress(&info);
        throw;
    }
    while (info.output_scanline < info.output_height) {
        const std::size_t y = info.output_scanline;
        JSAMPROW rows[1] = {row.data()};
        jpeg_read_scanlines(&info, rows, 1);
        for (std::size_t x = 0; x < info.output_width; ++x) {
            image.reflectance[y * info.output_width + x] = row[x * channels] / 255.0F;
        }
    }
    if (info.density_unit == 1) image.dpi = info.X_density;
    if (info.density_unit == 2) image.dpi = info.X_density * 2.54;
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

}  // namespace

bool loadJpegImage(const std::vector<std::uint8_t>& bytes, ReflectanceImage& image, std::string& error) {
    JpegFailure failure{};
    std::vector<std::uint8_t> row;
    int orientation = 1;
    if (decodeJpeg(bytes, image, failure, error, row, orientation)) {
        applyOrientation(image, orientation);
        return true;
    }
    if (error.empty()) error = std::string("not a readable JPEG: ") + failure.message;
    return false;
}

}  // namespace kvra2

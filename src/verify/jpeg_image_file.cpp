// JPEG through libjpeg; the resolution from the JFIF density.
#include "verify/reflectance_image.h"

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

namespace kvra2 {

namespace {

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

void ignoreJpegMessage(j_common_ptr /*info*/) {}

// No C++ object with a destructor lives in this frame: longjmp may leave it.
bool decodeJpeg(const std::vector<std::uint8_t>& bytes, ReflectanceImage& image, JpegFailure& failure,
                std::string& error, std::vector<std::uint8_t>& row) {
    jpeg_decompress_struct info{};
    info.err = jpeg_std_error(&failure.manager);
    failure.manager.error_exit = failJpeg;
    failure.manager.output_message = ignoreJpegMessage;
    if (setjmp(failure.jump) != 0) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    info.out_color_space = info.num_components == 1 ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_start_decompress(&info);
    if (!sizeReflectanceImage(image, info.output_width, info.output_height, error)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    const int channels = info.output_components;
    row.resize(static_cast<std::size_t>(info.output_width) * channels);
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
    if (decodeJpeg(bytes, image, failure, error, row)) return true;
    if (error.empty()) error = std::string("not a readable JPEG: ") + failure.message;
    return false;
}

}  // namespace kvra2

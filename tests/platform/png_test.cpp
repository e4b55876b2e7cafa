// Saving through the PNG encoder: found by its MIME type, the file read back
// with libpng holds the same pixels and the bitmap's resolution.
#include <png.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "started_platform.h"

using namespace Gdiplus;

namespace {

struct DecodedPng {
    bool read = false;
    png_uint_32 width = 0, height = 0;
    int colourType = -1, bitDepth = 0;
    png_uint_32 xPerMetre = 0, yPerMetre = 0;
    int resolutionUnit = -1;
    std::vector<png_byte> rgba;
};

DecodedPng readPng(const std::string& path) {
    DecodedPng decoded;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    // The header and pHYs by the full reader, the pixels by the simplified one.
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return decoded;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        std::fclose(file);
        return decoded;
    }
    png_init_io(png, file);
    png_read_info(png, info);
    decoded.width = png_get_image_width(png, info);
    decoded.height = png_get_image_height(png, info);
    decoded.colourType = png_get_color_type(png, info);
    decoded.bitDepth = png_get_bit_depth(png, info);
    png_get_pHYs(png, info, &decoded.xPerMetre, &decoded.yPerMetre, &decoded.resolutionUnit);
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(file);

    if (!png_image_begin_read_from_file(&image, path.c_str())) return decoded;
    image.format = PNG_FORMAT_RGBA;
    decoded.rgba.resize(PNG_IMAGE_SIZE(image));
    decoded.read = png_image_finish_read(&image, nullptr, decoded.rgba.data(), 0, nullptr) != 0;
    png_image_free(&image);
    return decoded;
}

std::string temporaryPath(const char* name) {
    return ::testing::TempDir() + "platform_" + std::to_string(getpid()) + "_" + name;
}

std::u16string utf16Path(const std::string& path) { return std::u16string(path.begin(), path.end()); }

class PngEncoder : public StartedPlatform {
protected:
    void SetUp() override {
        StartedPlatform::SetUp();
        UINT count = 0, size = 0;
        ASSERT_EQ(GetImageEncodersSize(&count, &size), Ok);
        ASSERT_GE(size, count * sizeof(ImageCodecInfo));
        storage.resize(size);
        auto* codecs = reinterpret_cast<ImageCodecInfo*>(storage.data());
        ASSERT_EQ(GetImageEncoders(count, size, codecs), Ok);
        for (UINT i = 0; i < count; ++i) {
            if (std::u16string(codecs[i].MimeType) == u"image/png") encoder = &codecs[i];
        }
        ASSERT_NE(encoder, nullptr);
    }

    std::vector<unsigned char> storage;  // holds the records and their texts
    const ImageCodecInfo* encoder = nullptr;
};

TEST_F(PngEncoder, IsListedWithItsFileExtensionAndSignature) {
    EXPECT_EQ(std::u16string(encoder->FilenameExtension), u"*.PNG");
    EXPECT_TRUE(encoder->Flags & ImageCodecFlagsEncoder);
    ASSERT_EQ(encoder->SigSize, 8u);
    EXPECT_EQ(std::memcmp(encoder->SigPattern, "\x89PNG\r\n\x1a\n", 8), 0);
    UINT count = 0, size = 0;
    GetImageEncodersSize(&count, &size);
    EXPECT_EQ(GetImageEncoders(count, size - 1, reinterpret_cast<ImageCodecInfo*>(storage.data())), GenericError);
}

TEST_F(PngEncoder, WritesThePixelsUnpremultipliedAndTheResolution) {
    const INT width = 37, height = 5;
    Bitmap bitmap(width, height);
    bitmap.SetResolution(203, 600);
    for (INT y = 0; y < height; ++y) {
        for (INT x = 0; x < width; ++x) {
            bitmap.SetPixel(x, y,
                            Color(static_cast<BYTE>(x * 7), static_cast<BYTE>(y * 50), static_cast<BYTE>(x + y),
                                  static_cast<BYTE>(255 - x)));
        }
    }
    const std::string path = temporaryPath("pixels.png");
    ASSERT_EQ(bitmap.Save(utf16Path(path).c_str(), &encoder->Clsid), Ok);
    DecodedPng png = readPng(path);
    std::remove(path.c_str());
    ASSERT_TRUE(png.read);
    EXPECT_EQ(png.width, 37u);
    EXPECT_EQ(png.height, 5u);
    EXPECT_EQ(png.colourType, PNG_COLOR_TYPE_RGB_ALPHA);
    EXPECT_EQ(png.bitDepth, 8);
    EXPECT_EQ(png.resolutionUnit, PNG_RESOLUTION_METER);
    EXPECT_EQ(png.xPerMetre, 7992u);   // 203 / 0.0254 = 7992.1
    EXPECT_EQ(png.yPerMetre, 23622u);  // 600 / 0.0254 = 23622.0
    for (INT y = 0; y < height; ++y) {
        for (INT x = 0; x < width; ++x) {
            Color color;
            bitmap.GetPixel(x, y, &color);
            const png_byte* rgba = &png.rgba[(static_cast<std::size_t>(y) * width + x) * 4];
            ASSERT_EQ(rgba[0], color.GetR()) << x << "," << y;
            ASSERT_EQ(rgba[1], color.GetG());
            ASSERT_EQ(rgba[2], color.GetB());
            ASSERT_EQ(rgba[3], color.GetA());
        }
    }
}

TEST_F(PngEncoder, TakesAUtf16PathAsUtf8) {
    Bitmap bitmap(3, 3);
    const std::string path = temporaryPath("b\xC3\xA4rcode.png");
    std::u16string name = utf16Path(temporaryPath("b"));
    name += u"\u00E4rcode.png";
    ASSERT_EQ(bitmap.Save(name.c_str(), &encoder->Clsid), Ok);
    DecodedPng png = readPng(path);
    std::remove(path.c_str());
    EXPECT_TRUE(png.read);
    EXPECT_EQ(png.xPerMetre, 3780u);  // 96 dpi
}

TEST_F(PngEncoder, ReportsWhatCannotBeSaved) {
    Bitmap bitmap(3, 3);
    EXPECT_EQ(bitmap.Save(u"/nonexistent-directory/x.png", &encoder->Clsid), Win32Error);
    EXPECT_EQ(bitmap.Save(nullptr, &encoder->Clsid), InvalidParameter);
    EXPECT_EQ(bitmap.Save(u"x.png", nullptr), InvalidParameter);
    const char16_t unpaired[] = {u'x', 0xD800, u'.', u'p', 0};
    EXPECT_EQ(bitmap.Save(unpaired, &encoder->Clsid), InvalidParameter);
    CLSID other = encoder->Clsid;
    other.Data1 ^= 1;
    EXPECT_EQ(bitmap.Save(u"x.png", &other), UnknownImageFormat);
    Bitmap none(0, 1);
    EXPECT_EQ(none.Save(u"x.png", &encoder->Clsid), InvalidParameter);
    EXPECT_NE(access("x.png", F_OK), 0);
}

// pHYs holds at most 2^31 - 1 pixels per metre: a resolution beyond it is
// refused, and no file is made, rather than written wrapped or clipped.
TEST_F(PngEncoder, RefusesAResolutionPngCannotRecord) {
    struct Case {
        REAL dpi;
        Status status;
    };
    const Case cases[] = {{54545000.0f, Ok}, {6e7f, ValueOverflow}, {1e9f, ValueOverflow}, {3e38f, ValueOverflow}};
    for (const Case& c : cases) {
        Bitmap bitmap(3, 3);
        ASSERT_EQ(bitmap.SetResolution(c.dpi, 96), Ok) << c.dpi;
        const std::string path = temporaryPath("dpi.png");
        EXPECT_EQ(bitmap.Save(utf16Path(path).c_str(), &encoder->Clsid), c.status) << c.dpi;
        EXPECT_EQ(access(path.c_str(), F_OK) == 0, c.status == Ok) << c.dpi;
        if (c.status == Ok) {
            EXPECT_EQ(readPng(path).xPerMetre, 2147440945u);
        }
        std::remove(path.c_str());
    }
}

}  // namespace

// PBM, PGM and PPM, plain and raw; a PBM's 1 is black.
#include "verify/reflectance_image.h"

#include <cctype>

namespace kvra2 {

namespace {

class NetpbmReader {
public:
    explicit NetpbmReader(const std::vector<std::uint8_t>& bytes) : bytes_(bytes) {}

    bool number(long& value) {
        skipSpaceAndComments();
        if (at_ >= bytes_.size() || std::isdigit(bytes_[at_]) == 0) return false;
        value = 0;
        while (at_ < bytes_.size() && std::isdigit(bytes_[at_]) != 0) {
            value = value * 10 + (bytes_[at_++] - '0');
            if (value > 1000000000L) return false;
        }
        return true;
    }
    // A plain PBM's digits may touch each other.
    bool bit(int& value) {
        skipSpaceAndComments();
        if (at_ >= bytes_.size() || (bytes_[at_] != '0' && bytes_[at_] != '1')) return false;
        value = bytes_[at_++] - '0';
        return true;
    }
    bool byte(std::uint8_t& value) {
        if (at_ >= bytes_.size()) return false;
        value = bytes_[at_++];
        return true;
    }
    void skipOneSpace() { ++at_; }
    void skip(std::size_t count) { at_ += count; }
    std::size_t left() const { return at_ < bytes_.size() ? bytes_.size() - at_ : 0; }

private:
    void skipSpaceAndComments() {
        while (at_ < bytes_.size()) {
            if (bytes_[at_] == '#') {
                while (at_ < bytes_.size() && bytes_[at_] != '\n') ++at_;
            } else if (std::isspace(bytes_[at_]) != 0) {
                ++at_;
            } else {
                break;
            }
        }
    }
    const std::vector<std::uint8_t>& bytes_;
    std::size_t at_ = 0;
};

// The fewest bytes the pixels can be written in: a character a plain PBM
// pixel, a digit and a space a plain sample.
std::uint64_t leastPixelBytes(char kind, long width, long height) {
    const std::uint64_t pixels = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height);
    switch (kind) {
    case '1': return pixels;
    case '2': return 2 * pixels - 1;
    case '3': return 6 * pixels - 1;
    case '4': return (static_cast<std::uint64_t>(width) + 7) / 8 * static_cast<std::uint64_t>(height);
    case '5': return pixels;
    default: return 3 * pixels;
    }
}

}  // namespace

bool loadNetpbmImage(const std::vector<std::uint8_t>& bytes, ReflectanceImage& image, std::string& error) {
    if (bytes.size() < 2 || bytes[0] != 'P' || bytes[1] < '1' || bytes[1] > '6') {
        error = "not a PBM, PGM or PPM image";
        return false;
    }
    const char kind = static_cast<char>(bytes[1]);
    NetpbmReader reader(bytes);
    reader.skip(2);
    long width = 0;
    long height = 0;
    long maximum = 1;
    if (!reader.number(width) || !reader.number(height) || ((kind != '1' && kind != '4') && !reader.number(maximum)) ||
        maximum < 1 || maximum > 255) {
        error = "the Netpbm header is damaged or its maximum is above 255";
        return false;
    }
    if (!checkImageSize(width, height, error)) return false;
    if (kind == '4' || kind == '5' || kind == '6') reader.skipOneSpace();
    if (!checkImageDataHolds(width, height, leastPixelBytes(kind, width, height), reader.left(), error) ||
        !sizeReflectanceImage(image, width, height, error)) {
        return false;
    }
    const int channels = (kind == '3' || kind == '6') ? 3 : 1;
    for (long y = 0; y < height; ++y) {
        std::uint8_t packed = 0;
        for (long x = 0; x < width; ++x) {
            float value = 0;
            bool ok = true;
            if (kind == '1') {
                int dark = 0;
                ok = reader.bit(dark);
                value = dark != 0 ? 0.0F : 1.0F;
            } else if (kind == '4') {
                if (x % 8 == 0) ok = reader.byte(packed);
                value = ((packed >> (7 - x % 8)) & 1) != 0 ? 0.0F : 1.0F;
            } else {
                for (int channel = 0; channel < channels && ok; ++channel) {
                    long sample = 0;
                    std::uint8_t raw = 0;
                    ok = (kind == '2' || kind == '3') ? reader.number(sample) : reader.byte(raw);
                    if (kind == '5' || kind == '6') sample = raw;
                    if (channel == 0)
                        value = static_cast<float>(sample > maximum ? maximum : sample) / static_cast<float>(maximum);
                }
            }
            if (!ok) {
                error = "the Netpbm pixels end early or are damaged";
                return false;
            }
            image.reflectance[static_cast<std::size_t>(y) * width + x] = value;
        }
    }
    return true;
}

}  // namespace kvra2

// Any file bytes through the whole of verification: read as the tool reads
// a file (see fuzz_image_reading.h), graded, and reported as text, as JSON
// and as the picture. A symbol found is graded 0 to 4 on ten lines; one not
// found says why. A file's resolution beyond a scanner's is verified at
// 600 dpi: the aperture's cost grows with the resolution squared, and how
// far that may go is the aperture's own bound, timed in its tests.
#include "fuzz_checks.h"
#include "fuzz_image_reading.h"

#include "verify/verification.h"

namespace {

constexpr double kScannersMostDpi = 4800;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    kvra2::ReflectanceImage image;
    if (!checkImageReading(kvra2::decodeReflectanceImage, data, size, kMostPixelsPerFileByte, image)) {
        if (!image.reflectance.empty()) fuzzFailure("a refused file left pixels", input);
        return 0;
    }
    kvra2::VerifyOptions options;
    if (image.dpi > kScannersMostDpi) options.dpi = 600;
    const kvra2::Verification verification = kvra2::verifyImage(image, options);
    if (verification.found) {
        if (!(verification.grade >= 0 && verification.grade <= 4) || verification.lines.size() != 10 ||
            verification.gradeText.empty() || !verification.problem.empty()) {
            fuzzFailure(
                "graded " + verification.gradeText + " on " + std::to_string(verification.lines.size()) + " lines",
                input);
        }
        std::string picture;
        if (!kvra2::reportPicture(verification, image, picture) || picture.compare(0, 4, "\x89PNG") != 0) {
            fuzzFailure("no report picture", input);
        }
    } else if (verification.problem.empty()) {
        fuzzFailure("nothing graded and no reason", input);
    }
    if (kvra2::textReport(verification).empty() || kvra2::jsonReport(verification).compare(0, 1, "{") != 0) {
        fuzzFailure("no report", input);
    }
    return 0;
}

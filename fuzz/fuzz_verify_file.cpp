// Any file bytes through the whole of verification: read as the tool reads
// a file (see fuzz_image_reading.h), graded, and reported as text, as JSON
// and as the picture. A symbol found is graded 0 to 4 on ten lines; one not
// found says why.
#include "fuzz_checks.h"
#include "fuzz_image_reading.h"

#include "verify/verification.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    kvra2::ReflectanceImage image;
    if (!checkImageReading(kvra2::decodeReflectanceImage, data, size, kMostPixelsPerFileByte, image)) {
        if (!image.reflectance.empty()) fuzzFailure("a refused file left pixels", input);
        return 0;
    }
    const kvra2::Verification verification = kvra2::verifyImage(image, kvra2::VerifyOptions{});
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

// The kvra2_verify… calls over src/verify/: the verification, its image
// (for the picture) and its reports, made once so that every getter only
// reads.
#include "api/checked_size.h"
#include "verify/iso_grades.h"
#include "verify/report_picture_module.h"
#include "verify/verification.h"

#include <kvra2/verify.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>

struct kvra2_verify_options {
    kvra2::VerifyOptions value;
};

struct kvra2_verification {
    kvra2::ReflectanceImage image;
    bool unreadable = false;  // the file could not be read as an image
    kvra2::Verification result;
    std::string text;
    std::string json;
};

namespace {

template <typename Body>
int guardedCall(Body&& body) {
    try {
        return body();
    } catch (const std::bad_alloc&) {
        return KVRA2_ERROR_NO_MEMORY;
    } catch (...) {
        return KVRA2_ERROR_NO_MEMORY;
    }
}

int verifyInto(std::unique_ptr<kvra2_verification> made, const kvra2_verify_options* options,
               kvra2_verification** verification) {
    static const kvra2::VerifyOptions kDefaults;
    std::string file = std::move(made->result.file);
    made->result = kvra2::verifyImage(made->image, options != nullptr ? options->value : kDefaults);
    made->result.file = std::move(file);
    made->text = kvra2::textReport(made->result);
    made->json = kvra2::jsonReport(made->result);
    *verification = made.release();
    return KVRA2_OK;
}

}  // namespace

int kvra2_verify_options_create(kvra2_verify_options** options) {
    if (options == nullptr) return KVRA2_ERROR_ARGUMENT;
    *options = new (std::nothrow) kvra2_verify_options();
    return *options != nullptr ? KVRA2_OK : KVRA2_ERROR_NO_MEMORY;
}

void kvra2_verify_options_destroy(kvra2_verify_options* options) { delete options; }

int kvra2_verify_options_set_dpi(kvra2_verify_options* options, double dpi) {
    if (options == nullptr || !(dpi == 0 || (dpi >= kvra2::kSmallestDpi && dpi <= kvra2::kLargestDpi)))
        return KVRA2_ERROR_ARGUMENT;
    options->value.dpi = dpi;
    return KVRA2_OK;
}

int kvra2_verify_options_set_expected(kvra2_verify_options* options, const char* data, size_t length) {
    if (options == nullptr || (data != nullptr && length > kvra2::kLargestObjectBytes)) return KVRA2_ERROR_ARGUMENT;
    return guardedCall([&]() -> int {
        if (data == nullptr) {
            options->value.expected.reset();
        } else {
            options->value.expected = std::string(data, length);
        }
        return KVRA2_OK;
    });
}

int kvra2_verify_file(const char* path, const kvra2_verify_options* options, kvra2_verification** verification) {
    if (verification == nullptr) return KVRA2_ERROR_ARGUMENT;
    *verification = nullptr;
    if (path == nullptr) return KVRA2_ERROR_ARGUMENT;
    return guardedCall([&]() -> int {
        auto made = std::make_unique<kvra2_verification>();
        made->result.file = path;
        std::string problem;
        if (!kvra2::loadReflectanceImage(path, made->image, problem)) {
            made->unreadable = true;
            made->result.problem = problem;
            made->text = kvra2::textReport(made->result);
            made->json = kvra2::jsonReport(made->result);
            *verification = made.release();
            return KVRA2_ERROR_DATA;
        }
        return verifyInto(std::move(made), options, verification);
    });
}

int kvra2_verify_grey(const unsigned char* pixels, int width, int height, size_t stride,
                      const kvra2_verify_options* options, kvra2_verification** verification) {
    if (verification == nullptr) return KVRA2_ERROR_ARGUMENT;
    *verification = nullptr;
    if (pixels == nullptr || width < 1 || height < 1 || stride < static_cast<size_t>(width) ||
        !kvra2::rowsSpan(static_cast<size_t>(height), stride, static_cast<size_t>(width))) {
        return KVRA2_ERROR_ARGUMENT;
    }
    return guardedCall([&]() -> int {
        auto made = std::make_unique<kvra2_verification>();
        std::string problem;
        if (!kvra2::sizeReflectanceImage(made->image, width, height, problem)) return KVRA2_ERROR_ARGUMENT;
        // Each grey level's reflectance once: the image may have 2^28 pixels.
        std::array<float, 256> reflectances{};
        for (std::size_t level = 0; level < reflectances.size(); ++level) {
            reflectances[level] = static_cast<float>(level) / 255.0F;
        }
        float* reflectance = made->image.reflectance.data();
        for (int y = 0; y < height; ++y) {
            const unsigned char* row = pixels + static_cast<size_t>(y) * stride;
            for (int x = 0; x < width; ++x) *reflectance++ = reflectances[row[x]];
        }
        return verifyInto(std::move(made), options, verification);
    });
}

void kvra2_verification_destroy(kvra2_verification* verification) { delete verification; }

int kvra2_verification_found(const kvra2_verification* verification) {
    return verification != nullptr && verification->result.found ? 1 : 0;
}

const char* kvra2_verification_problem(const kvra2_verification* verification) {
    return verification != nullptr ? verification->result.problem.c_str() : "";
}

double kvra2_verification_grade(const kvra2_verification* verification) {
    return verification != nullptr ? verification->result.grade : 0;
}

const char* kvra2_verification_grade_text(const kvra2_verification* verification) {
    return verification != nullptr ? verification->result.gradeText.c_str() : "";
}

const char* kvra2_verification_data(const kvra2_verification* verification, size_t* length, int* gs1) {
    if (length != nullptr) *length = verification != nullptr ? verification->result.data.size() : 0;
    if (gs1 != nullptr) *gs1 = verification != nullptr && verification->result.gs1 ? 1 : 0;
    return verification != nullptr ? verification->result.data.c_str() : "";
}

int kvra2_verification_expected(const kvra2_verification* verification) {
    return verification != nullptr ? verification->result.expectedMatch : -1;
}

int kvra2_verification_outcome(const kvra2_verification* verification, double minimum_grade, int* outcome) {
    if (verification == nullptr || outcome == nullptr || !(minimum_grade >= 0 && minimum_grade <= 4)) {
        return KVRA2_ERROR_ARGUMENT;
    }
    const kvra2::Verification& result = verification->result;
    if (verification->unreadable) {
        *outcome = KVRA2_VERIFY_UNREADABLE;
    } else if (!result.found) {
        *outcome = KVRA2_VERIFY_NOT_FOUND;
    } else {
        // The grade as written, to one decimal, is the figure that must
        // meet the threshold: 1.45 written "1.4" is below C.
        const double written = static_cast<double>(std::lround(result.grade * 10)) / 10;
        const bool met = written + kvra2::kThresholdTolerance >= minimum_grade && result.expectedMatch != 0;
        *outcome = met ? KVRA2_VERIFY_MET : KVRA2_VERIFY_BELOW;
    }
    return KVRA2_OK;
}

size_t kvra2_verification_line_count(const kvra2_verification* verification) {
    return verification != nullptr ? verification->result.lines.size() : 0;
}

int kvra2_verification_line(const kvra2_verification* verification, size_t index, kvra2_scan_line* line) {
    if (verification == nullptr || line == nullptr || index >= verification->result.lines.size()) {
        return KVRA2_ERROR_ARGUMENT;
    }
    const kvra2::ScanLine& scan = verification->result.lines[index];
    *line = kvra2_scan_line{};
    line->grade = scan.grade;
    line->decoded = scan.decode.decoded ? 1 : 0;
    line->symbol_contrast = scan.parameters.symbolContrast;
    line->minimum_reflectance = scan.parameters.rmin;
    line->maximum_reflectance = scan.parameters.rmax;
    line->minimum_edge_contrast = scan.modulation * scan.parameters.symbolContrast;
    line->modulation = scan.modulation;
    line->defects = scan.defects;
    line->decodability = scan.decode.decoded ? scan.decode.decodability : 0;
    line->quiet_zone_left = scan.quietLeft;
    line->quiet_zone_right = scan.quietRight;
    line->grade_decode = scan.grades.decode;
    line->grade_symbol_contrast = scan.grades.symbolContrast;
    line->grade_minimum_reflectance = scan.grades.minimumReflectance;
    line->grade_minimum_edge_contrast = scan.grades.minimumEdgeContrast;
    line->grade_modulation = scan.grades.modulation;
    line->grade_defects = scan.grades.defects;
    line->grade_decodability = scan.grades.decodability;
    line->grade_quiet_zones = scan.grades.quietZones;
    return KVRA2_OK;
}

size_t kvra2_verification_print_fault_count(const kvra2_verification* verification) {
    return verification != nullptr ? verification->result.printFaults.size() : 0;
}

int kvra2_verification_print_fault(const kvra2_verification* verification, size_t index, kvra2_print_fault* fault) {
    if (verification == nullptr || fault == nullptr || index >= verification->result.printFaults.size()) {
        return KVRA2_ERROR_ARGUMENT;
    }
    const kvra2::PrintLineFault& found = verification->result.printFaults[index];
    *fault = kvra2_print_fault{};
    fault->white = found.white ? 1 : 0;
    fault->along_bars = found.alongBars ? 1 : 0;
    fault->from_top = found.fromTop ? 1 : 0;
    fault->position = found.position;
    fault->dot = found.dot;
    fault->width = found.widthPixels;
    fault->head_dpi = found.headDpi;
    fault->element = found.element;
    fault->reflectance = found.reflectance;
    fault->bar_reflectance = found.barReflectance;
    return KVRA2_OK;
}

int kvra2_verification_size(const kvra2_verification* verification, double* module_mm, double* bar_height_mm,
                            double* length_mm) {
    if (verification == nullptr) return KVRA2_ERROR_ARGUMENT;
    if (!verification->result.measures) return KVRA2_ERROR_DATA;
    const kvra2::SymbolMeasures& measures = *verification->result.measures;
    if (module_mm != nullptr) *module_mm = measures.moduleMm;
    if (bar_height_mm != nullptr) *bar_height_mm = measures.barHeightMm;
    if (length_mm != nullptr) *length_mm = measures.lengthMm;
    return KVRA2_OK;
}

const char* kvra2_verification_report(const kvra2_verification* verification, int format) {
    if (verification == nullptr) return nullptr;
    if (format == KVRA2_VERIFY_REPORT_TEXT) return verification->text.c_str();
    if (format == KVRA2_VERIFY_REPORT_JSON) return verification->json.c_str();
    return nullptr;
}

size_t kvra2_verification_cause_count(const kvra2_verification* verification) {
    return verification != nullptr ? verification->result.causes.size() : 0;
}

const char* kvra2_verification_cause(const kvra2_verification* verification, size_t index) {
    if (verification == nullptr || index >= verification->result.causes.size()) return nullptr;
    return verification->result.causes[index].c_str();
}

int kvra2_verification_picture(const kvra2_verification* verification, unsigned char** png, size_t* length) {
    if (verification == nullptr || png == nullptr || length == nullptr) return KVRA2_ERROR_ARGUMENT;
    *png = nullptr;
    *length = 0;
    return guardedCall([&]() -> int {
        std::string bytes;
        if (!kvra2::reportPicture(verification->result, verification->image, bytes)) {
            return KVRA2_ERROR_UNSUPPORTED;
        }
        auto* copy = static_cast<unsigned char*>(std::malloc(bytes.size()));
        if (copy == nullptr) return KVRA2_ERROR_NO_MEMORY;
        std::copy(bytes.begin(), bytes.end(), copy);
        *png = copy;
        *length = bytes.size();
        return KVRA2_OK;
    });
}

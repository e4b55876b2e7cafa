#include "verify/verify_command.h"

#include "cli/verify_options.h"
#include "output/temporary_file.h"

#include <kvra2/symbol.h>
#include <kvra2/verify.h>

#include <cmath>
#include <cstdio>
#include <memory>

namespace {

constexpr int kExitBelowGrade = 1;
constexpr int kExitUsage = 2;
constexpr int kExitUnreadable = 3;

struct VerificationFree {
    void operator()(kvra2_verification* verification) const { kvra2_verification_destroy(verification); }
};
struct OptionsFree {
    void operator()(kvra2_verify_options* options) const { kvra2_verify_options_destroy(options); }
};
struct BytesFree {
    void operator()(unsigned char* bytes) const { kvra2_free(bytes); }
};

bool writePicture(const kvra2_verification* verification, const std::string& path) {
    unsigned char* bytes = nullptr;
    std::size_t length = 0;
    const int status = kvra2_verification_picture(verification, &bytes, &length);
    const std::unique_ptr<unsigned char, BytesFree> owned(bytes);
    if (status != KVRA2_OK) {
        std::fprintf(stderr, "kvra2 verify: no report picture: %s\n", kvra2_status_text(status));
        return false;
    }
    WriteError error;
    std::optional<TemporaryFile> file = createTemporaryBeside(path, error);
    if (file) {
        if (int failure = writeToTemporary(*file, bytes, length); failure != 0) {
            discardTemporary(*file);
            error = systemError(failure);
        } else if (commitTemporary(*file, path, error)) {
            return true;
        }
    }
    std::fprintf(stderr, "kvra2 verify: cannot write %s: %s\n", path.c_str(), error.reason.c_str());
    return false;
}

}  // namespace

int runVerifyCommand(int argc, char** argv) {
    VerifyToolOptions options;
    std::string error;
    switch (parseVerifyOptions(argc, argv, options, error)) {
    case ParseOutcome::Help: printVerifyHelp(stdout); return 0;
    case ParseOutcome::UsageError: std::fprintf(stderr, "kvra2 verify: %s\n", error.c_str()); return kExitUsage;
    default: break;
    }
    kvra2_verify_options* rawOptions = nullptr;
    if (kvra2_verify_options_create(&rawOptions) != KVRA2_OK) {
        std::fputs("kvra2 verify: out of memory\n", stderr);
        return kExitUsage;
    }
    const std::unique_ptr<kvra2_verify_options, OptionsFree> verifyOptions(rawOptions);
    kvra2_verify_options_set_dpi(rawOptions, options.dpi);
    if (options.expected)
        kvra2_verify_options_set_expected(rawOptions, options.expected->data(), options.expected->size());
    kvra2_verification* raw = nullptr;
    const int status = kvra2_verify_file(options.image.c_str(), rawOptions, &raw);
    const std::unique_ptr<kvra2_verification, VerificationFree> verification(raw);
    if (status != KVRA2_OK) {
        std::fprintf(stderr, "kvra2 verify: %s\n",
                     raw != nullptr ? kvra2_verification_problem(raw) : kvra2_status_text(status));
        return status == KVRA2_ERROR_DATA ? kExitUnreadable : kExitUsage;
    }
    const char* report =
        kvra2_verification_report(raw, options.json ? KVRA2_VERIFY_REPORT_JSON : KVRA2_VERIFY_REPORT_TEXT);
    std::fputs(report != nullptr ? report : "", stdout);
    std::fflush(stdout);
    bool pictureWritten = true;
    if (options.reportPicture) pictureWritten = writePicture(raw, *options.reportPicture);
    if (!kvra2_verification_found(raw)) {
        std::fprintf(stderr, "kvra2 verify: %s in %s\n", kvra2_verification_problem(raw), options.image.c_str());
        return kExitUsage;
    }
    if (!pictureWritten) return kExitUsage;
    // A grade is written to one decimal: it is that figure that must meet
    // the threshold.
    const double grade = static_cast<double>(std::lround(kvra2_verification_grade(raw) * 10)) / 10;
    const bool carriesData = kvra2_verification_expected(raw) != 0;
    return grade + 1e-9 >= options.minimumGrade && carriesData ? 0 : kExitBelowGrade;
}

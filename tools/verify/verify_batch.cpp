#include "verify/verify_batch.h"

#include "text/printable_text.h"
#include "verify/verification_handle.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

namespace {

struct ImageResult {
    bool done = false;
    int outcome = KVRA2_VERIFY_UNREADABLE;
    std::string line;  // as printed, with its newline
};

const char* outcomeName(int outcome) {
    switch (outcome) {
    case KVRA2_VERIFY_MET: return "pass";
    case KVRA2_VERIFY_BELOW: return "fail";
    case KVRA2_VERIFY_NOT_FOUND: return "not_found";
    default: return "unreadable";
    }
}

std::string textLine(const std::string& path, const kvra2_verification* verification, int outcome,
                     double minimumGrade) {
    std::string line = printableText(path) + ": ";
    if (outcome == KVRA2_VERIFY_UNREADABLE || outcome == KVRA2_VERIFY_NOT_FOUND) {
        line += outcome == KVRA2_VERIFY_NOT_FOUND ? "no symbol: " : "unreadable: ";
        line += printableText(verification != nullptr ? kvra2_verification_problem(verification) : "out of memory");
        return line + "\n";
    }
    const char* grade = kvra2_verification_grade_text(verification);
    line += std::string(outcomeName(outcome)) + " " + grade + " (" +
            gradeLetterOf(kvra2_verification_grade(verification)) + ")";
    if (outcome == KVRA2_VERIFY_BELOW) {
        if (kvra2_verification_expected(verification) == 0) {
            line += ": does not carry the expected data";
        } else {
            line += ": below " + thresholdText(minimumGrade);
            if (kvra2_verification_cause_count(verification) > 0)
                line += "; " + printableText(kvra2_verification_cause(verification, 0));
        }
    }
    return line + "\n";
}

// The library's report with the outcome first: one JSON object a line.
std::string jsonLine(const kvra2_verification* verification, int outcome) {
    std::string line = std::string("{\"outcome\":\"") + outcomeName(outcome) + "\"";
    const char* report =
        verification != nullptr ? kvra2_verification_report(verification, KVRA2_VERIFY_REPORT_JSON) : nullptr;
    if (report == nullptr || report[0] != '{') return line + ",\"found\":false,\"problem\":\"out of memory\"}\n";
    return line + "," + (report + 1);
}

ImageResult verifyImage(const std::string& path, const VerifyToolOptions& options,
                        const kvra2_verify_options* verifyOptions) {
    ImageResult result;
    kvra2_verification* raw = nullptr;
    kvra2_verify_file(path.c_str(), verifyOptions, &raw);
    const VerificationHandle verification(raw);
    if (raw != nullptr) kvra2_verification_outcome(raw, options.minimumGrade, &result.outcome);
    result.line =
        options.json ? jsonLine(raw, result.outcome) : textLine(path, raw, result.outcome, options.minimumGrade);
    result.done = true;
    return result;
}

class Results {
public:
    explicit Results(std::size_t count) : results_(count) {}
    bool claim(std::size_t& index) {
        index = next_++;
        return index < results_.size();
    }
    void finish(std::size_t index, ImageResult result) {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            results_[index] = std::move(result);
        }
        ready_.notify_all();
    }
    ImageResult take(std::size_t index) {
        std::unique_lock<std::mutex> lock(mutex_);
        ready_.wait(lock, [&] { return results_[index].done; });
        return std::move(results_[index]);
    }

private:
    std::atomic<std::size_t> next_{0};
    std::mutex mutex_;
    std::condition_variable ready_;
    std::vector<ImageResult> results_;
};

}  // namespace

int runVerifyBatch(const VerifyToolOptions& options, const kvra2_verify_options* verifyOptions) {
    const std::vector<std::string>& images = options.images;
    Results results(images.size());
    const auto work = [&] {
        for (std::size_t index = 0; results.claim(index);) {
            results.finish(index, verifyImage(images[index], options, verifyOptions));
        }
    };
    const std::size_t cores = std::max(1U, std::thread::hardware_concurrency());
    std::vector<std::thread> workers;
    for (std::size_t i = 0; i < std::min(cores, images.size()); ++i) {
        try {
            workers.emplace_back(work);
        } catch (const std::system_error&) {
            break;  // fewer workers, or none, when the system has no more threads
        }
    }
    if (workers.empty()) work();
    std::size_t counts[KVRA2_VERIFY_UNREADABLE + 1] = {};
    int worst = KVRA2_VERIFY_MET;
    for (std::size_t index = 0; index < images.size(); ++index) {
        const ImageResult result = results.take(index);
        std::fputs(result.line.c_str(), stdout);
        std::fflush(stdout);
        ++counts[result.outcome];
        worst = std::max(worst, result.outcome);
    }
    for (std::thread& worker : workers) worker.join();
    if (options.json) {
        std::printf(
            "{\"summary\":{\"images\":%zu,\"pass\":%zu,\"fail\":%zu,\"not_found\":%zu,\"unreadable\":%zu,"
            "\"min_grade\":%.1f}}\n",
            images.size(), counts[KVRA2_VERIFY_MET], counts[KVRA2_VERIFY_BELOW], counts[KVRA2_VERIFY_NOT_FOUND],
            counts[KVRA2_VERIFY_UNREADABLE], options.minimumGrade);
    } else {
        std::printf("%zu images: %zu pass, %zu fail, %zu no symbol, %zu unreadable (pass: %s and up)\n", images.size(),
                    counts[KVRA2_VERIFY_MET], counts[KVRA2_VERIFY_BELOW], counts[KVRA2_VERIFY_NOT_FOUND],
                    counts[KVRA2_VERIFY_UNREADABLE], thresholdText(options.minimumGrade).c_str());
    }
    return worst;
}

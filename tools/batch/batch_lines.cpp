#include "batch/batch_lines.h"

#include "job/data_line.h"

#include <cerrno>
#include <cstring>

namespace {

constexpr const char* kStandardInput = "-";
constexpr const char kByteOrderMark[] = "\xEF\xBB\xBF";

}  // namespace

// Read with the C library's stdio rather than iostreams: a program that
// includes <iostream> sets up its standard streams and locale at start-up,
// which every one-label run would pay for.
bool BatchLines::open(const std::string& path, bool wantTotal, std::string& error) {
    path_ = path;
    in_ = path == kStandardInput ? stdin : std::fopen(path.c_str(), "rb");
    if (in_ == nullptr) {
        error = "cannot read '" + path + "': " + std::strerror(errno);
        return false;
    }
    if (wantTotal && !countLines()) {
        error = *this->error();
        return false;
    }
    return true;
}

BatchLines::~BatchLines() {
    if (in_ != nullptr && in_ != stdin) std::fclose(in_);
}

bool BatchLines::readLine(std::string& line) {
    // The first line may carry a byte order mark besides its text.
    const std::size_t mark = atStart_ ? sizeof kByteOrderMark - 1 : 0;
    const LineRead read = readLineWithin(in_, kLongestDataLine + mark, line);
    if (read == LineRead::End) return false;
    if (read == LineRead::Failed) {
        failed_ = true;
        failure_ = std::strerror(errno);
        return false;
    }
    ++linesRead_;
    if (atStart_ && line.compare(0, mark, kByteOrderMark) == 0) line.erase(0, mark);
    atStart_ = false;
    if (read == LineRead::TooLong || line.size() > kLongestDataLine) {
        failed_ = true;
        failure_ = "line " + std::to_string(linesRead_) + " is " + tooLongReason();
        return false;
    }
    return true;
}

// A file that can be read again is counted in a first pass that keeps
// nothing; one that cannot is read whole, as the count needs.
bool BatchLines::countLines() {
    const long start = std::ftell(in_);
    if (start >= 0 && std::fseek(in_, 0, SEEK_END) == 0 && std::fseek(in_, start, SEEK_SET) == 0) {
        std::size_t lines = 0;
        std::string line;
        while (readLine(line)) ++lines;
        if (failed_) return false;
        std::clearerr(in_);
        atStart_ = true;
        linesRead_ = 0;
        if (std::fseek(in_, start, SEEK_SET) != 0) {
            failed_ = true;
            failure_ = std::strerror(errno);
            return false;
        }
        total_ = lines;
        return true;
    }
    readWhole_.emplace();
    std::string line;
    while (readLine(line)) readWhole_->push_back(std::move(line));
    if (failed_) return false;
    total_ = readWhole_->size();
    return true;
}

bool BatchLines::next(std::string& line) {
    if (readWhole_) {
        if (readWhole_->empty()) return false;
        line = std::move(readWhole_->front());
        readWhole_->pop_front();
        return true;
    }
    return !failed_ && readLine(line);
}

std::optional<std::string> BatchLines::error() const {
    if (!failed_) return std::nullopt;
    return "cannot read '" + path_ + "': " + failure_;
}

// The North American coupon structures of (8110) and (8112), as the
// North American Coupon Application Guideline lays them out: fields read in
// order, many of them led by a digit (VLI) that gives their length.
#include "gs1/gs1_linter_families.h"

namespace kvra2 {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Reads the fields one after another; the first problem stops the reading.
class CouponReader {
public:
    explicit CouponReader(const std::string& data) : data_(data) {}

    bool atEnd() const { return at_ >= data_.size(); }
    const std::string& problem() const { return problem_; }
    bool failed() const { return !problem_.empty(); }

    // A field of fixed length; empty when the data ends first.
    std::string take(std::size_t length, const char* field) {
        if (failed()) return "";
        if (data_.size() - at_ < length) {
            problem_ = std::string(field) + " is missing or cut short";
            return "";
        }
        std::string text = data_.substr(at_, length);
        at_ += length;
        return text;
    }

    // One digit that must be among the allowed ones; -1 on a problem.
    int code(const char* allowed, const char* field) {
        std::string digit = take(1, field);
        if (failed()) return -1;
        if (std::string(allowed).find(digit[0]) == std::string::npos) {
            problem_ = std::string(field) + " " + digit + " is not one of " + allowed;
            return -1;
        }
        return digit[0] - '0';
    }

    // A VLI digit, then a field of VLI + offset digits.
    std::string lengthLed(const char* allowed, int offset, const char* field) {
        std::string vliName = std::string(field) + " VLI";
        int vli = code(allowed, vliName.c_str());
        return failed() ? "" : take(static_cast<std::size_t>(vli) + static_cast<std::size_t>(offset), field);
    }

    void fail(const std::string& problem) {
        if (!failed()) problem_ = problem;
    }

private:
    const std::string& data_;
    std::size_t at_ = 0;
    std::string problem_;
};

void readPurchase(CouponReader& reader, const char* requirement, const char* code, const char* family) {
    reader.lengthLed("12345", 0, requirement);
    reader.code("012349", code);
    reader.take(3, family);
}

// VLI 9: the primary company prefix applies and no prefix follows.
void readPurchaseCompanyPrefix(CouponReader& reader, const std::string& field) {
    int vli = reader.code("01234569", (field + " VLI").c_str());
    if (vli >= 0 && vli != 9) reader.take(static_cast<std::size_t>(vli) + 6, field.c_str());
}

std::string digitsProblem(const std::string& data) {
    for (std::size_t i = 0; i < data.size(); ++i) {
        if (!isDigit(data[i]))
            return "coupon data holds digits only; character " + std::to_string(i + 1) + " is not one";
    }
    return "";
}

}  // namespace

std::string lintCouponCode(const std::string& component, const Gs1LintContext& context) {
    std::string digits = digitsProblem(component);
    if (!digits.empty()) return digits;
    CouponReader reader(component);
    reader.lengthLed("0123456", 6, "primary GS1 Company Prefix");
    reader.take(6, "offer code");
    reader.lengthLed("12345", 0, "save value");
    readPurchase(reader, "primary purchase requirement", "primary purchase requirement code",
                 "primary purchase family code");
    std::string expiry;
    std::string start;
    char last = '0';
    while (!reader.failed() && !reader.atEnd()) {
        std::string indicator = reader.take(1, "optional field indicator");
        if (indicator[0] <= last) {
            reader.fail("optional field " + indicator + " is out of order or repeated");
            break;
        }
        last = indicator[0];
        switch (indicator[0]) {
        case '1':
            reader.code("0123", "additional purchase rules code");
            readPurchase(reader, "second purchase requirement", "second purchase requirement code",
                         "second purchase family code");
            readPurchaseCompanyPrefix(reader, "second purchase GS1 Company Prefix");
            break;
        case '2':
            readPurchase(reader, "third purchase requirement", "third purchase requirement code",
                         "third purchase family code");
            readPurchaseCompanyPrefix(reader, "third purchase GS1 Company Prefix");
            break;
        case '3': expiry = reader.take(6, "expiration date"); break;
        case '4': start = reader.take(6, "start date"); break;
        case '5': reader.lengthLed("0123456789", 6, "serial number"); break;
        case '6': reader.lengthLed("1234567", 6, "retailer GS1 Company Prefix or GLN"); break;
        case '9':
            reader.code("01256", "save value code");
            reader.code("012", "save value applies to item");
            reader.take(1, "store coupon flag");
            reader.code("01", "don't multiply flag");
            break;
        default: reader.fail("optional field indicator " + indicator + " does not exist");
        }
    }
    if (reader.failed()) return reader.problem();
    for (const std::string* date : {&expiry, &start}) {
        if (date->empty()) continue;
        std::string problem = lintTwoDigitYearDate(*date, false, context);
        if (!problem.empty()) return (date == &expiry ? "expiration date: " : "start date: ") + problem;
    }
    if (!expiry.empty() && !start.empty() &&
        gs1FullYear(std::stoi(start.substr(0, 2)), context.currentYear) * 10000 + std::stoi(start.substr(2)) >
            gs1FullYear(std::stoi(expiry.substr(0, 2)), context.currentYear) * 10000 + std::stoi(expiry.substr(2))) {
        return "start date " + start + " is after the expiration date " + expiry;
    }
    return "";
}

std::string lintCouponPositiveOffer(const std::string& component) {
    std::string digits = digitsProblem(component);
    if (!digits.empty()) return digits;
    CouponReader reader(component);
    reader.code("01", "coupon format");
    reader.lengthLed("0123456", 6, "coupon funder ID");
    reader.take(6, "offer code");
    reader.lengthLed("0123456789", 6, "serial number");
    if (!reader.failed() && !reader.atEnd()) reader.fail("data follows the serial number");
    return reader.problem();
}

}  // namespace kvra2

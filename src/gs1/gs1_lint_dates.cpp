// Dates and times as GS1 writes them: YYMMDD with GS1's sliding century,
// YYYYMMDD, day 00 where the linter allows it, HH, MI, SS and HHMI.
#include "gs1/gs1_linter_families.h"

namespace kvra2 {

namespace {

const char* const kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                               "July",    "August",   "September", "October", "November", "December"};

int number(const std::string& text, std::size_t at, std::size_t length) { return std::stoi(text.substr(at, length)); }

std::string two(int value) { return (value < 10 ? "0" : "") + std::to_string(value); }

std::string dateProblem(int year, int month, int day, bool dayZeroAllowed) {
    if (month < 1 || month > 12) return "month " + two(month) + " does not exist";
    if (day == 0 && dayZeroAllowed) return "";
    if (day < 1 || day > daysInMonth(year, month)) {
        return "day " + two(day) + " does not exist in " + kMonths[month - 1] + " " + std::to_string(year);
    }
    return "";
}

}  // namespace

int daysInMonth(int year, int month) {
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

// GS1's century rule: a year more than 50 ahead is of the last
// century, one 50 or more behind of the next.
int gs1FullYear(int twoDigitYear, int currentYear) {
    int century = currentYear / 100 * 100;
    int difference = twoDigitYear - currentYear % 100;
    if (difference >= 51) return century - 100 + twoDigitYear;
    if (difference > -50) return century + twoDigitYear;
    return century + 100 + twoDigitYear;
}

std::string lintTwoDigitYearDate(const std::string& component, bool dayZeroAllowed, const Gs1LintContext& context) {
    if (component.size() != 6) return "a date YYMMDD needs six digits";
    int year = gs1FullYear(number(component, 0, 2), context.currentYear);
    return dateProblem(year, number(component, 2, 2), number(component, 4, 2), dayZeroAllowed);
}

std::string lintFourDigitYearDate(const std::string& component, bool dayZeroAllowed) {
    if (component.size() != 8) return "a date YYYYMMDD needs eight digits";
    return dateProblem(number(component, 0, 4), number(component, 4, 2), number(component, 6, 2), dayZeroAllowed);
}

std::string lintHour(const std::string& component) {
    if (component.size() != 2) return "an hour HH needs two digits";
    int hour = number(component, 0, 2);
    return hour > 23 ? "hour " + two(hour) + " does not exist" : "";
}

std::string lintMinute(const std::string& component) {
    if (component.size() != 2) return "a minute MI needs two digits";
    int minute = number(component, 0, 2);
    return minute > 59 ? "minute " + two(minute) + " does not exist" : "";
}

std::string lintSecond(const std::string& component) {
    if (component.size() != 2) return "a second SS needs two digits";
    int second = number(component, 0, 2);
    return second > 59 ? "second " + two(second) + " does not exist" : "";
}

std::string lintHourMinute(const std::string& component) {
    if (component.size() != 4) return "a time HHMI needs four digits";
    std::string problem = lintHour(component.substr(0, 2));
    return problem.empty() ? lintMinute(component.substr(2, 2)) : problem;
}

}  // namespace kvra2

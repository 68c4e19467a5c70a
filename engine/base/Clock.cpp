/*
 * Gives the time either from the system or from a fixed start plus the seconds added by `advance`,
 * and converts between that and local-time text. Parsing checks the shape first, then the ranges,
 * and only then lets `mktime` convert, since each step relies on the one before.
 */
#include "engine/base/Clock.h"

#include <cctype>
#include <cmath>
#include "engine/base/ServiceSlot.h"

namespace ng {

namespace {

constexpr const char* kLocalFormat = "%Y-%m-%d %H:%M:%S";
// 'd' stands for one decimal digit; everything else must match as it stands.
constexpr const char* kLocalPattern = "dddd-dd-dd dd:dd:dd";

bool matchesPattern(const std::string& text) {
    const std::string pattern = kLocalPattern;
    if (text.size() != pattern.size()) {
        return false;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The cast matters because `isdigit` is undefined for negative `char` values, which bytes
        // beyond ASCII can be.
        const bool digit = std::isdigit(static_cast<unsigned char>(text[i])) != 0;
        if (pattern[i] == 'd' ? !digit : text[i] != pattern[i]) {
            return false;
        }
    }
    return true;
}

// Expects text that passed `matchesPattern`: the slice is then all digits and `stoi` cannot throw.
int number(const std::string& text, std::size_t at, std::size_t length) {
    return std::stoi(text.substr(at, length));
}

bool isLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int daysInMonth(int year, int month) {
    constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // February 2024 has 29 days, February 1900 has 28. `month` must be 1 to 12, as it indexes the
    // table.
    return month == 2 && isLeapYear(year) ? 29 : kDays[month - 1];
}

}  // namespace

Clock& Clock::getInstance() {
    return ServiceSlot<Clock>::current();
}

std::time_t Clock::now() const {
    if (!fixed_) {
        return std::time(nullptr);
    }
    // Fractions stay in `elapsed_` and count later: with start 1000, three steps of 0.25 still
    // give 1000 and the fourth gives 1001.
    return start_ + static_cast<std::time_t>(std::floor(elapsed_));
}

void Clock::setFixed(std::time_t start) {
    fixed_ = true;
    start_ = start;
    elapsed_ = 0;
}

void Clock::setReal() {
    fixed_ = false;
    elapsed_ = 0;
}

void Clock::advance(double dt) {
    if (fixed_ && std::isfinite(dt) && dt > 0) {
        elapsed_ += dt;
    }
}

std::optional<std::time_t> Clock::parseLocal(const std::string& text) {
    if (!matchesPattern(text)) {
        return std::nullopt;
    }
    std::tm fields{};
    fields.tm_year = number(text, 0, 4) - 1900;
    fields.tm_mon = number(text, 5, 2) - 1;
    fields.tm_mday = number(text, 8, 2);
    fields.tm_hour = number(text, 11, 2);
    fields.tm_min = number(text, 14, 2);
    fields.tm_sec = number(text, 17, 2);
    // Lets `mktime` work out whether daylight saving time applies on that date.
    fields.tm_isdst = -1;
    const int year = fields.tm_year + 1900;
    const int month = fields.tm_mon + 1;
    // `mktime` would quietly carry 30 February over into March, so such dates are refused first.
    // The month is tested before `daysInMonth` uses it.
    if (month < 1 || month > 12 || fields.tm_mday < 1 ||
        fields.tm_mday > daysInMonth(year, month) || fields.tm_hour > 23 || fields.tm_min > 59 ||
        fields.tm_sec > 59) {
        return std::nullopt;
    }
    std::time_t time = std::mktime(&fields);
    if (time == static_cast<std::time_t>(-1)) {
        return std::nullopt;
    }
    return time;
}

std::string Clock::localDateString() const {
    const std::time_t time = now();
    std::tm local{};
    localtime_r(&time, &local);
    char text[32];
    std::strftime(text, sizeof text, kLocalFormat, &local);
    return text;
}

}  // namespace ng

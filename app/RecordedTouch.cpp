#include "app/RecordedTouch.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/LineFields.h"

namespace nestguard {

namespace {

constexpr std::array<std::string_view, 4> kPhaseNames = {"began", "moved", "ended", "cancelled"};

std::string_view phaseName(ng::TouchPhase phase) {
    return kPhaseNames[static_cast<std::size_t>(phase)];
}

std::optional<ng::TouchPhase> phaseNamed(std::string_view name) {
    for (std::size_t i = 0; i < kPhaseNames.size(); ++i) {
        if (kPhaseNames[i] == name) {
            return static_cast<ng::TouchPhase>(i);
        }
    }
    return std::nullopt;
}

// The shortest text with `format` ("%.*f" or "%.*e") that reads back as `value`, trying
// more digits up to `maxDigits`; "" when none does.
std::string shortestWith(const char* format, float value, int maxDigits) {
    std::array<char, 64> buffer{};
    for (int digits = 0; digits <= maxDigits; ++digits) {
        std::snprintf(buffer.data(), buffer.size(), format, digits, static_cast<double>(value));
        if (std::strtof(buffer.data(), nullptr) == value) {
            return buffer.data();
        }
    }
    return "";
}

// The shortest text that reads back as the same float, plain or with an exponent, plain when
// both are as short (as std::to_chars writes it; written with snprintf, as not every C++
// library has to_chars for floats).
void appendNumber(std::string& out, float value) {
    constexpr int kFixedDigits = 45;    // the smallest float has 45 decimals
    constexpr int kExponentDigits = 8;  // nine significant digits always read back
    std::string fixed = shortestWith("%.*f", value, kFixedDigits);
    std::string exponent = shortestWith("%.*e", value, kExponentDigits);
    out +=
        !fixed.empty() && (exponent.empty() || fixed.size() <= exponent.size()) ? fixed : exponent;
}

}  // namespace

std::string formatRecordedTouch(const RecordedTouch& touch) {
    std::string line = std::to_string(touch.frame);
    line += ' ';
    line += phaseName(touch.phase);
    line += ' ';
    line += std::to_string(touch.id);
    line += ' ';
    appendNumber(line, touch.location.x);
    line += ' ';
    appendNumber(line, touch.location.y);
    return line;
}

std::optional<RecordedTouch> parseRecordedTouch(std::string_view line) {
    if (isCommentLine(line)) {
        return std::nullopt;
    }
    std::vector<std::string_view> fields = splitFields(line);
    if (fields.size() != 5) {
        return std::nullopt;
    }
    std::optional<long> frame = parseWholeNumber<long>(fields[0]);
    std::optional<ng::TouchPhase> phase = phaseNamed(fields[1]);
    std::optional<int> id = parseWholeNumber<int>(fields[2]);
    std::optional<float> x = parseCoordinate(fields[3]);
    std::optional<float> y = parseCoordinate(fields[4]);
    if (!frame || *frame < 1 || !phase || !id || *id < 0 || !x || !y) {
        return std::nullopt;
    }
    return RecordedTouch{*frame, *phase, *id, {*x, *y}};
}

}  // namespace nestguard

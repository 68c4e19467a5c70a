#include "app/RecordedTouch.h"

#include <array>
#include <charconv>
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

// The shortest text that reads back as the same float.
void appendNumber(std::string& out, float value) {
    std::array<char, 32> buffer{};
    auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    out.append(buffer.data(), error == std::errc() ? end : buffer.data());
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

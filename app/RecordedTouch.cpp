#include "app/RecordedTouch.h"

#include <array>
#include <charconv>
#include <cmath>
#include <vector>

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

std::vector<std::string_view> splitFields(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t at = 0;
    while (at < line.size()) {
        std::size_t start = line.find_first_not_of(" \t\r", at);
        if (start == std::string_view::npos) {
            break;
        }
        std::size_t end = line.find_first_of(" \t\r", start);
        end = end == std::string_view::npos ? line.size() : end;
        fields.push_back(line.substr(start, end - start));
        at = end;
    }
    return fields;
}

// The whole field must be the number.
template <typename T>
std::optional<T> parseNumber(std::string_view text) {
    T value{};
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

std::optional<float> parseCoordinate(std::string_view text) {
    std::optional<float> value = parseNumber<float>(text);
    if (!value || !std::isfinite(*value)) {
        return std::nullopt;
    }
    return value;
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

bool isRecordingComment(std::string_view line) {
    std::size_t start = line.find_first_not_of(" \t\r");
    return start == std::string_view::npos || line[start] == '#';
}

std::optional<RecordedTouch> parseRecordedTouch(std::string_view line) {
    if (isRecordingComment(line)) {
        return std::nullopt;
    }
    std::vector<std::string_view> fields = splitFields(line);
    if (fields.size() != 5) {
        return std::nullopt;
    }
    std::optional<long> frame = parseNumber<long>(fields[0]);
    std::optional<ng::TouchPhase> phase = phaseNamed(fields[1]);
    std::optional<int> id = parseNumber<int>(fields[2]);
    std::optional<float> x = parseCoordinate(fields[3]);
    std::optional<float> y = parseCoordinate(fields[4]);
    if (!frame || *frame < 1 || !phase || !id || *id < 0 || !x || !y) {
        return std::nullopt;
    }
    return RecordedTouch{*frame, *phase, *id, {*x, *y}};
}

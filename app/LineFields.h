#pragma once

#include <charconv>
#include <optional>
#include <string_view>
#include <vector>

// Readers of the program's small line-based files (touch recordings, touch scripts): a line is
// fields separated by blanks or tabs.

// The fields of `line`, in order; blanks, tabs and a carriage return separate them.
std::vector<std::string_view> splitFields(std::string_view line);

// The number the whole field spells; nullopt when any of it is not the number.
template <typename T>
std::optional<T> parseWholeNumber(std::string_view text) {
    T value{};
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// A finite coordinate in design points.
std::optional<float> parseCoordinate(std::string_view text);

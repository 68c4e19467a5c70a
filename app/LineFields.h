#pragma once

#include <charconv>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nestguard {

// Readers of the program's small line-based files (touch recordings, touch scripts): a line is
// fields separated by blanks or tabs.

// True when `line` holds nothing to read: blank or a "#" comment.
bool isCommentLine(std::string_view line);

// Hands `read` each line of `text` that is not a comment line, with its number counted from 1;
// stops at the first line `read` refuses (returns false for), and returns false then.
using LineReader = std::function<bool(long number, const std::string& line)>;
bool readStatedLines(const std::string& text, const LineReader& read);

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

// Most characters of a line a message quotes: enough to recognise it, short enough for one
// terminal line.
constexpr std::size_t kMaxQuotedCharacters = 80;

// `text` in double quotes for a message on the terminal: at most kMaxQuotedCharacters of it
// (then "..." after the closing quote), with every control character, every byte that is not
// part of a UTF-8 character, the quote and the backslash escaped, so that nothing a file holds
// reaches the terminal as a control sequence.
std::string quotedExcerpt(std::string_view text);

}  // namespace nestguard

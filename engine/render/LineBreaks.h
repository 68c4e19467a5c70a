#pragma once

#include <functional>
#include <string>

namespace ng {

// Breaks UTF-8 text into lines no wider than `width` as `measure` (the drawn width of a line)
// tells, and joins them with '\n'; the text's own newlines stay. A line may break between any
// two characters of East Asian scripts and at spaces elsewhere (a word longer than a line
// stands alone on it). Closing punctuation ("，", "。", "）" ...) never starts a line and
// opening punctuation never ends one: the character before it goes down with it, so that no
// line holds a lone mark.
std::string breakLines(const std::string& text, float width,
                       const std::function<float(const std::string&)>& measure);

}  // namespace ng

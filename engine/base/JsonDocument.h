#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace ng {

// Parses the JSON text of a data file (layouts, scenes, skeletons, effects, fonts, the
// settings store). Walking, copying or writing a parsed value recurses once per nesting
// level, so a file nested a hundred thousand levels deep would exhaust the stack of whoever
// touches it later: arrays and objects nested deeper than kMaxNesting are left out (one log
// line names `source` and where the limit struck) and the rest of the file is kept.
class JsonDocument {
public:
    // Far beyond any file the editors write (about a dozen levels).
    static constexpr int kMaxNesting = 256;

    // The parsed value; nullopt (not logged: the caller knows what the file should have been)
    // when `text` is not valid JSON.
    static std::optional<nlohmann::json> parse(std::string_view text, const std::string& source);
};

}  // namespace ng

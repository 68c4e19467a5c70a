#include "engine/base/JsonDocument.h"

#include "engine/base/Log.h"

namespace ng {

namespace {

using Json = nlohmann::json;

struct TextPosition {
    int line = 1;
    int column = 1;
};

// Where an array or object first opens deeper than `limit`, found by counting brackets outside
// strings; nullopt when the text stays within the limit. The scan costs a small part of a
// parse, so files within the limit take the parser's quick path.
std::optional<TextPosition> findTooDeep(std::string_view text, int limit) {
    TextPosition at;
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (char c : text) {
        if (inString) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if ((c == '[' || c == '{') && ++depth > limit) {
            return at;
        } else if (c == ']' || c == '}') {
            --depth;
        }
        if (c == '\n') {
            ++at.line;
            at.column = 1;
        } else {
            ++at.column;
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<Json> JsonDocument::parse(std::string_view text, const std::string& source) {
    std::optional<TextPosition> tooDeep = findTooDeep(text, kMaxNesting);
    Json parsed;
    if (!tooDeep) {
        parsed = Json::parse(text, nullptr, false);
    } else {
        // `depth` counts the arrays and objects open around the one starting.
        Json::parser_callback_t withinLimit = [](int depth, Json::parse_event_t event, Json&) {
            bool opens = event == Json::parse_event_t::object_start ||
                         event == Json::parse_event_t::array_start;
            return !opens || depth < kMaxNesting;
        };
        parsed = Json::parse(text, withinLimit, false);
    }
    if (parsed.is_discarded()) {
        return std::nullopt;
    }
    if (tooDeep) {
        log("%s: nested deeper than %d levels at line %d, column %d; the deeper values are "
            "left out",
            source.c_str(), kMaxNesting, tooDeep->line, tooDeep->column);
    }
    return parsed;
}

}  // namespace ng

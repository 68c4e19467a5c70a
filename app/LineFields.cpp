/*
 * Cuts small text files into lines, fields and numbers, and quotes pieces of text for messages.
 * readStatedLines drives a callback line by line; splitFields and parseCoordinate take such a line
 * apart, and a field that is no number comes back as nullopt. quotedExcerpt walks its text one
 * UTF-8 character at a time and escapes what a terminal might act on. Nothing is kept between
 * calls.
 */
#include "app/LineFields.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

namespace nestguard {

namespace {

// The length of the well-formed UTF-8 character that starts `text`, 0 when none does (a stray
// continuation byte, a cut or overlong sequence, a surrogate, past U+10FFFF).
std::size_t utf8CharacterLength(std::string_view text) {
    // `text` must not be empty: its first byte is read before any length check.
    const auto byte = [&text](std::size_t at) { return static_cast<unsigned char>(text[at]); };
    const unsigned char lead = byte(0);
    std::size_t length = lead < 0x80                    ? 1
                         : lead >= 0xc2 && lead <= 0xdf ? 2
                         : lead >= 0xe0 && lead <= 0xef ? 3
                         : lead >= 0xf0 && lead <= 0xf4 ? 4
                                                        : 0;
    if (length == 0 || length > text.size()) {
        return 0;
    }
    // Drops the length bits of the lead byte. For 0xc3 0xa9 the length is 2, 0xc3 & 0x1f leaves 3,
    // and the loop makes (3 << 6) | 0x29 = 0xe9.
    char32_t code = length == 1 ? lead : lead & (0x7f >> length);
    for (std::size_t at = 1; at < length; ++at) {
        if ((byte(at) & 0xc0) != 0x80) {
            return 0;
        }
        code = (code << 6) | (byte(at) & 0x3f);
    }
    // Indexed by length: the smallest code that needs that many bytes, so 0xe0 0x80 0x80, which
    // spells 0 in three bytes, is refused.
    const char32_t lowest[] = {0, 0, 0x80, 0x800, 0x10000};
    const bool surrogate = code >= 0xd800 && code <= 0xdfff;
    return code < lowest[length] || surrogate || code > 0x10ffff ? 0 : length;
}

// C0 and C1 controls and DEL: what a terminal may take for a command.
bool isControl(std::string_view character) {
    const auto lead = static_cast<unsigned char>(character[0]);
    const bool c1 =
        character.size() == 2 && lead == 0xc2 && static_cast<unsigned char>(character[1]) < 0xa0;
    return lead < 0x20 || lead == 0x7f || c1;
}

void appendEscaped(std::string& out, std::string_view bytes) {
    for (unsigned char byte : bytes) {
        // Room for the backslash, the x, two digits and the closing null; the unsigned loop
        // variable keeps 0xff at two digits.
        char escape[5];
        std::snprintf(escape, sizeof escape, "\\x%02x", byte);
        out += escape;
    }
}

}  // namespace

bool isCommentLine(std::string_view line) {
    std::size_t start = line.find_first_not_of(" \t\r");
    return start == std::string_view::npos || line[start] == '#';
}

bool readStatedLines(const std::string& text, const LineReader& read) {
    std::istringstream lines(text);
    std::string line;
    for (long number = 1; std::getline(lines, line); ++number) {
        // Comment lines are skipped but still counted, so `number` is the line's place in the
        // whole text.
        if (!isCommentLine(line) && !read(number, line)) {
            return false;
        }
    }
    return true;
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
        // The fields are views into the characters behind `line` and must not outlive them;
        // readStatedLines overwrites its line on the next round.
        fields.push_back(line.substr(start, end - start));
        at = end;
    }
    return fields;
}

std::optional<float> parseCoordinate(std::string_view text) {
    // Spelled as from_chars reads a float (no sign but '-', no blank, no hexadecimal), and
    // read with strtof, as not every C++ library has from_chars for floats. strtof reads the
    // "C" locale's decimal point: the program never sets another.
    const bool plainStart = !text.empty() && (std::isdigit(static_cast<unsigned char>(text[0])) ||
                                              text[0] == '-' || text[0] == '.');
    const bool hexadecimal = text.find_first_of("xX") != std::string_view::npos;
    if (!plainStart || hexadecimal) {
        return std::nullopt;
    }
    const std::string spelled(text);
    char* end = nullptr;
    errno = 0;
    const float value = std::strtof(spelled.c_str(), &end);
    // "1.5x" stops short of the end, "1e99" sets ERANGE, and "-inf" passes both tests, so isfinite
    // has to refuse it.
    if (end != spelled.c_str() + spelled.size() || errno == ERANGE || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

std::string quotedExcerpt(std::string_view text) {
    std::string out = "\"";
    std::size_t at = 0;
    for (std::size_t characters = 0; at < text.size() && characters < kMaxQuotedCharacters;
         ++characters) {
        std::size_t length = utf8CharacterLength(text.substr(at));
        std::string_view character = text.substr(at, length == 0 ? 1 : length);
        if (length == 0 || isControl(character)) {
            appendEscaped(out, character);
        } else if (character == "\"" || character == "\\") {
            out += '\\';
            out += character;
        } else {
            out += character;
        }
        // A malformed byte counts as a character of length 1, so the loop moves on even through
        // broken text.
        at += character.size();
    }
    out += '"';
    if (at < text.size()) {
        out += "...";
    }
    return out;
}

}  // namespace nestguard

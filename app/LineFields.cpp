#include "app/LineFields.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>

namespace nestguard {

bool isCommentLine(std::string_view line) {
    std::size_t start = line.find_first_not_of(" \t\r");
    return start == std::string_view::npos || line[start] == '#';
}

bool readStatedLines(const std::string& text, const LineReader& read) {
    std::istringstream lines(text);
    std::string line;
    for (long number = 1; std::getline(lines, line); ++number) {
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
    if (end != spelled.c_str() + spelled.size() || errno == ERANGE || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

}  // namespace nestguard

#include "engine/render/LineBreaks.h"

#include <string_view>
#include <vector>

namespace ng {

namespace {

// Marks that close a phrase: never the first of a line.
constexpr std::string_view kNoLineStart[] = {
    "，", "。", "、", "；", "：", "！", "？", "）", "】", "」", "』", "》", "〉", "…",
    "—",  "％", "”",  "’",  ",",  ".",  ";",  ":",  "!",  "?",  ")",  "]",  "}",  "%"};
// Marks that open one: never the last of a line.
constexpr std::string_view kNoLineEnd[] = {"（", "【", "「", "『", "《", "〈",
                                           "“",  "‘",  "(",  "[",  "{"};

template <std::size_t N>
bool isOneOf(std::string_view unit, const std::string_view (&marks)[N]) {
    for (std::string_view mark : marks) {
        if (unit == mark) {
            return true;
        }
    }
    return false;
}

std::size_t sequenceLength(unsigned char lead) {
    if (lead >= 0xF0) {
        return 4;
    }
    if (lead >= 0xE0) {
        return 3;
    }
    return lead >= 0xC0 ? 2 : 1;
}

// Characters of three or four bytes are East Asian here (ideographs, kana, their punctuation):
// a line may break before and after each of them.
bool breaksAround(std::string_view character) {
    return character.size() >= 3;
}

// The pieces a line is made of: one East Asian character, one space, or a run of anything
// else (a word, a number with its sign).
std::vector<std::string> unitsOf(std::string_view text) {
    std::vector<std::string> units;
    std::string word;
    for (std::size_t i = 0; i < text.size();) {
        std::size_t length =
            std::min(sequenceLength(static_cast<unsigned char>(text[i])), text.size() - i);
        std::string_view character = text.substr(i, length);
        i += length;
        bool alone = breaksAround(character) || character == " " ||
                     isOneOf(character, kNoLineStart) || isOneOf(character, kNoLineEnd);
        if (!alone) {
            word += character;
            continue;
        }
        if (!word.empty()) {
            units.push_back(std::move(word));
            word.clear();
        }
        units.emplace_back(character);
    }
    if (!word.empty()) {
        units.push_back(std::move(word));
    }
    return units;
}

std::string joined(const std::vector<std::string>& units) {
    std::string line;
    for (const std::string& unit : units) {
        line += unit;
    }
    return line;
}

void dropTrailingSpaces(std::vector<std::string>& line) {
    while (!line.empty() && line.back() == " ") {
        line.pop_back();
    }
}

// One paragraph (no newline in it) broken into lines of units.
std::vector<std::vector<std::string>> breakParagraph(
    std::string_view paragraph, float width,
    const std::function<float(const std::string&)>& measure) {
    std::vector<std::vector<std::string>> lines(1);
    for (std::string& unit : unitsOf(paragraph)) {
        std::vector<std::string>& line = lines.back();
        if (line.empty() && unit == " " && lines.size() > 1) {
            continue;  // a break swallows the space it falls on
        }
        if (line.empty() || measure(joined(line) + unit) <= width) {
            line.push_back(std::move(unit));
            continue;
        }
        dropTrailingSpaces(line);
        std::vector<std::string> next;
        // Closing marks take the character before them down; an opening mark at the end goes
        // down with what it opens. A line is never emptied to do it.
        bool pullDown = isOneOf(unit, kNoLineStart);
        while (line.size() > 1 && (pullDown || isOneOf(line.back(), kNoLineEnd))) {
            next.insert(next.begin(), std::move(line.back()));
            line.pop_back();
            pullDown = isOneOf(next.front(), kNoLineStart);
        }
        if (unit != " ") {
            next.push_back(std::move(unit));
        }
        lines.push_back(std::move(next));
    }
    return lines;
}

}  // namespace

std::string breakLines(const std::string& text, float width,
                       const std::function<float(const std::string&)>& measure) {
    std::string out;
    std::string_view rest = text;
    for (bool more = true; more;) {
        std::size_t newline = rest.find('\n');
        more = newline != std::string_view::npos;
        for (const std::vector<std::string>& line :
             breakParagraph(rest.substr(0, newline), width, measure)) {
            out += joined(line);
            out += '\n';
        }
        rest.remove_prefix(more ? newline + 1 : rest.size());
    }
    out.pop_back();
    return out;
}

}  // namespace ng

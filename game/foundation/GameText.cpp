/*
 * Turns Chinese texts into the ones shown in the current language. A text is looked up whole in a
 * sorted table, then once more with its digit runs replaced by marks, and the numbers are put back
 * into the English found. GBK input is converted to UTF-8 before it joins that path, and a widget
 * tree sends the texts of its labels and buttons through it. A text without a translation stays
 * Chinese.
 */
#include "game/foundation/GameText.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <string_view>
#include <vector>

#include "engine/base/Log.h"
#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextBMFont.h"
#include "game/foundation/C_font.h"
#include "game/foundation/EnglishTexts.h"
#include "game/foundation/GameLanguage.h"

namespace nestguard {

namespace {

// The cast matters where char is signed: the bytes of Chinese characters would be negative there
// and pass as below 0x80.
bool isAscii(const std::string& text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Needs the entries sorted by `chinese` in byte order. The search stops at the first key not below
// the one wanted, hence the equality test.
const EnglishTexts::Entry* find(std::string_view chinese) {
    const auto& entries = EnglishTexts::entries();
    auto it = std::lower_bound(
        entries.begin(), entries.end(), chinese,
        [](const EnglishTexts::Entry& entry, std::string_view key) { return entry.chinese < key; });
    return it != entries.end() && it->chinese == chinese ? &*it : nullptr;
}

bool isDigit(char c) {
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

// `text` with each run of digits replaced by "%d", and the runs in order.
std::string patternOf(const std::string& text, std::vector<std::string>& numbers) {
    std::string pattern;
    // Each branch advances `i` itself. "第12关" becomes "第%d关" with "12" kept as text, so leading
    // zeros would return unchanged.
    for (std::size_t i = 0; i < text.size();) {
        if (!isDigit(text[i])) {
            pattern += text[i++];
            continue;
        }
        std::size_t end = i;
        while (end < text.size() && isDigit(text[end])) {
            ++end;
        }
        numbers.push_back(text.substr(i, end - i));
        pattern += "%d";
        i = end;
    }
    return pattern;
}

// `pattern` with its "%d"s replaced by `numbers` in order.
std::string filled(std::string_view pattern, const std::vector<std::string>& numbers) {
    std::string text;
    std::size_t next = 0;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        // A mark with no number left stays as written; surplus numbers are dropped.
        if (pattern.substr(i, 2) == "%d" && next < numbers.size()) {
            text += numbers[next++];
            ++i;
        } else {
            text += pattern[i];
        }
    }
    return text;
}

void logMissingOnce(const std::string& chinese) {
    static std::set<std::string> logged;
    if (logged.insert(chinese).second) {
        ng::log("GameText: no English for \"%s\"; shown in Chinese", chinese.c_str());
    }
}

std::string english(const std::string& chinese) {
    // The whole text goes first, so an entry spelling out its digits wins over the pattern, and a
    // format already holding "%d" is found as it stands.
    if (const EnglishTexts::Entry* entry = find(chinese)) {
        return std::string(entry->english);
    }
    std::vector<std::string> numbers;
    std::string pattern = patternOf(chinese, numbers);
    if (!numbers.empty()) {
        if (const EnglishTexts::Entry* entry = find(pattern)) {
            return filled(entry->english, numbers);
        }
    }
    logMissingOnce(chinese);
    return chinese;
}

}  // namespace

std::string GameText::shown(const std::string& chinese) {
    if (GameLanguage::current() == Language::Chinese || isAscii(chinese)) {
        return chinese;
    }
    return english(chinese);
}

std::string GameText::shownGbk(const char* gbk) {
    std::string text = gbk;
    C_font::gbktoutf(text);
    return shown(text);
}

std::string GameText::shownGbk(const char* gbkFormat, const std::string& gbkName, int number) {
    // Translated before filling, because the table is searched for the format with its marks. "%s
    // x%d" with "Bow" and 3 gives "Bow x3"; a translation may put the marks in the other order.
    std::string format = shownGbk(gbkFormat);
    std::string name = shownGbk(gbkName.c_str());
    // One pass over the format, so that a "%d" inside the name stays as it is.
    std::string text;
    bool nameDone = false, numberDone = false;
    for (std::size_t i = 0; i < format.size(); ++i) {
        std::string_view mark = std::string_view(format).substr(i, 2);
        if (mark == "%s" && !nameDone) {
            text += name;
            nameDone = true;
            ++i;
        } else if (mark == "%d" && !numberDone) {
            text += std::to_string(number);
            numberDone = true;
            ++i;
        } else {
            text += format[i];
        }
    }
    return text;
}

// `root` must not be null. Children are visited whatever kind of node their parent is, and a
// second run leaves texts that are already ASCII unchanged.
void GameText::translateTree(ng::Node* root) {
    if (GameLanguage::current() == Language::Chinese) {
        return;
    }
    if (auto* text = dynamic_cast<ng::Text*>(root)) {
        text->setString(shown(text->getString()));
    } else if (auto* bitmap = dynamic_cast<ng::TextBMFont*>(root)) {
        bitmap->setString(shown(bitmap->getString()));
    } else if (auto* button = dynamic_cast<ng::Button*>(root)) {
        button->setTitleText(shown(button->getTitleText()));
    }
    for (ng::Node* child : root->getChildren()) {
        translateTree(child);
    }
}

}  // namespace nestguard

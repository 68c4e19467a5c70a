#pragma once

#include <string>

namespace ng {
class Node;
}  // namespace ng

namespace nestguard {

// The texts the player reads, in the language of GameLanguage::current(). Every text is known
// by its Chinese (UTF-8); the English ones come from the translators' file built into the game
// (tools/gen_translations.py).
class GameText {
public:
    // `chinese` in the current language. A text with numbers in it is also found by its
    // pattern, each run of digits standing for a "%d" ("升级后单发伤害提升到%d。"). A text with
    // no translation stays Chinese, logged once.
    static std::string shown(const std::string& chinese);
    // The GBK message `gbk` (one of GbkMessages) as shown(): UTF-8 in the current language.
    static std::string shownGbk(const char* gbk);
    // The GBK message `gbkFormat` as shown(), its "%s" replaced by the GBK name `gbkName` (as
    // shown()) and its "%d" by `number`. The translation is never handed to printf: a
    // translator's stray "%" prints as it is.
    static std::string shownGbk(const char* gbkFormat, const std::string& gbkName, int number);
    // Every text, bitmap text and button title under `root` as shown(): a layout's or a scene
    // file's words.
    static void translateTree(ng::Node* root);
};

}  // namespace nestguard

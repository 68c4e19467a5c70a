/*
 * Checks which words and pictures the player gets in Chinese and in English. Texts go through
 * GameText, which looks up the Chinese text and falls back to it when no English exists, while
 * GameLanguage holds the language in force. That language is shared by the whole process, so each
 * test sets it before it looks at a text. The last test follows a choice through the stored
 * setting, the texture cache, the search paths and a newly built dialog.
 */
#include "game/foundation/GameText.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/render/TextureCache.h"
#include "engine/store/FileUtils.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Helper.h"
#include "engine/ui/Text.h"
#include "game/foundation/GameLanguage.h"
#include "game/foundation/GbkMessages.h"
#include "game/shell/QuitDialog.h"
#include "support/GameTest.h"

namespace nestguard {

namespace {

// Keeps the log lines written while it lives.
class LogLines {
public:
    // The previous output function is fetched before it is replaced, so that the destructor can
    // put it back. SDL gets a pointer to this object.
    LogLines() {
        // The engine routes the log to its own output at its first line: after that, ours.
        ng::log("GameTextTest: the log lines are kept");
        SDL_LogGetOutputFunction(&previous_, &previousData_);
        SDL_LogSetOutputFunction(&LogLines::keep, this);
    }
    ~LogLines() { SDL_LogSetOutputFunction(previous_, previousData_); }
    // A copy would leave SDL pointing at the first object and would restore the output function
    // twice.
    LogLines(const LogLines&) = delete;
    LogLines& operator=(const LogLines&) = delete;

    // Counts lines, not occurrences: a line that holds the text twice counts once.
    int countWith(const std::string& text) const {
        int count = 0;
        for (const std::string& line : lines_) {
            count += line.find(text) != std::string::npos ? 1 : 0;
        }
        return count;
    }

private:
    // Static because SDL takes a plain function pointer; the object comes back through the user
    // data given in the constructor.
    static void keep(void* self, int, SDL_LogPriority, const char* message) {
        static_cast<LogLines*>(self)->lines_.emplace_back(message);
    }

    SDL_LogOutputFunction previous_ = nullptr;
    void* previousData_ = nullptr;
    std::vector<std::string> lines_;
};

class GameTextTest : public GameTest {};

// The Chinese text is both the input and the result expected while the game runs in Chinese.
struct Shown {
    const char* why;
    std::string chinese;
    const char* english;
};

// In the damage text the number 1021 is carried over into the English sentence, while the text
// about level 16 is found with its digits as they stand.
TEST_F(GameTextTest, EnglishByTheChineseByItsNumbersPatternOrChineseWhenThereIsNone) {
    const Shown cases[] = {
        {"a layout's text", "确定要退出游戏吗？", "Quit the game?"},
        {"a table's name", "召唤号角", "Summon horn"},
        {"numbers found by the pattern", "升级后单发伤害提升到1021。",
         "Next level: 1021 damage a shot."},
        {"a text with its own digits found whole", "在第16关后解锁", "Unlocks after level 16"},
        {"no translation", "没有这句话", "没有这句话"},
        {"plain ASCII", "x2", "x2"},
        {"nothing", "", ""},
    };
    GameLanguage::forceForRun(Language::English);
    for (const Shown& c : cases) {
        EXPECT_EQ(GameText::shown(c.chinese), c.english) << c.why;
    }
    GameLanguage::forceForRun(Language::Chinese);
    for (const Shown& c : cases) {
        EXPECT_EQ(GameText::shown(c.chinese), c.chinese) << c.why;
    }
}

TEST_F(GameTextTest, AMissingTranslationIsLoggedOnce) {
    GameLanguage::forceForRun(Language::English);
    LogLines log;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(GameText::shown("一句没有英文的话"), "一句没有英文的话");
    }
    EXPECT_EQ(log.countWith("一句没有英文的话"), 1);
    EXPECT_EQ(GameText::shown("召唤号角"), "Summon horn");
    // A text that has a translation adds no line, so the count over all texts is still the one
    // from the loop.
    EXPECT_EQ(log.countWith("no English"), 1);
}

// A message with a name and a number in it: both filled into the translation, the name in
// the same language; a "%d" in a name is printed, not filled in.
TEST_F(GameTextTest, FilledMessagesTakeTheNameInTheSameLanguage) {
    const std::string shotgun = "\xf6\xb1\xb5\xaf\xc7\xb9";  // 霰弹枪 in GBK
    GameLanguage::forceForRun(Language::English);
    // Message and name go in as GBK bytes and the result is compared with this file's own
    // literals. The name is translated before it is filled in.
    EXPECT_EQ(GameText::shownGbk(GbkMessages::kGotParts, shotgun, 3), "You got 3 Shotgun part!");
    EXPECT_EQ(GameText::shownGbk(GbkMessages::kPartsComplete, shotgun, 0),
              "You have every part of the Shotgun: go and assemble it!");
    EXPECT_EQ(GameText::shownGbk(GbkMessages::kShortOfDiamonds, "", 12),
              "12 more diamonds needed!");
    EXPECT_EQ(GameText::shownGbk(GbkMessages::kGotItems, "100%d", 1), "You got 1 100%d!");
    GameLanguage::forceForRun(Language::Chinese);
    EXPECT_EQ(GameText::shownGbk(GbkMessages::kGotParts, shotgun, 3),
              "恭喜你获得：3个霰弹枪零件！");
    EXPECT_EQ(GameText::shownGbk(GbkMessages::kShortOfDiamonds, "", 12), "钻石不足，还差12钻石！");
}

// Builds a new dialog on each call, because the test is about screens made after a change of
// language. Gives "" when the panel has no "msg" widget or it is not a Text.
std::string quitQuestion() {
    QuitDialog* dialog = QuitDialog::create();
    auto* text = dynamic_cast<ng::Text*>(ng::Helper::seekWidgetByName(dialog->getPanel(), "msg"));
    return text != nullptr ? text->getString() : "";
}

// The choice is stored and shows on every screen made after it, words and pictures; the run's
// forced language stands over it without being stored.
TEST_F(GameTextTest, AScreenMadeAfterAChoiceShowsTheChosenLanguage) {
    // Lifts any forced language, which would otherwise stand over the choices made below.
    GameLanguage::forceForRun(std::nullopt);
    ng::SettingsStore* profile = ng::SettingsStore::getInstance();
    ng::FileUtils* files = ng::FileUtils::getInstance();

    ng::TextureCache* pictures = ng::TextureCache::getInstance();
    // Puts the Chinese picture into the cache first; without it the check after choose() would
    // pass with nothing to drop.
    ASSERT_NE(pictures->addImage("btn_ok.png"), nullptr);
    GameLanguage::choose(Language::English);
    EXPECT_EQ(pictures->getTextureForKey("btn_ok.png"), nullptr)
        << "the Chinese picture loaded before is not shown again";
    EXPECT_EQ(profile->getStringForKey("language"), "en");
    EXPECT_EQ(GameLanguage::current(), Language::English);
    EXPECT_EQ(quitQuestion(), "Quit the game?");
    // The bare name and the one with "ui/" in front must both lead to the English folder, as
    // pictures may be asked for either way.
    EXPECT_NE(files->fullPathForFilename("btn_ok.png").find("/en/ui/"), std::string::npos);
    EXPECT_NE(files->fullPathForFilename("ui/btn_ok.png").find("/en/ui/"), std::string::npos);
    EXPECT_EQ(files->fullPathForFilename("grey.png").find("/en/"), std::string::npos)
        << "a picture without words serves both languages";

    GameLanguage::choose(Language::Chinese);
    EXPECT_EQ(profile->getStringForKey("language"), "zh");
    EXPECT_EQ(quitQuestion(), "确定要退出游戏吗？");
    EXPECT_EQ(files->fullPathForFilename("btn_ok.png").find("/en/"), std::string::npos);

    // The stored choice is Chinese at this point, so English on the screen can only come from the
    // forced language, and the setting must still read "zh" at the end.
    GameLanguage::forceForRun(Language::English);
    GameLanguage::usePictures();
    EXPECT_EQ(quitQuestion(), "Quit the game?");
    EXPECT_NE(files->fullPathForFilename("btn_ok.png").find("/en/ui/"), std::string::npos);
    EXPECT_EQ(profile->getStringForKey("language"), "zh");
}

}  // namespace

}  // namespace nestguard

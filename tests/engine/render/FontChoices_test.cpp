#include "engine/render/FontChoices.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include "support/ScratchFolder.h"

namespace nestguard {

namespace {

using ng::FontChoices;

std::string readWhole(const std::filesystem::path& path) {
    std::ifstream file(path);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

class FontChoicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        scratch.write("fonts/chinese.ttc", "not really a font");
        scratch.write("fonts/latin.ttf", "not really a font");
    }

    std::string font(const char* name) const { return (scratch / "fonts" / name).string(); }
    std::string file() const { return (scratch / "font-choices.txt").string(); }

    ScratchFolder scratch;
};

// What one start chose the next start finds, substitute and face index included; a family
// never chosen, or one whose font has gone since, is asked for again.
TEST_F(FontChoicesTest, ALaterStartFindsWhatWasChosenWhileItsFontIsThere) {
    {
        FontChoices first(file());
        first.keep("微软雅黑", {{font("chinese.ttc"), 2}, ""});
        first.keep("Arial", {{font("latin.ttf"), 0}, "DejaVu Sans"});
        first.keep("Arial", {{font("latin.ttf"), 1}, "Liberation Sans"});  // replaces
    }
    FontChoices later(file());
    std::optional<FontChoices::Choice> chinese = later.find("微软雅黑");
    ASSERT_TRUE(chinese.has_value());
    EXPECT_EQ(chinese->face.file, font("chinese.ttc"));
    EXPECT_EQ(chinese->face.index, 2);
    EXPECT_EQ(chinese->substitute, "");
    std::optional<FontChoices::Choice> latin = later.find("Arial");
    ASSERT_TRUE(latin.has_value());
    EXPECT_EQ(latin->face.index, 1);
    EXPECT_EQ(latin->substitute, "Liberation Sans");
    EXPECT_FALSE(later.find("Times").has_value());

    std::filesystem::remove(font("chinese.ttc"));
    EXPECT_FALSE(FontChoices(file()).find("微软雅黑").has_value());
}

// Choices made on another font set-up (fonts installed since, another configuration) are not
// taken, nor are lines that are not choices; the next choice rewrites the file for this set-up.
TEST_F(FontChoicesTest, ChoicesOfAnotherSetUpOrBrokenLinesAreNotTaken) {
    const std::string good = "font\tArial\t0\t" + font("latin.ttf") + "\t\n";
    struct Case {
        const char* what;
        std::string text;
    };
    const Case cases[] = {
        {"another set-up", "setup\t1 2 3 \n" + good},
        {"no set-up line", good},
        {"an index that is no number", "setup\t" + FontChoices::currentSetup() +
                                           "\nfont\tArial\tone\t" + font("latin.ttf") + "\n"},
        {"a negative index", "setup\t" + FontChoices::currentSetup() + "\nfont\tArial\t-1\t" +
                                 font("latin.ttf") + "\n"},
        {"no file", "setup\t" + FontChoices::currentSetup() + "\nfont\tArial\t0\t\n"},
        {"binary junk", std::string("\x89PNG\r\n\x1a\n\0\0", 10)},
    };
    // Filled field by field, where a braced choice makes GCC 12's optimiser warn wrongly.
    FontChoices::Choice latin;
    latin.face.file = font("latin.ttf");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        scratch.write("font-choices.txt", c.text);
        FontChoices choices(file());
        EXPECT_FALSE(choices.find("Arial").has_value());
        choices.keep("Arial", latin);
        EXPECT_EQ(readWhole(file()), "setup\t" + FontChoices::currentSetup() + "\n" + good);
    }
}

TEST_F(FontChoicesTest, AnotherFontconfigEnvironmentIsAnotherSetUp) {
    const char* before = std::getenv("FONTCONFIG_PATH");
    std::optional<std::string> saved = before ? std::optional<std::string>(before) : std::nullopt;
    FontChoices(file()).keep("Arial", {{font("latin.ttf"), 0}, ""});
    ::setenv("FONTCONFIG_PATH", (scratch / "elsewhere").c_str(), 1);
    EXPECT_FALSE(FontChoices(file()).find("Arial").has_value());
    if (saved) {
        ::setenv("FONTCONFIG_PATH", saved->c_str(), 1);
    } else {
        ::unsetenv("FONTCONFIG_PATH");
    }
    EXPECT_TRUE(FontChoices(file()).find("Arial").has_value());
}

// Without a file to keep them in, nothing is kept and nothing written.
TEST_F(FontChoicesTest, AnEmptyPathKeepsNothing) {
    FontChoices choices("");
    choices.keep("Arial", {{font("latin.ttf"), 0}, ""});
    EXPECT_FALSE(choices.find("Arial").has_value());
    EXPECT_FALSE(std::filesystem::exists(file()));
}

}  // namespace

}  // namespace nestguard

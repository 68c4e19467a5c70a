/*
 * Feeds parseOptions a table of argument lists and checks what comes back. A good list yields an
 * Options, which summary flattens into one line of words, so a single string comparison covers the
 * values given, the defaults derived from other options and the absence of any further printed
 * word. A refused list yields no Options and leaves its reason in the error string, of which only
 * the start is compared. A field that summary does not print goes unchecked, so a new option needs
 * a line there as well as rows in the table.
 */
#include "app/Options.h"

#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

namespace nestguard {

namespace {

// What a parsed command line asks for, as the words that differ from no options at all: the
// flags by name, the rest as name=value, in the order Options lists them.
std::string summary(const Options& o) {
    // The order of the add calls below fixes the order of the words, whatever the order on the
    // command line: --stats --headless gives "headless stats".
    std::vector<std::string> words;
    // The word is built before the call, even when set is false and it is then dropped. That is
    // why the optional numbers below are read with value_or: dereferencing an empty optional there
    // would be undefined behaviour.
    auto add = [&words](bool set, const std::string& word) {
        if (set) {
            words.push_back(word);
        }
    };
    add(o.help, "help");
    add(o.headless, "headless");
    // Zero can stand for "not given" here because the parser refuses --frames 0, so no accepted
    // value is hidden.
    add(o.frames != 0, "frames=" + std::to_string(o.frames));
    add(!o.until.empty(), "until=" + o.until);
    // Zero is a seed in its own right, so presence is asked of the optional: --seed 0 must show as
    // "seed=0".
    add(o.seed.has_value(), "seed=" + std::to_string(o.seed.value_or(0)));
    // Kept out of add because the formatting needs a real value. The stored time is turned back
    // into local time, the reverse of parsing, so a row expects the same text it passed in,
    // whatever time zone the test runs in.
    if (o.clock) {
        std::tm local{};
        localtime_r(&*o.clock, &local);
        char text[32];
        std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
        words.push_back(std::string("clock=") + text);
    }
    add(!o.profile.empty(), "profile=" + o.profile);
    add(!o.assets.empty(), "assets=" + o.assets);
    add(!o.screenshot.empty(), "screenshot=" + o.screenshot);
    // Also shows a frame that the parser chose itself: a headless screenshot without --at gives
    // at=1, or at=50 when --frames 50 is given.
    add(o.screenshotAt != 0, "at=" + std::to_string(o.screenshotAt));
    add(o.level.has_value(), "level=" + std::to_string(o.level.value_or(0)));
    add(o.autoplay, "autoplay");
    add(o.speed.has_value(), "speed=" + std::to_string(o.speed.value_or(0)));
    // An unset language compares unequal to English, so "language=zh" is built here, but set is
    // false and the word is dropped.
    add(o.language.has_value(),
        std::string("language=") + (o.language == Language::English ? "en" : "zh"));
    add(o.campaignTo.has_value(), "campaign=" + std::to_string(o.campaignTo.value_or(0)));
    add(!o.record.empty(), "record=" + o.record);
    add(!o.replay.empty(), "replay=" + o.replay);
    add(o.gallery, "gallery");
    add(o.stats, "stats");
    add(o.levelMap.has_value(), "map=" + std::to_string(o.levelMap.value_or(0)));
    std::string text;
    for (const std::string& word : words) {
        // The blank goes in front of each word but the first, so no options at all give an empty
        // string, as the first row expects.
        text += (text.empty() ? "" : " ") + word;
    }
    return text;
}

// Every option with good and bad values, and the rules between options. A good command line
// gives `expected` as its summary; a bad one is refused with an error that starts with
// `expected`.
TEST(OptionsTest, EveryOptionWithGoodAndBadValues) {
    using Args = std::vector<std::string>;
    // Several rows pin values that no argument states. A headless run of level 3 gains
    // until=battle_end, but not when --frames or --until already says where to stop. --level-map 7
    // m.png turns into headless, one frame and a screenshot at frame 1. Giving an option twice
    // keeps the last value: --frames 5 --frames 6 gives 6.
    struct Case {
        // The arguments without the program name, one element each. An empty string is a value
        // that was given, unlike a missing one: --frames "" is told that it wants a whole number,
        // --frames alone that it needs a value.
        Args args;
        bool good;
        const char* expected;
    } const cases[] = {
        {{}, true, ""},
        {{"--help"}, true, "help"},
        {{"-h"}, true, "help"},
        {{"--help", "--at", "5"}, true, "help at=5"},  // the rules between options wait
        {{"--bogus"}, false, "unknown option \"--bogus\""},
        {{"headless"}, false, "unknown option \"headless\""},
        {{"--headless"}, true, "headless"},

        {{"--frames", "120"}, true, "frames=120"},
        {{"--frames", "1"}, true, "frames=1"},
        {{"--frames", "5", "--frames", "6"}, true, "frames=6"},
        {{"--frames"}, false, "--frames needs a value"},
        {{"--frames", "0"}, false, "--frames wants a whole number of at least 1, not \"0\""},
        {{"--frames", "-3"}, false, "--frames wants a whole number of at least 1, not \"-3\""},
        {{"--frames", "1.5"}, false, "--frames wants a whole number of at least 1, not \"1.5\""},
        {{"--frames", "12x"}, false, "--frames wants a whole number of at least 1, not \"12x\""},
        {{"--frames", " 5"}, false, "--frames wants a whole number of at least 1, not \" 5\""},
        {{"--frames", ""}, false, "--frames wants a whole number of at least 1, not \"\""},
        {{"--frames", "99999999999999999999"},
         false,
         "--frames wants a whole number of at least 1, not \"99999999999999999999\""},

        {{"--until", "scene"}, true, "until=scene"},
        {{"--until", "battle_end"}, true, "until=battle_end"},
        {{"--until", "nope"}, false, "--until wants an event name (scene, profile, profile_saved,"},
        {{"--until", ""}, false, "--until wants an event name ("},

        {{"--seed", "0"}, true, "seed=0"},
        {{"--seed", "-5"}, true, "seed=-5"},
        {{"--seed", "x"}, false, "--seed wants a whole number, not \"x\""},
        {{"--seed", ""}, false, "--seed wants a whole number, not \"\""},
        {{"--seed", "99999999999999999999"},
         false,
         "--seed wants a whole number, not \"99999999999999999999\""},

        {{"--clock", "2024-05-01 12:00:00"}, true, "clock=2024-05-01 12:00:00"},
        {{"--clock", "2024-02-29 23:59:59"}, true, "clock=2024-02-29 23:59:59"},
        {{"--clock", "2023-02-29 12:00:00"},
         false,
         "--clock wants a local time as \"YYYY-MM-DD HH:MM:SS\", not \"2023-02-29 12:00:00\""},
        {{"--clock", "2024-13-01 00:00:00"}, false, "--clock wants a local time"},
        {{"--clock", "2024-05-01 24:00:00"}, false, "--clock wants a local time"},
        {{"--clock", "2024-05-01"}, false, "--clock wants a local time"},
        {{"--clock", "yesterday"}, false, "--clock wants a local time"},

        {{"--profile", "p.json"}, true, "profile=p.json"},
        {{"--profile", ""}, false, "--profile wants a non-empty value"},
        {{"--assets", "dir"}, true, "assets=dir"},
        {{"--assets", ""}, false, "--assets wants a non-empty value"},

        {{"--headless", "--screenshot", "s.png"}, true, "headless screenshot=s.png at=1"},
        {{"--headless", "--frames", "50", "--screenshot", "s.png"},
         true,
         "headless frames=50 screenshot=s.png at=50"},
        {{"--headless", "--screenshot", "s.png", "--at", "7"},
         true,
         "headless screenshot=s.png at=7"},
        {{"--headless", "--screenshot", ""}, false, "--screenshot wants a non-empty value"},
        {{"--screenshot", "s.png"}, false, "--screenshot needs --headless"},
        {{"--at", "5"}, false, "--at needs --screenshot"},
        {{"--headless", "--screenshot", "s.png", "--at", "0"},
         false,
         "--at wants a whole number of at least 1, not \"0\""},
        {{"--headless", "--frames", "5", "--screenshot", "s.png", "--at", "6"},
         false,
         "--at 6 comes after the last frame (5)"},

        {{"--level", "0"}, true, "level=0"},
        {{"--level", "1"}, true, "level=1"},
        {{"--level", "60"}, true, "level=60"},
        {{"--level", "500"}, true, "level=500"},
        {{"--headless", "--level", "3"}, true, "headless until=battle_end level=3"},
        {{"--headless", "--level", "3", "--frames", "10"}, true, "headless frames=10 level=3"},
        {{"--headless", "--level", "3", "--until", "spawn"}, true, "headless until=spawn level=3"},
        {{"--level", "-1"},
         false,
         "--level wants 0 (endless), 1 to 60 or 500 (the prologue), not \"-1\""},
        {{"--level", "61"}, false, "--level wants 0 (endless), 1 to 60 or 500"},
        {{"--level", "499"}, false, "--level wants 0 (endless), 1 to 60 or 500"},
        {{"--level", "501"}, false, "--level wants 0 (endless), 1 to 60 or 500"},
        {{"--level", "x"}, false, "--level wants 0 (endless), 1 to 60 or 500"},
        {{"--level"}, false, "--level needs a value"},

        {{"--autoplay"}, true, "autoplay"},
        {{"--speed", "1"}, true, "speed=1"},
        {{"--autoplay", "--speed", "2"}, true, "autoplay speed=2"},
        {{"--speed", "0"}, false, "--speed wants 1 or 2"},
        {{"--speed", "3"}, false, "--speed wants 1 or 2"},
        {{"--speed", "x2"}, false, "--speed wants 1 or 2"},
        {{"--language", "en"}, true, "language=en"},
        {{"--language", "zh"}, true, "language=zh"},
        {{"--language", "EN"}, false, "--language wants zh or en"},
        {{"--language", "zh_CN"}, false, "--language wants zh or en"},
        {{"--language"}, false, "--language needs a value"},
        {{"--campaign-player", "1"}, true, "campaign=1"},
        {{"--campaign-player", "60"}, true, "campaign=60"},
        {{"--campaign-player", "0"}, false, "--campaign-player wants the last level to win"},
        {{"--campaign-player", "61"}, false, "--campaign-player wants the last level to win"},
        {{"--campaign-player", "500"}, false, "--campaign-player wants the last level to win"},
        {{"--campaign-player", "12", "--autoplay"},
         false,
         "--campaign-player plays the whole game itself"},
        {{"--campaign-player", "12", "--level", "3"},
         false,
         "--campaign-player plays the whole game itself"},
        {{"--record", "r.txt"}, true, "record=r.txt"},
        {{"--record", ""}, false, "--record wants a non-empty value"},
        {{"--replay", "r.txt"}, true, "replay=r.txt"},
        {{"--replay", ""}, false, "--replay wants a non-empty value"},
        {{"--record", "a", "--replay", "b"},
         false,
         "--record and --replay cannot be used together"},
        {{"--gallery"}, true, "gallery"},
        {{"--stats", "--headless"}, true, "headless stats"},
        // The map is the screenshot of a one-frame headless run.
        {{"--level-map", "7", "m.png"}, true, "headless frames=1 screenshot=m.png at=1 map=7"},
        {{"--level-map", "0", "m.png"}, true, "headless frames=1 screenshot=m.png at=1 map=0"},
        {{"--level-map", "500", "m.png", "--seed", "3"},
         true,
         "headless frames=1 seed=3 screenshot=m.png at=1 map=500"},
        {{"--level-map", "61", "m.png"}, false, "--level-map wants 0 (endless), 1 to 60 or 500"},
        {{"--level-map", "x", "m.png"}, false, "--level-map wants 0 (endless), 1 to 60 or 500"},
        {{"--level-map", "7", ""}, false, "--level-map wants a PNG file after the level"},
        {{"--level-map", "7"}, false, "--level-map needs a level and a PNG file"},
        {{"--level-map", "7", "m.png", "--level", "7"}, false, "--level-map draws one picture"},
        {{"--level-map", "7", "m.png", "--headless", "--screenshot", "s.png"},
         false,
         "--level-map draws one picture"},
        {{"--level-map", "7", "m.png", "--frames", "9"}, false, "--level-map draws one picture"},
    };
    for (const Case& c : cases) {
        std::string shown;
        for (const std::string& arg : c.args) {
            // Brackets make empty and blank arguments visible in a failure: --frames with " 5"
            // shows as [--frames] [ 5].
            shown += " [" + arg + "]";
        }
        SCOPED_TRACE("command line:" + shown);
        // Declared inside the loop, so a message left by an earlier row cannot satisfy a later
        // one.
        std::string error;
        std::optional<Options> options = parseOptions(c.args, error);
        if (c.good) {
            // An assertion rather than an expectation, because the next line dereferences the
            // result. A failure here ends the test and leaves the later rows unrun.
            ASSERT_TRUE(options.has_value()) << error;
            EXPECT_EQ(summary(*options), c.expected);
        } else {
            // The streamed summary is evaluated only when the expectation fails, which is just
            // when there is a value to dereference.
            EXPECT_FALSE(options.has_value()) << summary(*options);
            // Searching backwards from position 0 can match only at the very start, so this is a
            // prefix test: the result is 0 or npos. Rows can therefore stop at "--level wants 0
            // (endless), 1 to 60 or 500" without repeating the rest of the message.
            EXPECT_EQ(error.rfind(c.expected, 0), 0u) << error;
        }
    }
}

}  // namespace

}  // namespace nestguard

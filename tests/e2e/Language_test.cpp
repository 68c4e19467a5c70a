// The language a run shows: the system's until the player chooses, the player's choice after,
// and --language over both for one run without storing it. Seen in the floating message of the
// guided first chest, played by a touch script on the built program.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "support/ProgramRun.h"
#include "support/ScratchFolder.h"

namespace nestguard {

namespace {

// Frame numbers and tap targets, one step a line. The steps lie 30 frames apart and the last falls
// at 180, so the 240 frames of the run below leave 60 for the message to appear and be logged.
constexpr const char* kGuidedVisit =
    "120 tap onsale\n"
    "150 tap chest\n"
    "180 tap 10001\n";

// Both texts are compared whole with the logged label, so a change of wording, amount or
// punctuation in the program's message has to be made here too.
constexpr const char* kChinese = "恭喜你获得：1个召唤号角！";
constexpr const char* kEnglish = "You got 1 Summon horn!";

// One row of the table. The two optional fields use "" rather than a null pointer, because the
// loop reads their first character to tell whether they are set.
struct LanguageCase {
    const char* why;
    std::vector<std::string> system;  // the locale settings
    const char* stored;               // the profile's "language"; "": none
    const char* option;               // --language; "": none
    const char* expected;             // the message shown
};

TEST(Language, TheSystemsUntilThePlayerChoosesAndTheOptionForOneRun) {
    // The rows pin an order of precedence. The option beats the stored choice, which beats the
    // system. Within the system LC_ALL beats LC_MESSAGES, which beats LANG: with LANG and
    // LC_MESSAGES at zh_CN and LC_ALL at en_GB the message is English. LANGUAGE beats an en_US
    // LANG but counts for nothing when LANG is C.
    const LanguageCase cases[] = {
        {"a Chinese system", {kChineseSystem}, "", "", kChinese},
        {"Chinese of Taiwan", {"LANG=zh_TW.UTF-8"}, "", "", kChinese},
        {"an English system", {"LANG=en_US.UTF-8"}, "", "", kEnglish},
        {"a system of another language", {"LANG=de_DE.UTF-8"}, "", "", kEnglish},
        {"a system that names no language", {"LANG=C.UTF-8"}, "", "", kEnglish},
        {"no locale set at all", {}, "", "", kEnglish},
        {"messages in Chinese on an English system",
         {"LANG=en_US.UTF-8", "LC_MESSAGES=zh_CN.UTF-8"},
         "",
         "",
         kChinese},
        {"LC_ALL over both",
         {"LANG=zh_CN.UTF-8", "LC_MESSAGES=zh_CN.UTF-8", "LC_ALL=en_GB.UTF-8"},
         "",
         "",
         kEnglish},
        {"the first of LANGUAGE's list",
         {"LANG=en_US.UTF-8", "LANGUAGE=zh_CN:en"},
         "",
         "",
         kChinese},
        {"LANGUAGE unheard under the C locale", {"LANG=C", "LANGUAGE=zh_CN"}, "", "", kEnglish},
        {"Chinese chosen on an English system", {"LANG=en_GB.UTF-8"}, "zh", "", kChinese},
        {"English chosen on a Chinese system", {kChineseSystem}, "en", "", kEnglish},
        {"the option over the system", {kChineseSystem}, "", "en", kEnglish},
        {"the option over the choice", {"LANG=en_US.UTF-8"}, "en", "zh", kChinese},
        {"a broken choice: the system's", {kChineseSystem}, "klingon", "", kChinese},
    };
    for (const LanguageCase& c : cases) {
        SCOPED_TRACE(c.why);
        // A fresh folder for each row, so that no profile or script carries over from the row
        // before.
        ScratchFolder scratch;
        const std::string script = (scratch / "visit.txt").string();
        std::ofstream(script, std::ios::binary) << kGuidedVisit;
        std::vector<std::string> args =
            with(gameArgs(scratch, "profile.json"),
                 {"--headless", "--seed", "7", "--clock", "2026-12-25 10:00:00", "--script", script,
                  "--frames", "240"});
        if (*c.option != '\0') {
            args = with(args, {"--language", c.option});
        }
        // The profile holds no "language" unless the row stores one, which lets the end of the
        // loop tell an untouched profile from one the program wrote a choice into.
        nlohmann::json profile = {{"gameLevel", 4}, {"NeedLead", true}, {"gold", 2000}};
        if (*c.stored != '\0') {
            profile["language"] = c.stored;
        }
        std::ofstream(scratch / "profile.json") << profile.dump();

        ProgramRun run = runProgramOnSystem(args, c.system);
        ASSERT_EQ(run.exitStatus, 0) << run.errText;
        std::vector<nlohmann::json> labels = eventsOf(run, "label");
        // Exactly one label is expected, so the text compared next can only be the chest's
        // message.
        ASSERT_EQ(labels.size(), 1u);
        EXPECT_EQ(labels[0]["text"], c.expected);

        // Of the rows only "klingon" makes this true. It expects one complaint on the error output
        // and the system's language; the other rows expect no complaint.
        bool broken =
            *c.stored != '\0' && std::string(c.stored) != "zh" && std::string(c.stored) != "en";
        EXPECT_EQ(errLinesWith(run, "is neither zh nor en").size(), broken ? 1u : 0u);

        nlohmann::json after =
            nlohmann::json::parse(readWhole(scratch / "profile.json"), nullptr, false);
        if (*c.stored != '\0') {
            // This holds for the broken choice as well: "klingon" is still in the file after the
            // run, neither corrected nor removed.
            EXPECT_EQ(after["language"], c.stored) << "the option is not stored";
        } else {
            EXPECT_FALSE(after.contains("language")) << "nothing is chosen for the player";
        }
    }
}

}  // namespace

}  // namespace nestguard

// The campaign player goes through the first chapter from a fresh profile, through the menus.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "app/CampaignPlayer.h"
#include "support/ProgramRun.h"
#include "support/ScratchFolder.h"

namespace nestguard {

namespace {

constexpr int kChapterLevels = 12;
constexpr int kMaxTries = 3;

struct Tries {
    int started = 0;
    int won = 0;
};

// Battles started and won per level, in the order the run logged them.
std::map<int, Tries> triesByLevel(const ProgramRun& run) {
    std::map<int, Tries> tries;
    for (const nlohmann::json& start : eventsOf(run, "battle_start")) {
        ++tries[start["level"].get<int>()].started;
    }
    for (const nlohmann::json& end : eventsOf(run, "battle_end")) {
        tries[end["level"].get<int>()].won += end["result"] == "win" ? 1 : 0;
    }
    return tries;
}

// Every level of chapter 1 is won within three tries by a player who starts on the splash with
// nothing and finds each battle through the home screen, the level selection and the result
// dialog. A level the balance makes too hard fails here first.
TEST(Campaign, EveryLevelOfTheFirstChapterIsWonWithinThreeTriesThroughTheMenus) {
    ScratchFolder scratch;
    ProgramRun run = runProgram(with(gameArgs(scratch, "campaign.json"),
                                     {"--headless", "--campaign-player", "12", "--clock",
                                      "2026-12-25 10:00:00", "--frames", "200000"}));
    ASSERT_EQ(run.exitStatus, 0) << run.errText;
    for (const nlohmann::json& skip : eventsOf(run, "skip")) {
        EXPECT_NE(skip["step"], "campaign") << "the player gave up: " << skip["why"];
    }
    std::map<int, Tries> tries = triesByLevel(run);
    for (int level = 1; level <= kChapterLevels; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        EXPECT_EQ(tries[level].won, 1);
        EXPECT_GE(tries[level].started, 1);
        EXPECT_LE(tries[level].started, kMaxTries);
    }
    EXPECT_EQ(tries.count(kChapterLevels + 1), 0u) << "the run ends with the last level won";
    std::vector<nlohmann::json> ends = eventsOf(run, "battle_end");
    ASSERT_FALSE(ends.empty());
    EXPECT_EQ(ends.back()["level"], kChapterLevels);
    EXPECT_EQ(ends.back()["result"], "win");

    // The battles were found through the screens a player uses, by touch.
    std::vector<std::string> screens;
    for (const nlohmann::json& scene : eventsOf(run, "scene")) {
        screens.push_back(scene["name"]);
    }
    for (const char* screen : {"LoadingScene", "MainScene", "LevelScene", "GameScene"}) {
        EXPECT_NE(std::find(screens.begin(), screens.end(), screen), screens.end()) << screen;
    }
    std::vector<std::string> taps;
    for (const nlohmann::json& tap : eventsOf(run, "tap")) {
        taps.push_back(tap["name"]);
    }
    for (const char* name : {"button1", "next"}) {
        EXPECT_NE(std::find(taps.begin(), taps.end(), name), taps.end()) << name;
    }

    // Like a person, the player lets each new screen and each result dialog settle before it
    // touches anything: a dialog still popping up would take the touch somewhere else.
    long settledFrom = 0;
    for (const std::string& line : run.outLines) {
        nlohmann::json event = nlohmann::json::parse(line, nullptr, false);
        if (event.is_discarded()) {
            continue;
        }
        long frame = event["frame"].get<long>();
        if (event["event"] == "scene" || event["event"] == "dialog") {
            settledFrom = frame + CampaignPlayer::kSettleFrames;
        } else if (event["event"] == "tap") {
            EXPECT_GE(frame, settledFrom) << "a tap on \"" << event["name"].get<std::string>()
                                          << "\" before its screen settled";
        }
    }
}

// A profile the player can make nothing of (a level before the first, past the last, at the
// integers' end) leaves it stuck on the level selection: it gives up, and the run fails.
TEST(Campaign, APlayerThatGivesUpFailsTheRun) {
    for (const char* level : {"-5", "61", "2147483647"}) {
        SCOPED_TRACE(level);
        ScratchFolder scratch;
        std::vector<std::string> args = gameArgs(scratch, "stuck.json");
        scratch.write("stuck.json", std::string("{\"gameLevel\": ") + level + "}");
        ProgramRun run = runProgram(with(args, {"--headless", "--campaign-player", "12", "--clock",
                                                "2026-12-25 10:00:00", "--frames", "20000"}));
        std::vector<nlohmann::json> skips = eventsOf(run, "skip");
        ASSERT_FALSE(skips.empty());
        EXPECT_EQ(skips.back()["step"], "campaign");
        EXPECT_EQ(run.exitStatus, 1) << run.errText;
        EXPECT_NE(run.errText.find("nestguard: the campaign player gave up: "), std::string::npos)
            << run.errText;
    }
}

}  // namespace

}  // namespace nestguard

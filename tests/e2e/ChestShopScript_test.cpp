// The guided first visit to the chests, played by a touch script on the built program.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "support/ProgramRun.h"
#include "support/ScratchFolder.h"

namespace nestguard {

namespace {

// A player who has just cleared level 3 and is led to the chests: the home screen's sale sign,
// the chooser's chest door, the gold chest; then back out. A tap on the chooser's close button
// while the step is shown is swallowed by the step's blocker.
constexpr const char* kGuidedVisit =
    "120 tap onsale\n"
    "140 tap close\n"
    "150 tap chest\n"
    "180 tap 10001\n"
    "300 tap return\n"
    "330 tap close\n";

TEST(ChestShopScript, TheGuidedVisitOpensTheFirstGoldChestAndLeadsBackHome) {
    ScratchFolder scratch;
    const std::string script = (scratch / "guided_chest.txt").string();
    std::ofstream(script, std::ios::binary) << kGuidedVisit;
    // The program arguments first: they clear the profile that the player's is written over.
    std::vector<std::string> args =
        with(gameArgs(scratch, "guided_chest.json"),
             {"--headless", "--seed", "7", "--clock", "2026-12-25 10:00:00", "--script", script,
              "--frames", "360"});
    std::ofstream(scratch / "guided_chest.json")
        << R"({"gameLevel": 4, "NeedLead": true, "gold": 2000})";
    ProgramRun run = runProgram(args);
    ASSERT_EQ(run.exitStatus, 0) << run.errText;

    std::vector<std::string> screens;
    for (const nlohmann::json& scene : eventsOf(run, "scene")) {
        screens.push_back(scene["name"]);
    }
    EXPECT_EQ(screens, (std::vector<std::string>{"LoadingScene", "MainScene", "ChoseShop",
                                                 "Discount", "ChoseShop", "MainScene"}));
    std::vector<nlohmann::json> labels = eventsOf(run, "label");
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels[0]["text"], "恭喜你获得：1个召唤号角！");

    nlohmann::json profile =
        nlohmann::json::parse(readWhole(scratch / "guided_chest.json"), nullptr, false);
    EXPECT_EQ(profile["gold"], 0);
    EXPECT_EQ(profile["horn101"], 1) << "the first gold chest gives the summoning horn";
    EXPECT_EQ(profile["goldChestNumber"], 1);
    EXPECT_EQ(profile["NeedLead"], false);
    EXPECT_EQ(profile["isgotoshop3"], true);
    int goldWrites = 0;
    for (const nlohmann::json& write : eventsOf(run, "profile")) {
        goldWrites += write["key"] == "gold" ? 1 : 0;
    }
    EXPECT_EQ(goldWrites, 1) << "the chest is paid once";
}

}  // namespace

}  // namespace nestguard

// A new player's first run of the built program, headless: the splash, the guided first battle
// and its closing scene, the home screen, and on into level 1.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "support/ProgramRun.h"
#include "support/ScratchFolder.h"

namespace nestguard {

namespace {

using Args = std::vector<std::string>;

std::vector<std::string> fieldValues(const ProgramRun& run, const std::string& event,
                                     const std::string& field) {
    std::vector<std::string> values;
    for (const nlohmann::json& line : eventsOf(run, event)) {
        values.push_back(line[field].dump());
    }
    return values;
}

// The bot closes the guide with a touch in its ring and plays the prologue; once the home screen
// is up, the script goes to the level selection and into level 1.
TEST(Prologue, AFreshProfileIsGuidedFromTheSplashThroughThePrologueToTheHomeScreenAndLevelOne) {
    ScratchFolder scratch;
    const std::filesystem::path script = scratch / "to_level_one.txt";
    // The home screen comes at frame 2920: the splash's 48 frames, 31 s of battle, the guide's
    // frame, the 3 s fade and the closing scene's 13.8 s.
    std::ofstream(script) << "3000 tap 5\n3080 tap 1100\n";
    ProgramRun run = runProgram(
        with(gameArgs(scratch, "new.json"), {"--headless", "--autoplay", "--seed", "7", "--script",
                                             script.string(), "--frames", "3100"}));
    ASSERT_EQ(run.exitStatus, 0) << run.errText;

    EXPECT_EQ(fieldValues(run, "scene", "name"),
              (std::vector<std::string>{"\"LoadingScene\"", "\"GameScene\"", "\"TutorialGuide\"",
                                        "\"GameScene\"", "\"PrologueEnding\"", "\"MainScene\"",
                                        "\"LevelScene\"", "\"GameScene\""}));
    EXPECT_EQ(fieldValues(run, "battle_start", "level"), (std::vector<std::string>{"500", "1"}));
    EXPECT_TRUE(eventsOf(run, "battle_end").empty())
        << "the prologue is left through its closing scene, neither won nor lost";

    // The guide opened on the first monster and closed by the bot's touch in its first frame.
    std::vector<nlohmann::json> guides = eventsOf(run, "guide");
    ASSERT_EQ(guides.size(), 2u);
    EXPECT_EQ(guides[0]["action"], "open");
    EXPECT_EQ(guides[1]["action"], "close");
    EXPECT_EQ(guides[0]["step"], 0);
    EXPECT_EQ(guides[0]["x"], guides[1]["x"]);
    EXPECT_NE(guides[0]["x"], 0) << "a monster was on the field";
    std::vector<nlohmann::json> scenes = eventsOf(run, "scene");
    EXPECT_EQ(guides[1]["frame"], scenes[2]["frame"]);

    // The closing scene lasts its 13.8 s, storms twice and hands over with the thunder.
    EXPECT_EQ(scenes[5]["frame"].get<long>() - scenes[4]["frame"].get<long>(), 828);
    std::vector<std::string> endingSounds;
    for (const nlohmann::json& sound : eventsOf(run, "sound")) {
        if (sound["frame"] >= scenes[4]["frame"] && sound["frame"] <= scenes[5]["frame"]) {
            endingSounds.push_back(sound["name"]);
        }
    }
    EXPECT_EQ(endingSounds, (std::vector<std::string>{"storm.ogg", "storm.ogg", "thunder.ogg"}));

    nlohmann::json profile = nlohmann::json::parse(readWhole(scratch / "new.json"), nullptr, false);
    EXPECT_EQ(profile["gameLevel"], 1) << "the home screen was reached once";
}

// A person taps the ring; the same touch fires the first egg at the monster under it.
TEST(Prologue, AScriptedTapOnTheRingClosesTheGuideAndFires) {
    ScratchFolder scratch;
    const std::filesystem::path script = scratch / "ring.txt";
    std::ofstream(script) << "300 tap guideRing\n";
    ProgramRun run =
        runProgram(with(gameArgs(scratch, "ring.json"), {"--headless", "--seed", "7", "--script",
                                                         script.string(), "--frames", "320"}));
    ASSERT_EQ(run.exitStatus, 0) << run.errText;
    std::vector<nlohmann::json> guides = eventsOf(run, "guide");
    ASSERT_EQ(guides.size(), 2u);
    EXPECT_EQ(guides[1]["action"], "close");
    EXPECT_EQ(guides[1]["frame"], 300);
    std::vector<nlohmann::json> taps = eventsOf(run, "tap");
    ASSERT_EQ(taps.size(), 1u);
    EXPECT_EQ(taps[0]["name"], "guideRing");
    bool fired = false;
    for (const nlohmann::json& sound : eventsOf(run, "sound")) {
        fired = fired || (sound["frame"] == 300 && sound["name"] == "0.ogg");
    }
    EXPECT_TRUE(fired) << "the basic weapon's shot";
    EXPECT_EQ(eventsOf(run, "scene").back()["name"], "GameScene");
}

}  // namespace

}  // namespace nestguard

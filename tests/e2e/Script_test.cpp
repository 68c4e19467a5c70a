// The built program played by a touch script, headless.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/ProgramRun.h"
#include "support/ScratchFolder.h"

namespace nestguard {

namespace {

using Args = std::vector<std::string>;

// Returns the path as text, ready to follow --script. The temporary stream is closed at the end of
// its statement, so the script is complete on disk before a run is started with it.
std::string writeScript(const ScratchFolder& scratch, const std::string& name,
                        const std::string& text) {
    std::filesystem::path path = scratch / name;
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
}

// A player who has cleared nothing yet plays level 1; the bot wins it.
Args wonLevelOne(const ScratchFolder& scratch, const std::string& profileName, const Args& more) {
    // Seed and clock are fixed, so two calls that differ only in `more` play the same battle. The
    // first test relies on this when it takes a frame from one run to time a tap in another.
    Args args =
        with(gameArgs(scratch, profileName), {"--headless", "--level", "1", "--autoplay", "--seed",
                                              "7", "--clock", "2024-05-01 12:00:00"});
    // No gold or diamonds are stored, so after one win the profile's amounts must equal the
    // battle's earnings exactly.
    std::ofstream(scratch / profileName) << R"({"gameLevel": 1})";
    return with(args, more);
}

// A file that is not valid JSON gives a discarded value instead of an exception from the parser.
nlohmann::json readProfile(const ScratchFolder& scratch, const std::string& profileName) {
    return nlohmann::json::parse(readWhole((scratch / profileName).string()), nullptr, false);
}

// Plays the battle twice: the first run finds the frame in which the win dialog opens, the second
// repeats it with a tap timed from that frame. Comparing the two profiles shows whether leaving
// the dialog changes the earnings.
TEST(Script, NextOnTheWinDialogStartsLevelTwoWithTheEarningsCreditedOnce) {
    ScratchFolder scratch;
    // Ended in the frame the dialog opens: the earnings are already kept.
    ProgramRun ended = runProgram(wonLevelOne(scratch, "ended_at_dialog.json", {}));
    ASSERT_EQ(ended.exitStatus, 0) << ended.errText;
    std::vector<nlohmann::json> ends = eventsOf(ended, "battle_end");
    ASSERT_EQ(ends.size(), 1u);
    const nlohmann::json end = ends[0];
    ASSERT_EQ(end["result"], "win");
    // With zero gold the later comparisons could not tell one credit from two.
    ASSERT_GT(end["gold"].get<int>(), 0);
    std::vector<nlohmann::json> dialogs = eventsOf(ended, "dialog");
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0]["type"], "win");
    EXPECT_EQ(dialogs[0]["frame"], end["frame"]);
    nlohmann::json profile = readProfile(scratch, "ended_at_dialog.json");
    EXPECT_EQ(profile["gameLevel"], 2);
    EXPECT_EQ(profile["gold"], end["gold"]);
    EXPECT_EQ(profile["diamond"], end["diamond"]);

    // The same battle, and a finger on "next" once the dialog has popped up.
    const long tapFrame = end["frame"].get<long>() + 60;
    // The tap is placed relative to the measured end. Had the battle ended at frame 1000, the tap
    // would come at 1060 and the run stop at 1090, after level 2 has started in frame 1061.
    const std::string script =
        writeScript(scratch, "next_script.txt", std::to_string(tapFrame) + " tap next\n");
    ProgramRun next = runProgram(wonLevelOne(
        scratch, "next.json", {"--script", script, "--frames", std::to_string(tapFrame + 30)}));
    ASSERT_EQ(next.exitStatus, 0) << next.errText;
    std::vector<nlohmann::json> starts = eventsOf(next, "battle_start");
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_EQ(starts[1]["level"], 2);
    EXPECT_EQ(starts[1]["frame"], tapFrame + 1);
    // Level 2 is still being played when the frames run out, so the one end is level 1's.
    EXPECT_EQ(eventsOf(next, "battle_end").size(), 1u);
    nlohmann::json after = readProfile(scratch, "next.json");
    EXPECT_EQ(after["gameLevel"], 2);
    EXPECT_EQ(after["gold"], end["gold"]) << "credited once, not again on leaving";
    EXPECT_EQ(after["diamond"], end["diamond"]);
}

// The loop a player lives in, through the same screens and touches: the home screen, the level
// selection, a won level 1, its dialog's "next" and level 2 (the script the README shows).
TEST(Script, TheMenuLoopLeadsFromTheHomeScreenThroughAWonLevelToTheNext) {
    ScratchFolder scratch;
    Args args = with(gameArgs(scratch, "loop.json"),
                     {"--headless", "--autoplay", "--seed", "7", "--clock", "2026-12-25 10:00:00",
                      "--script", NG_SOURCE_DIR "/docs/menu-loop.script", "--frames", "1500"});
    // A player past the prologue, who starts on the home screen.
    std::ofstream(scratch / "loop.json") << R"({"gameLevel": 1})";
    ProgramRun run = runProgram(args);
    ASSERT_EQ(run.exitStatus, 0) << run.errText;
    std::vector<std::string> screens;
    for (const nlohmann::json& scene : eventsOf(run, "scene")) {
        screens.push_back(scene["name"]);
    }
    // GameScene stands twice in a row because "next" opens level 2 directly, without passing
    // through the level selection.
    EXPECT_EQ(screens, (std::vector<std::string>{"LoadingScene", "MainScene", "LevelScene",
                                                 "GameScene", "GameScene"}));
    std::vector<nlohmann::json> starts = eventsOf(run, "battle_start");
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_EQ(starts[0]["level"], 1);
    EXPECT_EQ(starts[1]["level"], 2);
    std::vector<nlohmann::json> ends = eventsOf(run, "battle_end");
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0]["result"], "win");
    // Counts the writes rather than trusting the final amount, so a second write of gold fails the
    // test even if it leaves the same value.
    int goldWrites = 0;
    for (const nlohmann::json& write : eventsOf(run, "profile")) {
        goldWrites += write["key"] == "gold" ? 1 : 0;
    }
    EXPECT_EQ(goldWrites, 1) << "the win is credited once";
    nlohmann::json profile = readProfile(scratch, "loop.json");
    EXPECT_EQ(profile["gameLevel"], 2);
    EXPECT_EQ(profile["gold"], ends[0]["gold"]);
}

// A horn bought in the shop reaches the battle and, blown there, strikes: the README's script.
TEST(Script, AHornBoughtInTheShopIsBlownInLevelThreeAndItsThunderKills) {
    ScratchFolder scratch;
    // The run has no --level, so the battle is reached through the screens by the script's own
    // touches. It stops at the battle's end instead of at a fixed frame.
    Args args = with(gameArgs(scratch, "horn.json"),
                     {"--headless", "--autoplay", "--seed", "4", "--script",
                      NG_SOURCE_DIR "/docs/horn-battle.script", "--until", "battle_end"});
    std::ofstream(scratch / "horn.json")
        << R"({"gameLevel": 6, "gold": 0, "diamond": 20, "leaded3": true})";
    ProgramRun run = runProgram(args);
    ASSERT_EQ(run.exitStatus, 0) << run.errText;
    // Collects each value written for the horn, in order. The final stock alone would be 0 whether
    // the horn was bought and blown or never bought.
    std::vector<int> hornStock;
    for (const nlohmann::json& write : eventsOf(run, "profile")) {
        if (write["key"] == "horn104") {
            hornStock.push_back(write["value"]);
        }
    }
    EXPECT_EQ(hornStock, (std::vector<int>{1, 0})) << "bought, then spent";
    std::vector<nlohmann::json> horns = eventsOf(run, "horn");
    ASSERT_EQ(horns.size(), 1u);
    EXPECT_EQ(horns[0]["id"], 104);
    int thunderKills = 0;
    for (const nlohmann::json& kill : eventsOf(run, "kill")) {
        // The bot is firing too, so only kills credited to thunder, from the horn's frame onward,
        // are counted.
        thunderKills += kill["by"] == "thunder" && kill["frame"] >= horns[0]["frame"] ? 1 : 0;
    }
    EXPECT_GE(thunderKills, 1);
    std::vector<nlohmann::json> starts = eventsOf(run, "battle_start");
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0]["level"], 3);
}

// Checks the same three gestures from two sides: the shots they cause in the battle, and the touch
// events they turn into in the recording.
TEST(Script, TouchesAndADragInABattleFireTheEggAsAFingerWould) {
    ScratchFolder scratch;
    const std::string script = writeScript(scratch, "battle_script.txt",
                                           "# a finger in the first battle\n"
                                           "80 touch 568 560\n"
                                           "110 drag 300 560 800 560 10\n"
                                           "140 touch 900 200\n");
    const std::string recording = (scratch / "battle_script.rec").string();
    ProgramRun run =
        runProgram(with(gameArgs(scratch, "battle_script.json"),
                        {"--headless", "--level", "1", "--frames", "160", "--seed", "1", "--clock",
                         "2024-05-01 12:00:00", "--script", script, "--record", recording}));
    ASSERT_EQ(run.exitStatus, 0) << run.errText;
    std::vector<long> shotFrames;
    // The name "0.ogg" marks the basic weapon's shot, so the frames of that sound are the frames
    // of the shots.
    for (const nlohmann::json& sound : eventsOf(run, "sound")) {
        if (sound["name"] == "0.ogg") {
            shotFrames.push_back(sound["frame"]);
        }
    }
    // The egg is ready for each finger: it shoots the moment the finger lands, and only then.
    EXPECT_EQ(shotFrames, (std::vector<long>{80, 110, 140}));
    const std::string recorded = readWhole(recording);
    // A touch begins in its frame and ends in the next. The drag covers 500 points in 10 frames,
    // 50 a frame: it begins at x 300 in frame 110, is at 350 in 111, reaches 800 in 120 and ends
    // in 121. The leading newline keeps "80" from matching the tail of a longer frame number, and
    // lines joined in one string must follow each other directly in the recording.
    for (const char* line : {"\n80 began 100 568 560\n81 ended 100 568 560\n",
                             "\n110 began 100 300 560\n111 moved 100 350 560\n",
                             "\n120 moved 100 800 560\n121 ended 100 800 560\n"}) {
        EXPECT_NE(recorded.find(line), std::string::npos) << line << "in\n" << recorded;
    }
}

TEST(Script, ABadScriptOrATapOnNothingStopsTheRunWithExitCode2) {
    ScratchFolder scratch;
    const std::string missing = (scratch / "no_such_script.txt").string();
    const std::string broken = writeScript(scratch, "broken_script.txt", "10 touch 1 1\n20 tap\n");
    const std::string unknown = writeScript(scratch, "unknown_script.txt", "60 tap Button_start\n");
    struct Case {
        const char* name;
        std::string script;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"a missing file", missing,
         "nestguard: cannot read the touch script " + missing + " (not a readable file)\n"},
        {"a malformed line", broken,
         "nestguard: the touch script " + broken +
             " line 2 is not a step (FRAME tap NAME, FRAME touch X Y or FRAME drag X1 Y1 X2 Y2 "
             "FRAMES): \"20 tap\"\n"},
        {"an unknown name", unknown,
         "nestguard: cannot tap \"Button_start\": no widget or node of that name or tag is on "
         "screen\n"},
    };
    // The first two cases fail on the script itself, the third only when its tap falls due at
    // frame 60.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramRun run = runProgram(
            with(gameArgs(scratch, "bad_script.json"),
                 {"--headless", "--level", "1", "--frames", "600", "--script", c.script}));
        EXPECT_EQ(run.exitStatus, 2);
        // Searched for within the error output, which may hold other lines. The newline that
        // closes each expected message makes the wording match to the end of its line.
        EXPECT_NE(run.errText.find(c.message), std::string::npos) << run.errText;
        for (const std::string& line : run.outLines) {
            // The run was given 600 frames, so an event later than 60 would show that it played on
            // past the failed tap. Each output line must also parse as JSON and carry a frame, or
            // the exception fails the test.
            EXPECT_LE(nlohmann::json::parse(line)["frame"].get<long>(), 60) << line;
        }
    }
}

}  // namespace

}  // namespace nestguard

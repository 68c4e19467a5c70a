// Whole battles played headless through the built program: the autoplayer against a level,
// a level left alone, and the repeatability of a battle from its seed, clock and touches.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/ProgramRun.h"
#include "support/ScratchFolder.h"

namespace nestguard {

namespace {

using Args = std::vector<std::string>;
using nlohmann::json;

const std::string kClock = "2024-05-01 12:00:00";
// A cap on every run, so that a bot that stops shooting ends the test instead of hanging it:
// level 1 is over in well under a minute of game time.
const std::string kFrameCap = "20000";

// The one battle_end of a run; a null object when there is none or more than one.
json battleEnd(const ProgramRun& run) {
    std::vector<json> ends = eventsOf(run, "battle_end");
    return ends.size() == 1 ? ends.front() : json();
}

// A headless run of level 1 that ends with the battle (or at the frame cap).
Args levelOne(const ScratchFolder& scratch, const std::string& profile, const Args& more) {
    return with(with(gameArgs(scratch, profile), {"--headless", "--level", "1", "--until",
                                                  "battle_end", "--frames", kFrameCap}),
                more);
}

// Gives the run of `args` a profile that starts with `values` (an empty object: none at all).
void writeProfile(const Args& args, const json& values) {
    auto profile = std::find(args.begin(), args.end(), "--profile");
    ASSERT_NE(profile, args.end());
    if (!values.empty()) {
        std::ofstream(*(profile + 1)) << values.dump();
    }
}

std::uint64_t fnv1a(const std::vector<std::string>& lines) {
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (const std::string& line : lines) {
        for (unsigned char c : line + "\n") {
            hash = (hash ^ c) * 0x100000001b3ull;
        }
    }
    return hash;
}

TEST(Battle, TheAutoplayerWinsLevelOneWithTheBasicWeapon) {
    ScratchFolder scratch;
    for (const char* seed : {"1", "2", "3"}) {
        ProgramRun run =
            runProgram(levelOne(scratch, "bot_wins.json", {"--autoplay", "--seed", seed}));
        ASSERT_EQ(run.exitStatus, 0) << run.errText;
        json end = battleEnd(run);
        ASSERT_TRUE(end.is_object()) << "seed " << seed << ": no single battle_end";
        EXPECT_EQ(end["level"], 1) << "seed " << seed;
        EXPECT_EQ(end["result"], "win") << "seed " << seed << ": " << end.dump();
        std::vector<json> kills = eventsOf(run, "kill");
        EXPECT_FALSE(kills.empty()) << "seed " << seed;
        for (const json& kill : kills) {
            EXPECT_EQ(kill["by"], 0) << "seed " << seed << ": " << kill.dump();  // basic weapon
        }
        EXPECT_GT(end["gold"].get<int>(), 0) << "seed " << seed;
    }
}

// In level 14 monsters come in at the top left corner, where the pause button is; with every
// horn owned, their icons stand along the bottom edge. The bot touches neither: the battle
// ends without a horn blown or the pause scene opened.
TEST(Battle, TheAutoplayerNeverPressesAHornOrThePauseButton) {
    ScratchFolder scratch;
    Args args = with(gameArgs(scratch, "bot_horns.json"),
                     {"--headless", "--level", "14", "--autoplay", "--seed", "5", "--until",
                      "battle_end", "--frames", kFrameCap});
    writeProfile(args,
                 {{"horn101", 3}, {"horn102", 3}, {"horn103", 3}, {"horn104", 3}, {"horn105", 3}});
    ProgramRun run = runProgram(args);
    ASSERT_EQ(run.exitStatus, 0) << run.errText;
    EXPECT_TRUE(battleEnd(run).is_object());
    EXPECT_TRUE(eventsOf(run, "horn").empty());
    std::vector<std::string> scenes;
    for (const json& scene : eventsOf(run, "scene")) {
        scenes.push_back(scene["name"]);
    }
    EXPECT_EQ(scenes, (std::vector<std::string>{"LoadingScene", "GameScene"}));
}

TEST(Battle, LevelOneLeftAloneIsLost) {
    ScratchFolder scratch;
    ProgramRun run = runProgram(levelOne(scratch, "no_touches.json", {"--seed", "1"}));
    ASSERT_EQ(run.exitStatus, 0) << run.errText;
    json end = battleEnd(run);
    ASSERT_TRUE(end.is_object());
    EXPECT_EQ(end["result"], "loss");
    EXPECT_TRUE(eventsOf(run, "kill").empty());
    EXPECT_FALSE(eventsOf(run, "catch").empty());
}

TEST(Battle, AHeadlessBattleWithNoOtherLimitEndsWithTheBattle) {
    ScratchFolder scratch;
    ProgramRun run = runProgram(with(gameArgs(scratch, "ends_itself.json"),
                                     {"--headless", "--level", "1", "--autoplay", "--seed", "2"}));
    ASSERT_EQ(run.exitStatus, 0) << run.errText;
    ASSERT_FALSE(run.outLines.empty());
    // The run stops with the frame the battle ends in, which opens the result dialog.
    json end = battleEnd(run);
    EXPECT_EQ(end["result"], "win");
    // The dialog credits the win, the profile is saved with it as the win is done.
    json last = json::parse(run.outLines.back());
    EXPECT_EQ(last["event"], "profile_saved");
    EXPECT_EQ(last["frame"], end["frame"]);
    json dialog = json::parse(run.outLines.end()[-2]);
    EXPECT_EQ(dialog["event"], "dialog");
    EXPECT_EQ(dialog["type"], "win");
    EXPECT_EQ(dialog["frame"], end["frame"]);
}

// A scripted battle (fixed seed, clock and the autoplayer's touches) run for a fixed number of
// frames gives the same event log every time, and the log of this exact run is pinned by its
// hash. When the game changes on purpose (levels, units, firing, sounds, the bot), the hash
// changes too: check that the new log is what you meant, then replace kPinnedHash with the
// hash this test prints.
TEST(Battle, AScriptedBattleGivesAFixedEventLog) {
    ScratchFolder scratch;
    constexpr std::uint64_t kPinnedHash = 0x4cf7fa57d3f4240cull;
    auto pinnedRun = [&scratch] {
        return runProgram(with(gameArgs(scratch, "pinned.json"),
                               {"--headless", "--level", "1", "--autoplay", "--seed", "7",
                                "--clock", kClock, "--frames", "1200"}));
    };
    ProgramRun first = pinnedRun();
    ASSERT_EQ(first.exitStatus, 0) << first.errText;
    ASSERT_FALSE(eventsOf(first, "kill").empty()) << "the scripted battle should see fighting";
    ProgramRun second = pinnedRun();
    ASSERT_EQ(second.exitStatus, 0) << second.errText;
    EXPECT_EQ(second.outLines, first.outLines);
    std::uint64_t hash = fnv1a(first.outLines);
    EXPECT_EQ(hash, kPinnedHash) << "event log hash is 0x" << std::hex << hash;
}

// A recorded run played back (without the bot) reproduces the run's standard output byte for
// byte: with the basic weapon (a tap at a time) and with a machine gun (fingers held down,
// moved and lifted, several at once).
TEST(Battle, AReplayOfARecordedBattleReproducesItsEventLog) {
    ScratchFolder scratch;
    struct Case {
        const char* what;
        json profile;
        long minTouches;
    };
    const Case cases[] = {
        {"basic weapon", json::object(), 10},
        {"machine gun", json{{"curWeapon", 2}, {"weapon2", true}, {"weapon2_level", 5}}, 100},
    };
    for (const Case& c : cases) {
        std::filesystem::path recording = scratch / "battle_touches.txt";
        std::filesystem::remove(recording);
        Args fixed = {"--seed", "11", "--clock", kClock};
        Args recordArgs = levelOne(scratch, "record.json",
                                   with(fixed, {"--autoplay", "--record", recording.string()}));
        writeProfile(recordArgs, c.profile);
        ProgramRun recorded = runProgram(recordArgs);
        ASSERT_EQ(recorded.exitStatus, 0) << c.what << ": " << recorded.errText;
        ASSERT_EQ(battleEnd(recorded).value("result", ""), "win") << c.what;

        std::ifstream in(recording);
        long touches = 0;
        for (std::string line; std::getline(in, line);) {
            touches += line.empty() || line[0] == '#' ? 0 : 1;
        }
        EXPECT_GT(touches, c.minTouches) << c.what;

        Args replayArgs =
            levelOne(scratch, "replay.json", with(fixed, {"--replay", recording.string()}));
        writeProfile(replayArgs, c.profile);
        ProgramRun replayed = runProgram(replayArgs);
        ASSERT_EQ(replayed.exitStatus, 0) << c.what << ": " << replayed.errText;
        EXPECT_EQ(replayed.outLines, recorded.outLines) << c.what;
    }
}

TEST(Battle, ARecordingThatCannotBeReadOrWrittenStopsTheProgramAtOnce) {
    ScratchFolder scratch;
    std::filesystem::path missing = scratch / "no_such_recording.txt";
    std::filesystem::path nowhere = scratch / "no such folder" / "touches.txt";
    for (const Args& bad :
         {Args{"--replay", missing.string()}, Args{"--record", nowhere.string()}}) {
        ProgramRun run = runProgram(levelOne(scratch, "bad_recording.json", bad));
        EXPECT_EQ(run.exitStatus, 2) << bad[0];
        EXPECT_NE(run.errText.find("touch recording"), std::string::npos) << run.errText;
        EXPECT_TRUE(run.outLines.empty()) << bad[0];
    }
}

}  // namespace

}  // namespace nestguard

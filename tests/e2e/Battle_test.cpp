// Whole battles played headless through the built program: the autoplayer against a level,
// a level left alone, the repeatability of a battle from its seed, clock and touches, and a
// battle at x2 going through the very steps of x1.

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
    constexpr std::uint64_t kPinnedHash = 0x909b14bbd189609bull;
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

// A headless run of level 1 with a fixed seed and clock from a profile holding `values`.
Args seededLevelOne(const ScratchFolder& scratch, const std::string& profile, const json& values,
                    const Args& more) {
    Args args = with(gameArgs(scratch, profile),
                     {"--headless", "--level", "1", "--seed", "3", "--clock", kClock});
    writeProfile(args, values);
    return with(args, more);
}

// The frame in which the battle's scene takes over, its first step.
long battleTakesOver(const ProgramRun& run) {
    for (const json& scene : eventsOf(run, "scene")) {
        if (scene["name"] == "GameScene") {
            return scene["frame"];
        }
    }
    return -1;
}

// One scripted action at battle step `step` (1: the battle's first step).
struct Action {
    int step;
    std::string what;  // "touch X Y" or "tap NAME"
};

// The script that does `actions` with the battle's first step in frame `first`, `speed` steps a
// frame. At x2 a frame's input comes before its first step, so actions sit on odd steps.
std::string scriptFor(const std::vector<Action>& actions, long first, int speed) {
    std::string script;
    for (const Action& action : actions) {
        long frame = first + (action.step - 1) / speed;
        script += std::to_string(frame) + " " + action.what + "\n";
    }
    return script;
}

// Taps towards the three ways monsters come in, the thunder, ice and full-energy horns between
// them, and touches after the last that let the full egg use its skill.
std::vector<Action> battleActions() {
    const char* aims[] = {"touch 520 150", "touch 568 520", "touch 800 180", "touch 430 120",
                          "touch 900 120"};
    std::vector<Action> actions;
    int k = 0;
    for (int step = 101; step < 900; step += 12, ++k) {
        actions.push_back({step, aims[k % 5]});
        if (step == 305) {
            actions.push_back({step + 6, "tap horn104"});
        } else if (step == 497) {
            actions.push_back({step + 6, "tap horn103"});
        } else if (step == 641) {
            actions.push_back({step + 6, "tap horn102"});
        }
    }
    return actions;
}

// What an event says, its frame aside.
json withoutFrame(json event) {
    event.erase("frame");
    return event;
}

// The pinned log: level 1 played by a fixed script at x1, with horns and a skill, to its end.
// At x2 (chosen in the profile) the log is the same event for event, each in the frame that
// holds its step: step s of the battle lands in frame first + (s - 1) / 2. When the game
// changes on purpose, check the new x1 log and replace kPinnedHash with the hash printed.
TEST(Battle, DoubleSpeedGivesTheEventsOfOneSpeedInHalfTheFrames) {
    ScratchFolder scratch;
    constexpr std::uint64_t kPinnedHash = 0x07fe888e123ac68bull;
    const json horns = {{"horn102", 1}, {"horn103", 1}, {"horn104", 1}};
    ProgramRun probe = runProgram(seededLevelOne(scratch, "probe.json", horns, {"--frames", "60"}));
    long first = battleTakesOver(probe);
    ASSERT_GT(first, 0) << probe.errText;

    std::vector<Action> actions = battleActions();
    auto run = [&](int speed) {
        std::string script = "script" + std::to_string(speed) + ".txt";
        scratch.write(script, scriptFor(actions, first, speed));
        json profile = horns;
        profile["battleSpeed"] = speed;
        return runProgram(seededLevelOne(scratch, "speed" + std::to_string(speed) + ".json",
                                         profile,
                                         {"--script", (scratch / script).string(), "--until",
                                          "battle_end", "--frames", kFrameCap}));
    };
    ProgramRun one = run(1);
    ProgramRun two = run(2);
    ASSERT_EQ(one.exitStatus, 0) << one.errText;
    ASSERT_EQ(two.exitStatus, 0) << two.errText;
    EXPECT_EQ(eventsOf(one, "horn").size(), 3u);
    EXPECT_FALSE(eventsOf(one, "kill").empty());
    ASSERT_EQ(eventsOf(one, "battle_end").size(), 1u);

    ASSERT_EQ(two.outLines.size(), one.outLines.size());
    for (std::size_t i = 0; i < one.outLines.size(); ++i) {
        json slow = json::parse(one.outLines[i]);
        json fast = json::parse(two.outLines[i]);
        if (slow["event"] == "battle_start") {
            EXPECT_EQ(slow["speed"], 1);
            EXPECT_EQ(fast["speed"], 2);
            slow.erase("speed");
            fast.erase("speed");
        }
        ASSERT_EQ(withoutFrame(fast), withoutFrame(slow)) << "line " << i;
        long frame = slow["frame"];
        if (frame >= first) {
            long step = frame - first + 1;
            EXPECT_EQ(fast["frame"], first + (step - 1) / 2) << "line " << i << ": " << slow;
        }
    }
    std::uint64_t hash = fnv1a(one.outLines);
    EXPECT_EQ(hash, kPinnedHash) << "event log hash is 0x" << std::hex << hash;
}

// The button is tapped by name: each tap logs the new speed and keeps it in the profile, where
// the next battle finds it. The bots start every battle at x1 whatever the profile holds,
// unless the run sets the speed.
TEST(Battle, TheChoiceOnTheButtonIsKeptAndTheBotsPlayAtOneUnlessTold) {
    ScratchFolder scratch;
    scratch.write("toggle.txt", "60 tap speed\n70 tap speed\n80 tap speed\n");
    Args toggling =
        seededLevelOne(scratch, "kept.json", {},
                       {"--script", (scratch / "toggle.txt").string(), "--frames", "90"});
    ProgramRun tapped = runProgram(toggling);
    ASSERT_EQ(tapped.exitStatus, 0) << tapped.errText;
    std::vector<int> speeds;
    for (const json& toggle : eventsOf(tapped, "speed")) {
        speeds.push_back(toggle["speed"]);
    }
    EXPECT_EQ(speeds, (std::vector<int>{2, 1, 2}));
    EXPECT_EQ(eventsOf(tapped, "tap").size(), 3u);
    EXPECT_TRUE(eventsOf(tapped, "kill").empty());

    struct Case {
        const char* what;
        Args more;
        int speed;
    };
    const Case cases[] = {
        {"the player's next battle", {}, 2},
        {"the bot", {"--autoplay"}, 1},
        {"the bot told", {"--autoplay", "--speed", "2"}, 2},
        {"a run told", {"--speed", "1"}, 1},
    };
    std::string kept = readWhole(scratch / "kept.json");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ProgramRun next = runProgram(with(
            seededLevelOne(scratch, "next.json", json::parse(kept), c.more), {"--frames", "60"}));
        ASSERT_EQ(next.exitStatus, 0) << next.errText;
        std::vector<json> starts = eventsOf(next, "battle_start");
        ASSERT_EQ(starts.size(), 1u);
        EXPECT_EQ(starts[0]["speed"], c.speed);
        EXPECT_EQ(json::parse(readWhole(scratch / "next.json")).value("battleSpeed", 0), 2)
            << "the player's choice stays as it was";
    }
}

}  // namespace

}  // namespace nestguard

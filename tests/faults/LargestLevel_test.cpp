// The largest level the level checker accepts (scripts/largest-level: level 1 grown to the
// most records a level may hold, a monster born every 12 ms after its own script) played by
// the bot: the game may fall behind and lose, but it keeps running, frame after frame.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/ProgramRun.h"
#include "support/ScratchFolder.h"

namespace nestguard {

namespace {

namespace fs = std::filesystem;

// Level 1's own script ends at 18 s; then the crowd comes, 80 monsters a second.
constexpr long kFrames = 1800;
constexpr std::size_t kCrowd = 500;

TEST(LargestLevel, TheCheckerAcceptsItAndTheBattleRunsOnUnderItsCrowd) {
    ScratchFolder scratch;
    const fs::path assets = scratch / "assets";
    ProgramRun made = runTool(NG_SOURCE_DIR "/scripts/largest-level", {assets.string()});
    ASSERT_EQ(made.exitStatus, 0) << made.errText;

    ProgramRun checked = runTool(NG_BINARY_DIR "/levelcheck", {(assets / "monster.xml").string()});
    EXPECT_EQ(checked.exitStatus, 0) << checked.errText;
    ASSERT_FALSE(checked.outLines.empty());
    EXPECT_NE(checked.outLines.back().find(": 0 error(s), 0 warning(s)"), std::string::npos)
        << checked.outLines.back();

    scratch.write("profile.json", "{\"gameLevel\": 61}\n");
    ProgramRun run = runProgram({"--headless", "--assets", assets.string(), "--profile",
                                 (scratch / "profile.json").string(), "--level", "1", "--autoplay",
                                 "--seed", "1", "--frames", std::to_string(kFrames), "--stats"});
    EXPECT_EQ(run.exitStatus, 0) << run.errText;
    EXPECT_EQ(eventsOf(run, "battle_start").size(), 1u);
    EXPECT_GT(eventsOf(run, "spawn").size(), kCrowd) << "the crowd came";
    EXPECT_FALSE(errLinesWith(run, "stats: frames " + std::to_string(kFrames)).empty())
        << "every frame ran:\n"
        << run.errText;
    EXPECT_LT(longestFrameMs(run), kStalledFrameMs) << run.errText;
}

}  // namespace

}  // namespace nestguard

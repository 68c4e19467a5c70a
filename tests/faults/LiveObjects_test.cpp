// A battle left for the next one frees everything it made: the engine objects alive as each
// battle takes over the screen are the same number every time (the first battle's count is
// lower by what the game makes once, the first time a battle ends, and keeps).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/ProgramRun.h"
#include "support/ScratchFolder.h"

namespace nestguard {

namespace {

// The objects alive at each scene change to `scene`, from the --stats lines.
std::vector<long> liveAtEachEntry(const ProgramRun& run, const std::string& scene) {
    std::vector<long> counts;
    const std::string prefix = "stats: scene " + scene + ", live objects ";
    for (const std::string& line : errLinesWith(run, prefix)) {
        counts.push_back(std::stol(line.substr(line.find(prefix) + prefix.size())));
    }
    return counts;
}

TEST(LiveObjects, EveryBattleAfterTheFirstStartsWithTheSameObjectsAlive) {
    ScratchFolder scratch;
    scratch.write("again.script",
                  "120 tap 5\n200 tap 1100\n"                           // level 1
                  "1400 tap again\n2700 tap again\n4000 tap again\n");  // three times more
    std::vector<std::string> args = gameArgs(scratch, "profile.json");
    scratch.write("profile.json", "{\"gameLevel\": 1}\n");
    ProgramRun run = runProgram(with(
        args, {"--headless", "--autoplay", "--seed", "7", "--clock", "2026-12-25 10:00:00",
               "--script", (scratch / "again.script").string(), "--frames", "4100", "--stats"}));
    ASSERT_EQ(run.exitStatus, 0) << run.errText;

    std::vector<long> battles = liveAtEachEntry(run, "GameScene");
    ASSERT_EQ(battles.size(), 4u) << run.errText;
    for (std::size_t i = 2; i < battles.size(); ++i) {
        EXPECT_EQ(battles[i], battles[1]) << "battle " << i + 1 << " began with more alive";
    }
    EXPECT_LE(battles[0], battles[1]);
    EXPECT_GT(longestFrameMs(run), 0) << "no summary line:\n" << run.errText;
}

}  // namespace

}  // namespace nestguard

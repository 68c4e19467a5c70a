// Horns blown in a battle of the built program by a touch script that taps their icons by name.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/ProgramRun.h"
#include "support/ScratchFolder.h"

namespace nestguard {

namespace {

using nlohmann::json;

int countFrom(const std::vector<json>& events, const std::string& field, const std::string& value) {
    int count = 0;
    for (const json& event : events) {
        count += event.value(field, "") == value ? 1 : 0;
    }
    return count;
}

// Level 3 (its guide already seen) with two ice horns and one light horn: the ice is tapped,
// then the light horn once the row has closed up. Nobody fires, so every kill is the thunder's.
TEST(Horns, TappedByNameTheyActAndAreSpentInTheProfile) {
    ScratchFolder scratch;
    std::vector<std::string> args = with(gameArgs(scratch, "horns.json"),
                                         {"--headless", "--level", "3", "--seed", "7", "--clock",
                                          "2024-05-01 12:00:00", "--frames", "700"});
    std::ofstream(scratch / "horns.json")
        << R"({"gameLevel": 3, "horn103": 2, "horn104": 1, "leaded3": true})";
    std::filesystem::path script = scratch / "horns.script";
    std::ofstream(script) << "200 tap horn103\n300 tap horn104\n";
    ProgramRun run = runProgram(with(args, {"--script", script.string()}));
    ASSERT_EQ(run.exitStatus, 0) << run.errText;

    std::vector<json> taps = eventsOf(run, "tap");
    ASSERT_EQ(taps.size(), 2u);
    std::vector<json> horns = eventsOf(run, "horn");
    ASSERT_EQ(horns.size(), 2u);
    EXPECT_EQ(horns[0]["id"], 103);
    EXPECT_EQ(horns[0]["frame"], taps[0]["frame"]) << "the horn acts in the frame it is tapped";
    EXPECT_EQ(horns[1]["id"], 104);
    EXPECT_EQ(horns[1]["frame"], taps[1]["frame"]);

    std::vector<json> writes = eventsOf(run, "profile");
    ASSERT_EQ(writes.size(), 2u);
    EXPECT_EQ(writes[0],
              (json{{"event", "profile"}, {"frame", 200}, {"key", "horn103"}, {"value", 1}}));
    EXPECT_EQ(writes[1],
              (json{{"event", "profile"}, {"frame", 300}, {"key", "horn104"}, {"value", 0}}));
    json kept = json::parse(readWhole(scratch / "horns.json"), nullptr, false);
    EXPECT_EQ(kept["horn103"], 1);
    EXPECT_EQ(kept["horn104"], 0);

    std::vector<json> sounds = eventsOf(run, "sound");
    EXPECT_EQ(countFrom(sounds, "name", "icefrozen.ogg"), 50) << "one for every snow flake";
    EXPECT_EQ(countFrom(sounds, "name", "thunder.ogg"), 30) << "one for every strike";
    std::vector<json> kills = eventsOf(run, "kill");
    ASSERT_FALSE(kills.empty()) << "on this seed a bolt finds a monster";
    EXPECT_EQ(countFrom(kills, "by", "thunder"), static_cast<int>(kills.size()));
}

}  // namespace

}  // namespace nestguard

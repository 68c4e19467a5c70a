// The built program's settings panel played by touch scripts, headless: what the switches keep
// across a kill and a restart, and a battle played with the sound effects off.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/ProgramRun.h"
#include "support/ScratchFolder.h"

namespace nestguard {

namespace {

using Args = std::vector<std::string>;

// A touch script of the test's own.
std::string scriptFile(const ScratchFolder& scratch, const std::string& name,
                       const std::string& text) {
    scratch.write(name, text);
    return (scratch / name).string();
}

// A player past the guided steps who starts on the home screen.
Args homeScreen(const ScratchFolder& scratch, const std::string& profileName, const Args& more) {
    Args args = with(gameArgs(scratch, profileName), {"--headless", "--seed", "3"});
    std::ofstream(scratch / profileName) << R"({"gameLevel": 5})";
    return with(args, more);
}

// The same player's next run, with the profile the last one left.
Args againWith(const ScratchFolder& scratch, const std::string& profileName, const Args& more) {
    return with({"--assets", NG_SOURCE_DIR "/assets", "--profile", (scratch / profileName).string(),
                 "--headless", "--seed", "3"},
                more);
}

// "name=value" for each `setting` event, in order.
std::vector<std::string> settingsLogged(const ProgramRun& run) {
    std::vector<std::string> changes;
    for (const nlohmann::json& event : eventsOf(run, "setting")) {
        changes.push_back(event["name"].get<std::string>() + "=" + event["value"].dump());
    }
    return changes;
}

// Every switch flipped and English chosen, the run killed as soon as the last change is logged:
// each is on disk. The next run starts with them (no music, no click) and its panel shows them,
// since tapping each switch again turns it back.
TEST(SettingsScript, EverySettingSurvivesAKillAndIsReadAtTheNextStart) {
    ScratchFolder scratch;
    const std::string taps =
        "120 tap settings\n150 tap music\n170 tap effects\n190 tap lessFlashing\n"
        "210 tap fullscreen\n";
    const std::string first = scriptFile(scratch, "first.txt", taps + "230 tap english\n");
    KillPlan plan;
    plan.afterOutput = "\"name\":\"language\"";
    ProgramRun killed = runProgramKilled(
        homeScreen(scratch, "kept.json", {"--script", first, "--frames", "100000"}), plan);
    ASSERT_TRUE(killed.killed) << killed.errText;
    EXPECT_EQ(settingsLogged(killed),
              (std::vector<std::string>{"music=false", "effects=false", "lessFlashing=true",
                                        "fullscreen=true", "language=\"en\""}));
    nlohmann::json kept = nlohmann::json::parse(readWhole(scratch / "kept.json"), nullptr, false);
    EXPECT_EQ(kept["musicOn"], false);
    EXPECT_EQ(kept["effectsOn"], false);
    EXPECT_EQ(kept["lessFlashing"], true);
    EXPECT_EQ(kept["fullscreen"], true);
    EXPECT_EQ(kept["language"], "en");

    const std::string second = scriptFile(scratch, "second.txt", taps + "230 tap chinese\n");
    ProgramRun restarted =
        runProgram(againWith(scratch, "kept.json", {"--script", second, "--frames", "260"}));
    ASSERT_EQ(restarted.exitStatus, 0) << restarted.errText;
    EXPECT_EQ(settingsLogged(restarted),
              (std::vector<std::string>{"music=true", "effects=true", "lessFlashing=false",
                                        "fullscreen=false", "language=\"zh\""}));
    std::vector<nlohmann::json> sounds = eventsOf(restarted, "sound");
    ASSERT_FALSE(sounds.empty());
    EXPECT_EQ(sounds[0]["name"], "main.wav") << "the music, only once switched on again";
    EXPECT_EQ(sounds[0]["frame"], 151);
    // The home screen is built again for the language chosen.
    std::vector<nlohmann::json> screens = eventsOf(restarted, "scene");
    ASSERT_FALSE(screens.empty());
    EXPECT_EQ(screens.back()["name"], "MainScene");
    EXPECT_EQ(screens.back()["frame"], 232);
}

// With the effects switched off on the home screen the bot wins level 1 without a `sound`
// event: no shot, kill, click or result sound is played.
TEST(SettingsScript, ABattlePlayedWithEffectsOffLogsNoSound) {
    ScratchFolder scratch;
    const std::string script = scriptFile(
        scratch, "quiet.txt",
        "120 tap settings\n150 tap effects\n170 tap settingsClose\n200 tap 5\n280 tap 1100\n");
    ProgramRun run = runProgram(homeScreen(
        scratch, "quiet.json", {"--autoplay", "--script", script, "--until", "battle_end"}));
    ASSERT_EQ(run.exitStatus, 0) << run.errText;
    ASSERT_EQ(settingsLogged(run), (std::vector<std::string>{"effects=false"}));
    const long switchedAt = eventsOf(run, "setting")[0]["frame"];
    std::vector<nlohmann::json> ends = eventsOf(run, "battle_end");
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0]["result"], "win");
    EXPECT_FALSE(eventsOf(run, "kill").empty());
    for (const nlohmann::json& sound : eventsOf(run, "sound")) {
        EXPECT_LT(sound["frame"].get<long>(), switchedAt) << sound.dump();
    }
}

}  // namespace

}  // namespace nestguard

// Every kind of file the game loads, missing, empty, cut in half, replaced by garbage or grown
// past what any file of the game holds (4 GB, sparse, so that it costs no room): the
// program must not crash, must name the file in its log and must go on (or, for the data
// tables it cannot play without, stop at the start with its message and the profile untouched).

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "support/ProgramRun.h"
#include "support/ScratchFolder.h"

namespace nestguard {

namespace {

namespace fs = std::filesystem;
using Args = std::vector<std::string>;

enum class Damage { Missing, Empty, Truncated, Garbage, TooLarge };

struct DamageKind {
    Damage damage;
    const char* name;
};
constexpr DamageKind kDamages[] = {{Damage::Missing, "missing"},
                                   {Damage::Empty, "empty"},
                                   {Damage::Truncated, "truncated"},
                                   {Damage::Garbage, "garbage"},
                                   {Damage::TooLarge, "too large"}};

// Where the damaged file is loaded, and what the run must show.
enum class Stage {
    Battle,  // level 1, the bot playing until its result dialog
    Home,    // the home screen after the loading scene
    Start,   // a data table the game cannot start without
};

struct AssetCase {
    const char* kind;
    const char* file;  // relative to the asset folder
    Stage stage;
    // How the log names it; null: by its file name.
    const char* loggedAs = nullptr;
    // Read whole, so refused when too large; a picture is decoded up to its end mark, and what
    // follows never read.
    bool readWhole = true;
};

// How a case shows in test names and failures.
void PrintTo(const AssetCase& asset, std::ostream* out) {
    *out << asset.kind << " " << asset.file;
}

// A copy of the checkout's assets made of links to its files, with one file damaged.
fs::path damagedAssets(const ScratchFolder& scratch, const std::string& file, Damage damage) {
    const fs::path source = NG_SOURCE_DIR "/assets";
    const fs::path copy = scratch / "assets";
    for (const auto& entry : fs::recursive_directory_iterator(source)) {
        const fs::path target = copy / fs::relative(entry.path(), source);
        if (entry.is_directory()) {
            fs::create_directories(target);
        } else {
            fs::create_symlink(entry.path(), target);
        }
    }
    const std::string original = readWhole(source / file);
    fs::remove(copy / file);
    std::string text;
    switch (damage) {
        case Damage::Missing:
            return copy;
        case Damage::Empty:
            break;
        case Damage::Truncated:
            text = original.substr(0, original.size() / 2);
            break;
        case Damage::Garbage:
            for (std::size_t i = 0; i < 3000; ++i) {
                text += static_cast<char>((i * 131 + 7) % 256);
            }
            break;
        case Damage::TooLarge:
            std::ofstream(copy / file, std::ios::binary) << original;
            fs::resize_file(copy / file, std::uintmax_t{4} << 30);
            return copy;
    }
    std::ofstream(copy / file, std::ios::binary) << text;
    return copy;
}

Args stageArgs(Stage stage) {
    switch (stage) {
        case Stage::Battle:
            return {"--level", "1",      "--autoplay", "--seed", "7",
                    "--until", "dialog", "--frames",   "2400"};
        case Stage::Home:
        case Stage::Start:
            return {"--frames", "240"};
    }
    return {};
}

// The won battle's gold reached the profile.
bool credited(const ProgramRun& run) {
    for (const nlohmann::json& write : eventsOf(run, "profile")) {
        if (write["key"] == "gold") {
            return true;
        }
    }
    return false;
}

class DamagedAssetTest : public testing::TestWithParam<AssetCase> {};

TEST_P(DamagedAssetTest, NoCrashALogLineNamingTheFileAndPlayGoesOn) {
    const AssetCase& asset = GetParam();
    const std::string fileName = asset.loggedAs != nullptr
                                     ? std::string(asset.loggedAs)
                                     : fs::path(asset.file).filename().string();
    for (const DamageKind& kind : kDamages) {
        if (kind.damage == Damage::TooLarge && !asset.readWhole) {
            continue;
        }
        SCOPED_TRACE(std::string(asset.file) + " " + kind.name);
        ScratchFolder scratch;
        const fs::path assets = damagedAssets(scratch, asset.file, kind.damage);
        const std::string profileText = "{\"gameLevel\": 1, \"gold\": 250}\n";
        scratch.write("profile.json", profileText);
        ProgramRun run = runProgram(with({"--headless", "--assets", assets.string(), "--profile",
                                          (scratch / "profile.json").string(), "--stats"},
                                         stageArgs(asset.stage)));

        EXPECT_NE(run.exitStatus, -1) << "crashed:\n" << run.errText;
        if (asset.stage != Stage::Start) {
            EXPECT_LT(longestFrameMs(run), kStalledFrameMs) << run.errText;
            EXPECT_GT(longestFrameMs(run), 0) << run.errText;
        }
        EXPECT_NE(run.errText.find(fileName), std::string::npos)
            << "no log line names " << fileName << ":\n"
            << run.errText;
        switch (asset.stage) {
            case Stage::Start:
                EXPECT_EQ(run.exitStatus, 2) << run.errText;
                EXPECT_EQ(readWhole(scratch / "profile.json"), profileText);
                break;
            case Stage::Battle:
                EXPECT_EQ(run.exitStatus, 0) << run.errText;
                ASSERT_EQ(eventsOf(run, "battle_end").size(), 1u) << run.errText;
                if (eventsOf(run, "battle_end")[0]["result"] == "win") {
                    EXPECT_TRUE(credited(run)) << "the won battle's gold was not credited";
                }
                break;
            case Stage::Home:
                EXPECT_EQ(run.exitStatus, 0) << run.errText;
                EXPECT_FALSE(errLinesWith(run, "stats: scene MainScene").empty()) << run.errText;
                break;
        }
    }
}

const AssetCase kAssets[] = {
    {"table", "discount.xml", Stage::Start},
    {"table", "equipDrops.xml", Stage::Start},
    {"layout", "ui/scorePanel_1.json", Stage::Battle},
    {"layout", "publish/mainscene_ui.json", Stage::Home},
    {"scene", "publish/mainscene.json", Stage::Home},
    {"picture", "FightScene/dark.png", Stage::Battle, nullptr, false},
    {"picture", "FightScene/pause.png", Stage::Battle, nullptr, false},
    {"skeleton", "FightScene/egg.ExportJson", Stage::Battle},
    {"skeleton", "publish/mainscene/Crow.ExportJson", Stage::Home},
    {"effect", "effect/baozha.json", Stage::Battle, "effect/baozha"},
    {"font", "fonts/num_gold.fnt", Stage::Battle},
    {"font picture", "fonts/num_gold.png", Stage::Battle, nullptr, false},
};

// A won battle whose result dialog cannot be built still leads the player back to the menus.
TEST(DamagedResultDialog, TheEndedBattleGoesBackToTheLevelSelection) {
    ScratchFolder scratch;
    const fs::path assets = damagedAssets(scratch, "ui/scorePanel_1.json", Damage::Garbage);
    ProgramRun run =
        runProgram(with({"--headless", "--assets", assets.string(), "--profile",
                         (scratch / "profile.json").string()},
                        {"--level", "1", "--autoplay", "--seed", "7", "--frames", "1400"}));
    ASSERT_EQ(run.exitStatus, 0) << run.errText;
    std::vector<nlohmann::json> ends = eventsOf(run, "battle_end");
    ASSERT_EQ(ends.size(), 1u) << run.errText;
    std::vector<nlohmann::json> scenes = eventsOf(run, "scene");
    ASSERT_FALSE(scenes.empty());
    EXPECT_EQ(scenes.back()["name"], "LevelScene") << run.errText;
    EXPECT_GT(scenes.back()["frame"], ends[0]["frame"]);
}

INSTANTIATE_TEST_SUITE_P(EveryKind, DamagedAssetTest, testing::ValuesIn(kAssets),
                         [](const testing::TestParamInfo<AssetCase>& param) {
                             std::string name;
                             for (char c : std::string(param.param.file)) {
                                 name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             }
                             return name;
                         });

}  // namespace

}  // namespace nestguard

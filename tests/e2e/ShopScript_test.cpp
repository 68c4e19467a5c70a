// The built program played by touch scripts through the shops, headless.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/ProgramRun.h"
#include "support/ScratchFolder.h"

namespace nestguard {

namespace {

namespace fs = std::filesystem;
using Args = std::vector<std::string>;

// A run over `assets` from the profile text `profile`, played by the script `steps`. The home
// screen is on screen from frame 49 of a run that starts past the prologue.
Args scripted(const ScratchFolder& scratch, const std::string& name, const std::string& profile,
              const std::string& steps, int frames,
              const fs::path& assets = NG_SOURCE_DIR "/assets") {
    fs::path script = scratch / (name + ".script");
    std::ofstream(script) << steps;
    fs::path profilePath = scratch / (name + ".json");
    std::ofstream(profilePath) << profile;
    return with({"--assets", assets.string(), "--profile", profilePath.string()},
                {"--headless", "--seed", "7", "--clock", "2026-12-25 10:00:00", "--script",
                 script.string(), "--frames", std::to_string(frames)});
}

std::vector<std::string> screens(const ProgramRun& run) {
    std::vector<std::string> names;
    for (const nlohmann::json& scene : eventsOf(run, "scene")) {
        names.push_back(scene["name"]);
    }
    return names;
}

// Every profile write of the run, as "key=value".
std::vector<std::string> profileWrites(const ProgramRun& run) {
    std::vector<std::string> writes;
    for (const nlohmann::json& write : eventsOf(run, "profile")) {
        writes.push_back(write["key"].get<std::string>() + "=" + write["value"].dump());
    }
    return writes;
}

TEST(ShopScript, ALevelUpAndTheEquippedWeaponInTheShopReachTheNextBattle) {
    ScratchFolder scratch;
    // "7" is the home screen's weapon shop button, "361" the first weapon's level-up, "2705"
    // its card, "5" the level selection and "1100" level 1.
    ProgramRun run = runProgram(scripted(scratch, "weapon_shop",
                                         R"({"gameLevel": 5, "gold": 1000, "weapon1": true,
                                             "weapon1_level": 1})",
                                         "120 tap 7\n180 tap 361\n240 tap 2705\n300 tap return\n"
                                         "360 tap 5\n440 tap 1100\n",
                                         460));
    ASSERT_EQ(run.exitStatus, 0) << run.errText;
    EXPECT_EQ(screens(run), (std::vector<std::string>{"LoadingScene", "MainScene", "ShopScene",
                                                      "MainScene", "LevelScene", "GameScene"}));
    // Seed 7 rolls a plain level-up: 240 gold for level 2.
    EXPECT_EQ(profileWrites(run), (std::vector<std::string>{"gold=760", "weapon1=true",
                                                            "weapon1_level=2", "curWeapon=1"}));
    std::vector<nlohmann::json> eggs = eventsOf(run, "egg");
    ASSERT_FALSE(eggs.empty());
    EXPECT_EQ(eggs[0]["weapon"], 1) << "the battle's first egg carries the equipped weapon";
    EXPECT_EQ(eggs[0]["level"], 2);
}

TEST(ShopScript, AHornBoughtForDiamondsIsKeptInTheProfile) {
    ScratchFolder scratch;
    // The horn shop's sign on the home screen is a picture, touched where it stands; "21" is
    // the first horn's buy button.
    ProgramRun run = runProgram(scripted(scratch, "horn_shop", R"({"gameLevel": 5, "diamond": 12})",
                                         "120 touch 720 160\n180 tap 21\n240 tap return\n", 260));
    ASSERT_EQ(run.exitStatus, 0) << run.errText;
    EXPECT_EQ(screens(run),
              (std::vector<std::string>{"LoadingScene", "MainScene", "Horn", "MainScene"}));
    EXPECT_EQ(profileWrites(run),
              (std::vector<std::string>{"diamond=7", "onSale101=false", "horn101=1"}));
}

// The game's own table never prices a level in both currencies; this copy of the assets
// prices the first weapon's level 1 at 240 gold and 3 diamonds.
fs::path assetsWithADoublePrice(const ScratchFolder& scratch) {
    const fs::path assets = assetsWithout(scratch, "double_price_assets", "equipment.xml");
    std::string table = readWhole(NG_SOURCE_DIR "/assets/equipment.xml");
    const std::string row = "type=\"1\" level=\"1\"";
    std::size_t at = table.find(row);
    std::size_t price = table.find("diamondCost=\"0\"", at);
    EXPECT_NE(at, std::string::npos);
    EXPECT_NE(price, std::string::npos);
    if (price != std::string::npos) {
        table.replace(price, 15, "diamondCost=\"3\"");
    }
    std::ofstream(assets / "equipment.xml", std::ios::binary) << table;
    return assets;
}

TEST(ShopScript, ALevelUpShortOfGoldChargesNeitherCurrencyUntilTheShortfallIsPaid) {
    ScratchFolder scratch;
    const fs::path assets = assetsWithADoublePrice(scratch);
    struct Case {
        const char* answer;
        std::vector<std::string> writes;
    };
    // 140 gold short: one diamond, and the three of the price.
    const Case cases[] = {
        {"close", {}},
        {"ok", {"diamond=1", "gold=0", "weapon1=true", "weapon1_level=2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        Args args =
            scripted(scratch, std::string("short_") + c.answer,
                     R"({"gameLevel": 5, "gold": 100, "diamond": 5, "weapon1": true,
                                 "weapon1_level": 1})",
                     "120 tap 7\n180 tap 361\n240 tap " + std::string(c.answer) + "\n", 260);
        args[1] = assets.string();
        ProgramRun run = runProgram(args);
        ASSERT_EQ(run.exitStatus, 0) << run.errText;
        EXPECT_EQ(profileWrites(run), c.writes);
    }
}

}  // namespace

}  // namespace nestguard

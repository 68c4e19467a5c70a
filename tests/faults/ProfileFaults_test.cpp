// The profile against the faults of a real machine: the program killed at any moment while it
// plays and writes, a full disk and a read-only data folder.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/ProgramRun.h"
#include "support/ScratchFolder.h"
#include "support/TmpfsMount.h"

namespace nestguard {

namespace {

namespace fs = std::filesystem;
using Args = std::vector<std::string>;

constexpr const char* kStartProfile = "{\"gameLevel\": 1}\n";
// Rounds of the kill test in the suite; the long campaign sets NESTGUARD_KILL_ROUNDS.
constexpr int kSuiteKillRounds = 20;
// How long after the credit's first write a kill may land.
constexpr long kAmongWritesUs = 20000;

// The whole menu loop: home screen, level selection, level 1 won by the bot (the credit is
// written then), its result dialog's "next" and level 2.
Args menuLoop(const fs::path& profile) {
    return {"--headless",
            "--assets",
            NG_SOURCE_DIR "/assets",
            "--profile",
            profile.string(),
            "--autoplay",
            "--seed",
            "7",
            "--clock",
            "2026-12-25 10:00:00",
            "--script",
            NG_SOURCE_DIR "/docs/menu-loop.script",
            "--frames",
            "1500"};
}

// A short run that reads the profile (the loading scene does, in its first second).
ProgramRun loadOnly(const fs::path& profile) {
    return runProgram({"--headless", "--assets", NG_SOURCE_DIR "/assets", "--profile",
                       profile.string(), "--frames", "60"});
}

int killRounds() {
    const char* asked = std::getenv("NESTGUARD_KILL_ROUNDS");
    const int rounds = asked != nullptr ? std::atoi(asked) : 0;
    return rounds > 0 ? rounds : kSuiteKillRounds;
}

// Files beside the profile other than the profile itself and the device id: set-aside copies
// or temporary files.
std::vector<std::string> strayFiles(const fs::path& profile) {
    std::vector<std::string> stray;
    for (const auto& entry : fs::directory_iterator(profile.parent_path())) {
        const std::string name = entry.path().filename().string();
        if (entry.path() != profile && name != "device-id" && name != "font-choices.txt") {
            stray.push_back(name);
        }
    }
    return stray;
}

// Half the kills land anywhere in the run; the other half within 20 ms of the first profile
// write being announced, among the credit's writes, where a torn file would come from.
TEST(ProfileFaults, KilledAtRandomMomentsWhilePlayingEveryProfileStillLoads) {
    ScratchFolder scratch;
    const fs::path profile = scratch / "player" / "profile.json";
    scratch.write("player/profile.json", kStartProfile);
    // Bounds for the random moments, from one whole run.
    scratch.write("measure.json", kStartProfile);
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(runProgram(menuLoop(scratch / "measure.json")).exitStatus, 0);
    const auto wholeRunUs = std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::steady_clock::now() - start);

    std::mt19937 random(20261225);
    std::uniform_int_distribution<long> anywhere(0, wholeRunUs.count());
    std::uniform_int_distribution<long> amongWrites(0, kAmongWritesUs);
    const int rounds = killRounds();
    int killed = 0;
    int killedAmongWrites = 0;
    int lastGold = 0;
    int lastLevel = 1;
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        KillPlan plan;
        if (round % 2 == 0) {
            plan.delay = std::chrono::microseconds(anywhere(random));
        } else {
            plan.delay = std::chrono::microseconds(amongWrites(random));
            plan.afterOutput = "\"event\":\"profile\"";
        }
        ProgramRun run = runProgramKilled(menuLoop(profile), plan);
        ASSERT_TRUE(run.killed || run.exitStatus == 0) << run.errText;
        killed += run.killed ? 1 : 0;
        killedAmongWrites += run.killed && round % 2 == 1 ? 1 : 0;

        nlohmann::json file = nlohmann::json::parse(readWhole(profile), nullptr, false);
        ASSERT_TRUE(file.is_object()) << "a torn profile: " << readWhole(profile);
        const int gold = file.value("gold", 0);
        const int level = file.value("gameLevel", 0);
        EXPECT_GE(gold, lastGold) << "a written credit was lost";
        EXPECT_GE(level, lastLevel) << "a written level was lost";
        lastGold = gold;
        lastLevel = level;

        ProgramRun load = loadOnly(profile);
        EXPECT_EQ(load.exitStatus, 0) << load.errText;
        EXPECT_TRUE(errLinesWith(load, "SettingsStore").empty()) << load.errText;
        EXPECT_TRUE(strayFiles(profile).empty())
            << "left beside the profile: " << strayFiles(profile).front();
    }
    std::cout << "kills: " << rounds << " rounds, " << killed << " killed before their end ("
              << killedAmongWrites
              << " within 20 ms of the credit's first write), every profile loaded, "
              << "none torn or set aside; gold " << lastGold << ", unlocked level " << lastLevel
              << "\n";
    EXPECT_GT(killed, rounds / 4) << "most runs should have been cut off";
}

// A player buying in every shop: the weapon, horn, chest and discount shops (see the script).
Args shopping(const fs::path& profile) {
    return {"--headless",
            "--assets",
            NG_SOURCE_DIR "/assets",
            "--profile",
            profile.string(),
            "--seed",
            "7",
            "--clock",
            "2026-12-25 10:00:00",
            "--script",
            NG_SOURCE_DIR "/docs/shopping.script",
            "--frames",
            "1400"};
}

// The profiles a run may leave behind, from its own log: the one made by every write it
// logged, and the one before the frame of its last writes. Each purchase and each credit of
// these runs is made in a frame of its own, so a profile between the two is a torn purchase,
// whatever the store's own idea of a write.
struct LeftBehind {
    nlohmann::json beforeLastFrame;
    nlohmann::json logged;
};

LeftBehind leftBehind(const nlohmann::json& start, const ProgramRun& run) {
    LeftBehind states{start, start};
    long lastFrame = -1;
    for (const nlohmann::json& write : eventsOf(run, "profile")) {
        const long frame = write.value("frame", -1L);
        if (frame != lastFrame) {
            states.beforeLastFrame = states.logged;
            lastFrame = frame;
        }
        states.logged[write["key"].get<std::string>()] = write["value"];
    }
    return states;
}

// The balances and levels a purchase or a credit moves: what is compared.
bool isBalance(const std::string& key) {
    for (const char* prefix : {"gold", "diamond", "weaponParts", "horn", "gameLevel", "weapon"}) {
        if (key.rfind(prefix, 0) == 0) {
            return true;
        }
    }
    return false;
}

// The program is killed at random moments while it buys in every shop (every other round)
// and while a won level's result dialog credits it (the menu loop, the others). Whatever the
// moment, the profile must be the last one the run saved or the one it was saving: a whole
// number of purchases and credits, never some of a purchase's keys without the others (the
// diamonds taken and no horn, a level opened without its gold).
TEST(ProfileFaults, KilledWhileBuyingOrCreditingTheProfileHoldsWholePurchases) {
    ScratchFolder scratch;
    const fs::path profile = scratch / "player" / "profile.json";
    const std::string shoppingStart = readWhole(NG_SOURCE_DIR "/docs/shopping-profile.json");
    scratch.write("measure.json", shoppingStart);
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(runProgram(shopping(scratch / "measure.json")).exitStatus, 0);
    const auto wholeRunUs = std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::steady_clock::now() - start);

    std::mt19937 random(20270104);
    std::uniform_int_distribution<long> anywhere(0, wholeRunUs.count());
    std::uniform_int_distribution<long> amongWrites(0, kAmongWritesUs);
    const int rounds = killRounds();
    int killed = 0;
    int torn = 0;
    int balancesChecked = 0;
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const bool buying = round % 2 == 0;
        scratch.write("player/profile.json", buying ? shoppingStart : kStartProfile);
        const nlohmann::json before = nlohmann::json::parse(readWhole(profile));
        KillPlan plan;
        plan.afterOutput = "\"event\":\"profile\"";
        plan.delay = std::chrono::microseconds(buying ? anywhere(random) : amongWrites(random));
        ProgramRun run = runProgramKilled(buying ? shopping(profile) : menuLoop(profile), plan);
        ASSERT_TRUE(run.killed || run.exitStatus == 0) << run.errText;
        killed += run.killed ? 1 : 0;

        nlohmann::json file = nlohmann::json::parse(readWhole(profile), nullptr, false);
        ASSERT_TRUE(file.is_object()) << "a torn profile: " << readWhole(profile);
        const LeftBehind states = leftBehind(before, run);
        const bool whole = file == states.logged || (run.killed && file == states.beforeLastFrame);
        torn += whole ? 0 : 1;
        EXPECT_TRUE(whole) << "a part of a purchase: " << file.dump() << "\nbefore "
                           << states.beforeLastFrame.dump() << "\nafter " << states.logged.dump();
        for (const auto& item : file.items()) {
            balancesChecked += isBalance(item.key()) ? 1 : 0;
        }

        ProgramRun load = loadOnly(profile);
        EXPECT_EQ(load.exitStatus, 0) << load.errText;
        EXPECT_TRUE(errLinesWith(load, "SettingsStore").empty()) << load.errText;
        EXPECT_TRUE(strayFiles(profile).empty())
            << "left beside the profile: " << strayFiles(profile).front();
    }
    std::cout << "purchase kills: " << rounds << " rounds (half buying in every shop, half "
              << "crediting a won level), " << killed << " killed before their end, " << torn
              << " purchases torn, " << balancesChecked << " balances checked\n";
    EXPECT_GT(killed, rounds / 4) << "most runs should have been cut off";
}

const std::string kMountedProfile = "{\"gameLevel\": 1, \"gold\": 250}\n";

// A small file system of its own holding the profile kMountedProfile; nullopt, with the reason
// in `why`, where none can be mounted.
std::optional<TmpfsMount> mountWithProfile(std::string& why) {
    std::optional<TmpfsMount> disk = TmpfsMount::mount(256, why);
    if (disk) {
        std::ofstream(*disk / "profile.json") << kMountedProfile;
    }
    return disk;
}

// What each write does when the disk is full: the file stays as it was, one clear line says
// why and that the changes hold for this run only, and play goes on with them.
TEST(ProfileFaults, AFullDiskKeepsTheOldProfileWithOneClearLine) {
    std::string why;
    std::optional<TmpfsMount> disk = mountWithProfile(why);
    if (!disk) {
        GTEST_SKIP() << "no small file system to fill here: " << why;
    }
    const fs::path profile = *disk / "profile.json";
    const std::string& before = kMountedProfile;
    disk->fill();

    ProgramRun run = runProgram(with(menuLoop(profile), {"--stats"}));
    EXPECT_EQ(run.exitStatus, 0) << run.errText;
    EXPECT_LT(longestFrameMs(run), kStalledFrameMs) << run.errText;
    EXPECT_EQ(readWhole(profile), before);
    std::vector<std::string> lines = errLinesWith(run, "SettingsStore: cannot write");
    ASSERT_EQ(lines.size(), 1u) << run.errText;
    EXPECT_NE(lines[0].find(profile.string()), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("No space left on device"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("keeps its earlier contents"), std::string::npos) << lines[0];
    // The credit still counts for the rest of the run: level 2 follows with it.
    std::vector<nlohmann::json> credits = eventsOf(run, "profile");
    ASSERT_FALSE(credits.empty());
    std::vector<nlohmann::json> battles = eventsOf(run, "battle_start");
    ASSERT_EQ(battles.size(), 2u);
    EXPECT_EQ(battles[1]["level"], 2);
}

// A profile in a read-only folder could never keep the player's progress: the start is
// refused with one line naming it, and the file and folder stay as they were (no device id
// beside it).
TEST(ProfileFaults, AProfileInAReadOnlyFolderIsRefusedAtTheStartWithOneLine) {
    std::string why;
    std::optional<TmpfsMount> disk = mountWithProfile(why);
    if (!disk) {
        GTEST_SKIP() << "no small file system to lock here: " << why;
    }
    const fs::path profile = *disk / "profile.json";
    const std::string& before = kMountedProfile;
    ASSERT_TRUE(disk->makeReadOnly());

    ProgramRun run = runProgram(menuLoop(profile));
    EXPECT_EQ(run.exitStatus, 2) << run.errText;
    EXPECT_EQ(readWhole(profile), before);
    std::vector<std::string> lines = errLinesWith(run, "cannot keep the profile");
    ASSERT_EQ(lines.size(), 1u) << run.errText;
    EXPECT_NE(lines[0].find(profile.string()), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("Read-only file system"), std::string::npos) << lines[0];
    EXPECT_FALSE(fs::exists(*disk / "device-id"));
    EXPECT_TRUE(run.outLines.empty()) << "no event before the refusal";
}

}  // namespace

}  // namespace nestguard

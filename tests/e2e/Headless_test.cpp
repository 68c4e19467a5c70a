// The built program, run headless as scripts and the campaign simulator run it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/ProgramRun.h"
#include "support/TempPath.h"

namespace {

using Args = std::vector<std::string>;

Args with(Args base, const Args& more) {
    base.insert(base.end(), more.begin(), more.end());
    return base;
}

std::vector<nlohmann::json> parsedLines(const ProgramRun& run) {
    std::vector<nlohmann::json> events;
    for (const std::string& line : run.outLines) {
        events.push_back(nlohmann::json::parse(line, nullptr, false));
    }
    return events;
}

TEST(Headless, RunsTheAskedFramesAndPrintsOnlyEventLines) {
    ProgramRun run =
        runProgram(with(gameArgs("frames_profile.json"), {"--headless", "--frames", "120"}));
    ASSERT_EQ(run.exitStatus, 0) << run.errText;
    ASSERT_FALSE(run.outLines.empty());
    long lastFrame = 0;
    bool sawScene = false;
    for (const nlohmann::json& event : parsedLines(run)) {
        ASSERT_TRUE(event.is_object()) << "not a JSON object line";
        ASSERT_TRUE(event.contains("event") && event["event"].is_string()) << event.dump();
        ASSERT_TRUE(event.contains("frame") && event["frame"].is_number_integer()) << event.dump();
        long frame = event["frame"];
        // Start-up happens before the first frame (frame 0); frames never go back.
        EXPECT_GE(frame, lastFrame) << event.dump();
        EXPECT_LE(frame, 120) << event.dump();
        lastFrame = frame;
        sawScene = sawScene || event["event"] == "scene";
    }
    EXPECT_TRUE(sawScene);
}

TEST(Headless, StopsAfterTheFirstAwaitedEvent) {
    ProgramRun run = runProgram(with(gameArgs("until_profile.json"),
                                     {"--headless", "--frames", "600", "--until", "scene"}));
    ASSERT_EQ(run.exitStatus, 0) << run.errText;
    std::vector<nlohmann::json> events = parsedLines(run);
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back()["event"], "scene");
    long stopFrame = events.back()["frame"];
    for (const nlohmann::json& event : events) {
        EXPECT_EQ(event["frame"].get<long>() <= stopFrame, true);
    }
    EXPECT_EQ(std::count_if(events.begin(), events.end(),
                            [](const nlohmann::json& e) { return e["event"] == "scene"; }),
              1);
}

TEST(Headless, AFixedClockAndSeedRepeatTheRunLineForLine) {
    Args fixed = {"--headless", "--frames", "180", "--seed", "7", "--clock", "2024-05-01 12:00:00"};
    ProgramRun first = runProgram(with(gameArgs("repeat_a.json"), fixed));
    ProgramRun second = runProgram(with(gameArgs("repeat_b.json"), fixed));
    ASSERT_EQ(first.exitStatus, 0) << first.errText;
    ASSERT_EQ(second.exitStatus, 0) << second.errText;
    EXPECT_EQ(first.outLines, second.outLines);
}

TEST(Headless, WritesAScreenshotOfTheAskedFrame) {
    std::filesystem::path shot = tempPath("e2e_shot.png");
    std::filesystem::remove(shot);
    ProgramRun run = runProgram(with(gameArgs("shot_profile.json"),
                                     {"--headless", "--screenshot", shot.string(), "--at", "10"}));
    ASSERT_EQ(run.exitStatus, 0) << run.errText;
    std::ifstream png(shot, std::ios::binary);
    ASSERT_TRUE(png.good()) << "no screenshot written";
    std::vector<unsigned char> head(24);
    png.read(reinterpret_cast<char*>(head.data()), 24);
    const std::vector<unsigned char> signature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    EXPECT_EQ(std::vector<unsigned char>(head.begin(), head.begin() + 8), signature);
    auto bigEndian = [&head](int at) {
        return (std::uint32_t{head[at]} << 24) | (std::uint32_t{head[at + 1]} << 16) |
               (std::uint32_t{head[at + 2]} << 8) | head[at + 3];
    };
    EXPECT_EQ(bigEndian(16), 1136u);  // the IHDR chunk: width, then height
    EXPECT_EQ(bigEndian(20), 640u);
    // The run ends with the picture: nothing after frame 10.
    for (const nlohmann::json& event : parsedLines(run)) {
        EXPECT_LE(event["frame"].get<long>(), 10);
    }
}

TEST(Headless, ABadCommandLineSaysWhyAndFails) {
    const Args cases[] = {
        {"--frames"},
        {"--frames", "abc"},
        {"--frames", "0"},
        {"--frames", "12x"},
        {"--bogus"},
        {"stray"},
        {"--clock", "2024-13-01 00:00:00"},
        {"--clock", "yesterday"},
        {"--seed", "seven"},
        {"--level", "-1"},
        {"--at", "5"},
        {"--screenshot", "x.png"},
        {"--headless", "--frames", "5", "--screenshot", "x.png", "--at", "6"},
        {"--record", "a.rec", "--replay", "b.rec"},
    };
    for (const Args& args : cases) {
        std::string shown;
        for (const std::string& arg : args) {
            shown += arg + " ";
        }
        SCOPED_TRACE(shown);
        ProgramRun run = runProgram(args);
        EXPECT_NE(run.exitStatus, 0);
        EXPECT_NE(run.exitStatus, -1);  // a message and an exit, not a crash
        EXPECT_NE(run.errText.find("nestguard: "), std::string::npos) << run.errText;
        EXPECT_TRUE(run.outLines.empty());
    }
}

TEST(Headless, HelpPrintsTheOptions) {
    ProgramRun run = runProgram({"--help"});
    EXPECT_EQ(run.exitStatus, 0);
    std::string text;
    for (const std::string& line : run.outLines) {
        text += line + "\n";
    }
    for (const char* option :
         {"--headless", "--frames", "--until", "--level", "--autoplay", "--seed", "--clock",
          "--profile", "--assets", "--screenshot", "--at", "--record", "--replay"}) {
        EXPECT_NE(text.find(option), std::string::npos) << option;
    }
}

}  // namespace

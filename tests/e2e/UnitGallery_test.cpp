// The unit gallery, opened headless as a reviewer of the art opens it.

#include <gtest/gtest.h>

#include <array>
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

std::uint32_t bigEndianAt(const std::vector<unsigned char>& bytes, std::size_t at) {
    return (std::uint32_t{bytes[at]} << 24) | (std::uint32_t{bytes[at + 1]} << 16) |
           (std::uint32_t{bytes[at + 2]} << 8) | bytes[at + 3];
}

TEST(UnitGallery, HeadlessRunShowsEveryUnitWithItsArtAndWritesTheScreenshot) {
    ScratchFolder scratch;
    std::filesystem::path shot = scratch / "gallery_shot.png";
    std::filesystem::remove(shot);
    std::vector<std::string> args = gameArgs(scratch, "gallery_profile.json");
    args.insert(args.end(),
                {"--gallery", "--headless", "--screenshot", shot.string(), "--at", "30"});

    ProgramRun run = runProgram(args);
    ASSERT_EQ(run.exitStatus, 0) << run.errText;

    std::ifstream png(shot, std::ios::binary);
    ASSERT_TRUE(png.good()) << "no screenshot written";
    std::vector<unsigned char> head(24);
    png.read(reinterpret_cast<char*>(head.data()), static_cast<std::streamsize>(head.size()));
    const std::vector<unsigned char> signature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    EXPECT_EQ(std::vector<unsigned char>(head.begin(), head.begin() + 8), signature);
    EXPECT_EQ(bigEndianAt(head, 16), 1136u);  // the IHDR chunk: width, then height
    EXPECT_EQ(bigEndianAt(head, 20), 640u);

    // The gallery is the first and only screen, and the run ends with the picture.
    std::vector<std::string> scenes;
    for (const std::string& line : run.outLines) {
        nlohmann::json event = nlohmann::json::parse(line, nullptr, false);
        ASSERT_TRUE(event.is_object()) << line;
        EXPECT_LE(event["frame"].get<long>(), 30);
        if (event["event"] == "scene") {
            scenes.push_back(event["name"]);
        }
    }
    EXPECT_EQ(scenes, std::vector<std::string>{"UnitGallery"});

    // Every monster, egg and shot found its pictures, skeletons and animations.
    constexpr std::array<const char*, 6> kMissingArt = {"not found",      "cannot be read",
                                                        "no armature",    "no movement",
                                                        "has no display", "no skeleton"};
    for (const char* complaint : kMissingArt) {
        EXPECT_EQ(run.errText.find(complaint), std::string::npos) << run.errText;
    }
}

}  // namespace

}  // namespace nestguard

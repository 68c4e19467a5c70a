// Headless screenshots of battles, looked at column by column.

#include <gtest/gtest.h>

#include <SDL_image.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Texture.h"
#include "support/ProgramRun.h"
#include "support/ScratchFolder.h"

namespace nestguard {

namespace {

// The battle is on the screen from frame 48; by 120 its fade-in is over.
constexpr const char* kShotFrame = "120";
// How much brighter, on average, a column may be than its neighbours over half the screen: a
// picture's own columns differ by up to 4.5 of 255.
constexpr float kBrighterAtMost = 6;

float brightness(ng::Color4B c) {
    return (c.r + c.g + c.b) / 3.0f;
}

// How much brighter column `x` is than its neighbours (its one neighbour at an edge), on
// average over the rows [top, bottom).
float columnExcess(const ng::Texture& shot, int x, int top, int bottom) {
    int last = shot.getPixelsWide() - 1;
    float sum = 0;
    for (int y = top; y < bottom; ++y) {
        float left = brightness(shot.pixelAt(x > 0 ? x - 1 : x + 1, y));
        float right = brightness(shot.pixelAt(x < last ? x + 1 : x - 1, y));
        sum += brightness(shot.pixelAt(x, y)) - (left + right) / 2;
    }
    return sum / static_cast<float>(bottom - top);
}

// Where the darkness overlay's mirrored quarters meet (and at the screen's edges), no seam
// of brighter pixels runs down a battle, whichever background the chapter has.
TEST(BattleScreenshot, NoColumnIsBrighterThanItsNeighbours) {
    ScratchFolder scratch;
    for (const char* level : {"1", "30", "49"}) {
        std::filesystem::path shot = scratch / (std::string("battle_") + level + ".png");
        std::vector<std::string> args = gameArgs(scratch, "battle_shot.json");
        args.insert(args.end(), {"--headless", "--level", level, "--seed", "5", "--screenshot",
                                 shot.string(), "--at", kShotFrame});
        ProgramRun run = runProgram(args);
        ASSERT_EQ(run.exitStatus, 0) << run.errText;
        auto picture = ng::Texture::fromSurface(IMG_Load(shot.c_str()), "screenshot");
        std::filesystem::remove(shot);
        ASSERT_NE(picture, nullptr) << "no screenshot of level " << level;
        int half = picture->getPixelsHigh() / 2;
        for (int x = 0; x < picture->getPixelsWide(); ++x) {
            for (int top : {0, half}) {
                float excess = columnExcess(*picture, x, top, top + half);
                EXPECT_LT(excess, kBrighterAtMost)
                    << "level " << level << ", column " << x << " in the "
                    << (top == 0 ? "top" : "bottom") << " half";
            }
        }
    }
}

}  // namespace

}  // namespace nestguard

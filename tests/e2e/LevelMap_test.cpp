// The program's level map, drawn headless from a small fixture level and looked at pixel by
// pixel.

#include <gtest/gtest.h>

#include <SDL_image.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "app/LevelMapScene.h"
#include "engine/render/Texture.h"
#include "game/battle/BattleGeometry.h"
#include "support/ProgramRun.h"
#include "support/ScratchFolder.h"

namespace nestguard {

namespace fs = std::filesystem;

namespace {

constexpr float kScreenHeight = 640;
const ng::Rect kField{0, 0, 1136, 640};
constexpr ng::Color4B kTotalsBar{90, 110, 150, 255};
constexpr ng::Color4B kWarning{235, 40, 40, 255};

// The game's assets with the fixture's level scripts in place of its own.
fs::path assetsWithTheFixtureLevel(const ScratchFolder& scratch) {
    fs::path assets = assetsWithout(scratch, "map_assets", "monster.xml");
    fs::copy_file(NG_SOURCE_DIR "/tests/fixtures/level_map_monster.xml", assets / "monster.xml");
    return assets;
}

bool same(ng::Color4B a, ng::Color4B b) {
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

// The pixel under a design point of the screen (origin bottom left).
ng::Color4B pixelUnder(const ng::Texture& map, ng::Vec2 at) {
    return map.pixelAt(static_cast<int>(at.x), static_cast<int>(kScreenHeight - at.y));
}

class LevelMapRun : public testing::Test {
protected:
    void SetUp() override {
        fs::path assets = assetsWithTheFixtureLevel(scratch);
        fs::path file = scratch / "map.png";
        run = runProgram(with(gameArgs(scratch, "map.json"),
                              {"--assets", assets.string(), "--level-map", "1", file.string()}));
        map = ng::Texture::fromSurface(IMG_Load(file.c_str()), "map");
    }

    ScratchFolder scratch;
    ProgramRun run;
    std::shared_ptr<ng::Texture> map;
};

}  // namespace

// The legs and path points in the kind's colour, the escort mark where the ghost lets its
// spiders out, the red frame around the one start the checker warns about.
TEST_F(LevelMapRun, PathsMarksAndWarningsAreWhereTheScriptPutsThem) {
    ASSERT_EQ(run.exitStatus, 0) << run.errText;
    ASSERT_NE(map, nullptr);
    ng::Vec2 point = LevelMapScene::onScreen({600, 500});
    ng::Vec2 home = LevelMapScene::onScreen({568, 340});
    struct Case {
        const char* what;
        ng::Vec2 at;
        ng::Color4B color;
    };
    const Case cases[] = {
        {"the ghost's second path point", point, LevelMapScene::kindColor(1)},
        {"its last leg", point + (home - point) * 0.25f, LevelMapScene::kindColor(1)},
        {"its escorts", LevelMapScene::onScreen({300, 200}), LevelMapScene::kindColor(2)},
        {"the waiting bull's frame",
         LevelMapScene::onScreen(bornPointOnEdge(clockToRad(2), kField)) + ng::Vec2{13.5f, 0},
         kWarning},
    };
    for (const Case& c : cases) {
        ng::Color4B seen = pixelUnder(*map, c.at);
        EXPECT_TRUE(same(seen, c.color))
            << c.what << " at (" << c.at.x << ", " << c.at.y << "): " << int(seen.r) << " "
            << int(seen.g) << " " << int(seen.b);
    }
    ng::Vec2 ghostStart = LevelMapScene::onScreen(bornPointOnEdge(clockToRad(9), kField));
    EXPECT_FALSE(same(pixelUnder(*map, ghostStart + ng::Vec2{13.5f, 0}), kWarning))
        << "a start the checker does not warn about has no frame";
}

// Each ten seconds' bar is as high as its hit points against the highest: 790, 70, 80, 80.
TEST_F(LevelMapRun, TheStripsBarsShowTheHitPointsOfEachTenSeconds) {
    ASSERT_EQ(run.exitStatus, 0) << run.errText;
    ASSERT_NE(map, nullptr);
    const int totals[] = {790, 70, 80, 80};
    constexpr float kLast = 31;  // the last split of the slime's line
    for (int i = 0; i < 4; ++i) {
        float x = LevelMapScene::stripX(static_cast<float>(i) * 10, kLast) + 5;
        float height = 0;
        while (
            height < LevelMapScene::kTotalsHeight + 5 &&
            same(pixelUnder(*map, {x, LevelMapScene::kTotalsBase + height + 0.5f}), kTotalsBar)) {
            ++height;
        }
        EXPECT_NEAR(height, LevelMapScene::kTotalsHeight * totals[i] / 790, 1.5) << "stretch " << i;
    }
}

}  // namespace nestguard

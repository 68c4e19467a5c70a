/*
 * Checks pictures taken of the running scene and of single nodes. The fixture runs a scene with
 * two blocks placed so that a picture turned upside down cannot pass for an upright one. Snapshots
 * are stored with the bottom row first, so one test reads the stored rows directly, while the
 * others show the snapshot through a vertically flipped sprite. The same expectation is repeated
 * without a renderer, with different renderers and at a larger output size.
 */
#include "engine/scene/RenderTexture.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/director/Director.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "support/EngineTest.h"
#include "support/RenderTestKit.h"
#include "support/ScratchFolder.h"

namespace nestguard {

using ng::RenderTexture;
using ng::Sprite;
using ng::Vec2;
using rendertest::at;
using rendertest::describe;
using rendertest::kBlack;
using rendertest::kBlue;
using rendertest::kRed;
using rendertest::near;

namespace {

// A running scene with a red block high on the left and a blue one low on the right.
class RenderTextureTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The pictures must exist before the sprites are created from them. Red ends up covering x
        // 200..400, y 450..550, and blue x 850..950, y 50..150.
        folder.picture("red.png", 200, 100, kRed);
        folder.picture("blue.png", 100, 100, kBlue);
        ng::Scene* scene = ng::Scene::create();
        Sprite* high = Sprite::create("red.png");
        high->setPosition(300, 500);
        Sprite* low = Sprite::create("blue.png");
        low->setPosition(900, 100);
        scene->addChild(high);
        scene->addChild(low);
        runScene(scene);
    }

    // The snapshot as the game shows it: a sprite of it, flipped vertically, at the centre.
    static void expectUpright(RenderTexture* snapshot) {
        // A fatal assertion leaves only this helper, not the test that called it, but it still
        // protects the dereferences below.
        ASSERT_NE(snapshot, nullptr);
        ASSERT_NE(snapshot->getTexture(), nullptr);
        Sprite* shown = Sprite::createWithTexture(snapshot->getTexture());
        EXPECT_EQ(shown->getContentSize(), (ng::Size{1136, 640}));
        shown->setFlippedY(true);
        shown->setPosition(568, 320);
        auto frame = rendertest::drawFrame(*shown);
        struct Probe {
            Vec2 p;
            ng::Color4B expected;
        };
        // The black probes at (300, 140) and (900, 540) mirror the block centres, 640 - 500 and
        // 640 - 100. They would be coloured if the picture came out upside down.
        const Probe probes[] = {
            {{300, 500}, kRed},   {{300, 140}, kBlack}, {{900, 100}, kBlue},
            {{900, 540}, kBlack}, {{600, 320}, kBlack},
        };
        for (const Probe& probe : probes) {
            EXPECT_TRUE(near(at(*frame, probe.p), probe.expected))
                << "(" << probe.p.x << ", " << probe.p.y << "): " << describe(at(*frame, probe.p));
        }
    }

    ScratchFolder folder{ScratchFolder::kAssets};
};

TEST_F(RenderTextureTest, TheSnapshotIsStoredBottomUp) {
    RenderTexture* snapshot = RenderTexture::snapshotRunningScene();
    ASSERT_NE(snapshot, nullptr);
    const ng::Texture& picture = *snapshot->getTexture();
    EXPECT_EQ(picture.getPixelsWide(), 1136);
    EXPECT_EQ(picture.getPixelsHigh(), 640);
    // Stored row r holds design y = r: the red block high up sits in the rows near 500.
    EXPECT_TRUE(near(picture.pixelAt(300, 500), kRed)) << describe(picture.pixelAt(300, 500));
    EXPECT_TRUE(near(picture.pixelAt(300, 140), kBlack));
    EXPECT_TRUE(near(picture.pixelAt(900, 100), kBlue));
}

TEST_F(RenderTextureTest, FlippedVerticallyTheSnapshotShowsTheSceneUpright) {
    // Headless with no renderer at all, with the null renderer, and with a software one.
    expectUpright(RenderTexture::snapshotRunningScene());

    ng::NullRenderer null;
    ng::Director::getInstance()->setRenderer(&null);
    expectUpright(RenderTexture::snapshotRunningScene());

    auto software = ng::SdlRenderer::createSoftware(1136, 640);
    ng::Director::getInstance()->setRenderer(software.get());
    expectUpright(RenderTexture::snapshotRunningScene());
    // Both renderers are locals that the director was given as plain pointers, so it is detached
    // before they are destroyed.
    ng::Director::getInstance()->setRenderer(nullptr);
}

TEST_F(RenderTextureTest, ALargerOutputGivesMorePixelsForTheSamePoints) {
    ng::Director::getInstance()->setFrameSize(2272, 1280);
    auto software = ng::SdlRenderer::createSoftware(2272, 1280);
    ng::Director::getInstance()->setRenderer(software.get());
    RenderTexture* snapshot = RenderTexture::snapshotRunningScene();
    // Detached before the assertion below, which returns on failure and would otherwise leave the
    // director pointing at a destroyed renderer.
    ng::Director::getInstance()->setRenderer(nullptr);
    ASSERT_NE(snapshot, nullptr);
    EXPECT_EQ(snapshot->getTexture()->getPixelsHigh(), 1280);
    EXPECT_EQ(snapshot->getTexture()->getPixelsPerPoint(), 2);
    // At two pixels per point the centre of the red block, (300, 500), is stored at pixel (600,
    // 1000).
    EXPECT_TRUE(near(snapshot->getTexture()->pixelAt(600, 1000), kRed));
    // Back at the normal size, the larger picture must still measure 1136 x 640 points and show
    // the blocks in the same places.
    ng::Director::getInstance()->setFrameSize(1136, 640);
    expectUpright(snapshot);
}

TEST_F(RenderTextureTest, TheNodeDrawsItsPictureUprightAndNodesRenderWhereTheyStand) {
    RenderTexture* picture = RenderTexture::create(400, 200);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(RenderTexture::create(0, 10), nullptr);

    ng::Node* holder = ng::Node::create();
    holder->setPosition(100, 50);
    Sprite* block = Sprite::create("blue.png");
    block->setAnchorPoint({0, 0});
    holder->addChild(block);
    // World (100, 50) to (200, 150): inside the 400 x 200 picture.
    ASSERT_TRUE(picture->render(*block, {0, 0, 0, 0}));
    EXPECT_TRUE(near(picture->getTexture()->pixelAt(150, 100), kBlue));
    EXPECT_EQ(picture->getTexture()->pixelAt(300, 100).a, 0);

    picture->setAnchorPoint({0, 0});
    picture->setPosition(500, 300);
    auto frame = rendertest::drawFrame(*picture);
    // With the picture's corner at (500, 300), its point (150, 100) appears at (650, 400). The
    // next two probes are its points (150, 180), above the block, and (350, 100), to the right of
    // it.
    EXPECT_TRUE(near(at(*frame, {650, 400}), kBlue)) << describe(at(*frame, {650, 400}));
    EXPECT_TRUE(near(at(*frame, {650, 480}), kBlack));
    EXPECT_TRUE(near(at(*frame, {850, 400}), kBlack));
}

TEST_F(RenderTextureTest, WithNoSceneTheSnapshotIsTheClearColour) {
    // The reset drops the scene started by the fixture. A snapshot must still come back, holding
    // only the black background where the red block was.
    ng::Director::getInstance()->reset();
    RenderTexture* snapshot = RenderTexture::snapshotRunningScene();
    ASSERT_NE(snapshot, nullptr);
    EXPECT_EQ(snapshot->getTexture()->pixelAt(300, 500), kBlack);
}

}  // namespace

}  // namespace nestguard

#include "engine/scene/CachedDrawing.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/render/NullRenderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "support/EngineTest.h"
#include "support/RecordingRenderer.h"
#include "support/RenderTestKit.h"
#include "support/ScratchFolder.h"

namespace nestguard {

using ng::Sprite;
using ng::Vec2;
using rendertest::at;
using rendertest::describe;
using rendertest::differingPixels;
using rendertest::near;

namespace {

// `root` drawn on a grey clear by a software renderer `height` pixels high.
std::shared_ptr<ng::Texture> drawOnGrey(ng::Node& root, int height = 640) {
    auto renderer = ng::SdlRenderer::createSoftware(height * 1136 / 640, height);
    renderer->beginFrame({90, 90, 90, 255});
    root.visit(*renderer, ng::AffineTransform::identity(), 255, ng::Color3B::kWhite);
    renderer->endFrame();
    return renderer->captureFrame();
}

class CachedDrawingTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        folder.picture("veil.png", 100, 60, {0, 0, 255, 96}, {255, 0, 0, 200});
        folder.picture("solid.png", 50, 50, rendertest::kGreen);
    }

    // Half-transparent pictures overlapping one another, mirrored, scaled and faded, on a
    // parent of its own scale: what a cache must show as its pieces would.
    ng::Node* layered() {
        ng::Node* root = ng::Node::create();
        root->setPosition(300.5f, 200.25f);
        root->setScale(1.5f);
        const struct {
            Vec2 position;
            bool flipX, flipY;
            std::uint8_t opacity;
        } pieces[] = {{{0, 0}, false, false, 255},
                      {{60, 20}, true, false, 255},
                      {{30, 40}, false, true, 160},
                      {{90, 50}, true, true, 255}};
        for (const auto& piece : pieces) {
            Sprite* sprite = Sprite::create("veil.png");
            sprite->setPosition(piece.position);
            sprite->setFlippedX(piece.flipX);
            sprite->setFlippedY(piece.flipY);
            sprite->setOpacity(piece.opacity);
            root->addChild(sprite);
        }
        Sprite* solid = Sprite::create("solid.png");
        solid->setPosition(150, 0);
        root->addChild(solid, -1);
        return root;
    }

    ScratchFolder folder{ScratchFolder::kAssets};
};

TEST_F(CachedDrawingTest, ShowsWhatThePiecesShowOnAnyOutput) {
    for (int height : {640, 960}) {
        ng::Node* root = layered();
        auto pieces = drawOnGrey(*root, height);
        root->setCachedDrawing(true);
        EXPECT_TRUE(root->isCachedDrawing());
        auto cached = drawOnGrey(*root, height);
        EXPECT_EQ(differingPixels(*pieces, *cached), 0) << height << " rows";
        // Tinted, the picture is tinted as the pieces would be.
        root->setColor({255, 128, 255});
        auto tinted = drawOnGrey(*root, height);
        root->setCachedDrawing(false);
        EXPECT_EQ(differingPixels(*drawOnGrey(*root, height), *tinted, 4), 0) << height << " rows";
    }
}

TEST_F(CachedDrawingTest, FadingFadesThePictureAsAWhole) {
    ng::Node* root = layered();
    root->setOpacity(128);
    root->setCachedDrawing(true);
    auto faded = drawOnGrey(*root);
    // Where one piece lies alone, the picture fades as the piece would; where pieces overlap,
    // the one on top no longer shows the one below through it.
    root->setCachedDrawing(false);
    auto pieces = drawOnGrey(*root);
    Vec2 alone = root->convertToWorldSpace({-30, -10});
    Vec2 overlapping = root->convertToWorldSpace({45, 15});
    EXPECT_TRUE(near(at(*faded, alone), at(*pieces, alone), 3))
        << describe(at(*faded, alone)) << " against " << describe(at(*pieces, alone));
    EXPECT_FALSE(near(at(*faded, overlapping), at(*pieces, overlapping), 3));
    ng::Color4B grey{90, 90, 90, 255};
    EXPECT_FALSE(near(at(*faded, overlapping), grey, 3));
}

TEST_F(CachedDrawingTest, ChangesToThePiecesShowOnlyOnceRefreshed) {
    ng::Node* root = ng::Node::create();
    Sprite* piece = Sprite::create("solid.png");
    piece->setPosition(100, 100);
    root->addChild(piece);
    root->setCachedDrawing(true);
    drawOnGrey(*root);
    piece->setVisible(false);
    EXPECT_TRUE(near(at(*drawOnGrey(*root), {100, 100}), rendertest::kGreen));
    root->refreshCachedDrawing();
    EXPECT_TRUE(near(at(*drawOnGrey(*root), {100, 100}), {90, 90, 90, 255}))
        << describe(at(*drawOnGrey(*root), {100, 100}));
}

TEST_F(CachedDrawingTest, FollowsTheNodeWhenItMovesScalesOrTurns) {
    struct Change {
        const char* what;
        void (*apply)(ng::Node&);
    };
    const Change changes[] = {
        // By whole pixels: a picture is drawn at the nearest whole pixel.
        {"moved",
         [](ng::Node& n) {
             n.move({41, -25});
         }},
        {"scaled", [](ng::Node& n) { n.setScale(0.75f); }},
        {"turned", [](ng::Node& n) { n.setRotation(30); }},
        // Half of it was off the output when the picture was made.
        {"brought in", [](ng::Node& n) { n.setPosition(300, 200); }},
    };
    for (const Change& change : changes) {
        ng::Node* root = layered();
        if (std::string(change.what) == "brought in") {
            root->setPosition(-100, 200);
        }
        root->setCachedDrawing(true);
        drawOnGrey(*root);
        change.apply(*root);
        auto cached = drawOnGrey(*root);
        root->setCachedDrawing(false);
        EXPECT_EQ(differingPixels(*drawOnGrey(*root), *cached), 0) << change.what;
    }
}

TEST_F(CachedDrawingTest, BackEndsThatCannotDrawIntoATargetDrawThePieces) {
    ng::Node* root = layered();
    root->setCachedDrawing(true);
    // Asked once for a target, not in every frame, until the picture is refreshed.
    struct NoTargets : RecordingRenderer {
        std::shared_ptr<ng::Texture> createTarget(int, int) override {
            ++asked;
            return nullptr;
        }
        int asked = 0;
    } nothing;
    for (int frame = 0; frame < 3; ++frame) {
        root->visit(nothing, ng::AffineTransform::identity(), 255, ng::Color3B::kWhite);
    }
    EXPECT_EQ(nothing.asked, 1);
    EXPECT_EQ(nothing.quads.size(), 3 * 5u);
    root->refreshCachedDrawing();
    root->visit(nothing, ng::AffineTransform::identity(), 255, ng::Color3B::kWhite);
    EXPECT_EQ(nothing.asked, 2);
    // A snapshot of a scene with a cached part shows it.
    ng::Scene* scene = ng::Scene::create();
    scene->addChild(root);
    runScene(scene);
    ng::RenderTexture* snapshot = ng::RenderTexture::snapshotRunningScene();
    ASSERT_NE(snapshot, nullptr);
    Sprite* shown = Sprite::createWithTexture(snapshot->getTexture());
    shown->setFlippedY(true);
    shown->setAnchorPoint({0, 0});
    scene->removeChild(root);
    root = layered();
    // Blending twice over (into the snapshot, then onto the frame) rounds a little more.
    EXPECT_EQ(differingPixels(*rendertest::drawFrame(*root), *rendertest::drawFrame(*shown), 8), 0);
}

}  // namespace

}  // namespace nestguard

#include "engine/armature/Armature.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/armature/ArmatureDataManager.h"
#include "engine/base/Ref.h"
#include "engine/base/WeakHandle.h"
#include "engine/director/Director.h"
#include "engine/render/SdlRenderer.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "support/EngineTest.h"
#include "support/HeroSkeleton.h"
#include "support/RecordingRenderer.h"
#include "support/RenderTestKit.h"
#include "support/ScratchFolder.h"
#include "support/Vec2Near.h"

namespace nestguard {

using ng::Armature;
using ng::Vec2;

namespace {

class ArmatureTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The data manager is shared by the whole process, so skeletons left by an earlier test
        // are dropped before this test's own are installed.
        ng::ArmatureDataManager::getInstance()->removeAll();
        installHero(assets_);
    }
    void TearDown() override {
        EngineTest::TearDown();
        ng::ArmatureDataManager::getInstance()->removeAll();
    }

    // A running scene holding a layer that holds a new hero at `position`.
    Armature* heroOnStage(Vec2 position = {100, 100}) {
        // The scene tree keeps the returned hero alive, so the raw pointer is good only until
        // another scene replaces this one.
        ng::Scene* scene = ng::Scene::create();
        layer_ = ng::Layer::create();
        scene->addChild(layer_);
        Armature* hero = Armature::create("hero");
        hero->setPosition(position);
        layer_->addChild(hero);
        runScene(scene);
        return hero;
    }

    ScratchFolder assets_{ScratchFolder::kAssets};
    // Set by heroOnStage; null in tests that do not call it.
    ng::Layer* layer_ = nullptr;
};

TEST_F(ArmatureTest, UnknownNameGivesNull) {
    EXPECT_EQ(Armature::create("nobody"), nullptr);
    EXPECT_EQ(Armature::create(""), nullptr);
}

TEST_F(ArmatureTest, ContentBoxIsTheRestPoseAndTheOriginSitsAtThePosition) {
    Armature* hero = Armature::create("hero");
    ASSERT_NE(hero, nullptr);
    // body spans x -10..10, y 0..40; gun0 (10 x 10) is centred at (10, 20): x 5..15.
    EXPECT_EQ(hero->getContentSize(), (ng::Size{25, 40}));
    // Together the two pictures span x -10..15, which is 25 wide, and the origin lies 10 from the
    // left edge, so the anchor is 10 / 25 = 0.4.
    EXPECT_THAT(hero->getAnchorPoint(), Vec2Near({10.0f / 25, 0}));
    hero->setPosition(200, 50);
    ng::Rect box = hero->getBoundingBox();
    // The box starts 0.4 * 25 = 10 to the left of the position: 200 - 10 = 190.
    EXPECT_THAT(box.origin, Vec2Near({190, 50}));
    // The skeleton's origin is at the position: the content point of the origin maps there.
    EXPECT_THAT(hero->convertToWorldSpace({10, 0}), Vec2Near({200, 50}));
}

TEST_F(ArmatureTest, BonesAndTheirChildrenFollowTheMovement) {
    Armature* hero = heroOnStage();
    EXPECT_EQ(hero->getBoneCount(), 3u);
    ng::Bone* body = hero->getBone("body");
    ng::Bone* gun = hero->getBone("gun");
    ASSERT_NE(gun, nullptr);
    EXPECT_EQ(gun->getParentBone(), body);
    EXPECT_EQ(gun->getArmature(), hero);
    EXPECT_EQ(hero->getBone("tail"), nullptr);
    EXPECT_THAT(gun->getBoneToArmatureTransform().apply({0, 0}), Vec2Near({10, 20}));

    hero->getAnimation()->play("walk");
    runFrames(1, 0.125f);  // 3.75 frames: body at x 3.75
    EXPECT_THAT(body->getBoneToArmatureTransform().apply({0, 0}), Vec2Near({3.75f, 0}));
    // The gun keeps its rest offset of (10, 20) and inherits the body's shift: 10 + 3.75 = 13.75.
    EXPECT_THAT(gun->getBoneToArmatureTransform().apply({0, 0}), Vec2Near({13.75f, 20}));

    // gun turned 90 degrees clockwise from frame 3 of "shoot": its x axis points down.
    hero->getAnimation()->play("shoot");
    runFrames(1, 0.125f);
    // One unit along the gun's x axis lands one below the gun's origin at (10, 20). The x of 10
    // also shows that nothing of the walk's shift is left.
    EXPECT_THAT(gun->getBoneToArmatureTransform().apply({1, 0}), Vec2Near({10, 19}));
}

TEST_F(ArmatureTest, OpacityAndColourCascadeToEveryBonePicture) {
    Armature* hero = heroOnStage();
    // Colour is set on the layer and opacity on the hero, so the expected tint needs both levels
    // of the tree to reach the pictures.
    layer_->setColor({255, 0, 0});
    hero->setOpacity(128);
    RecordingRenderer renderer;
    ng::Director::getInstance()->drawScene(renderer);
    ASSERT_EQ(renderer.quads.size(), 2u) << "body and gun; the back bone shows nothing";
    for (const auto& quad : renderer.quads) {
        EXPECT_EQ(quad.tint, (ng::Color4B{255, 0, 0, 128}));
    }
    // Drawn by bone z-order: body, then gun; body's bottom left at the position + (-10, 0).
    EXPECT_NE(renderer.quads[0].texture.find("body"), std::string::npos);
    EXPECT_THAT(renderer.quads[0].corners[0], Vec2Near({90, 100}));

    // A bone's own opacity from the movement multiplies the cascaded one.
    hero->getAnimation()->play("fade");
    runFrames(1, 1.0f / 15);  // frame 2: body at 255 / 2
    renderer.quads.clear();
    ng::Director::getInstance()->drawScene(renderer);
    ASSERT_EQ(renderer.quads.size(), 2u);
    // Half of the hero's 128 is 64, with 1 allowed for rounding. The gun stays at 128 because the
    // body's own fade does not pass to its child bone.
    EXPECT_NEAR(renderer.quads[0].tint.a, 64, 1);
    EXPECT_EQ(renderer.quads[1].tint.a, 128);
}

TEST_F(ArmatureTest, StandsStillOutsideTheRunningScene) {
    Armature* hero = heroOnStage();
    // Without this reference the hero could be freed while it has no parent; it is given back once
    // the layer holds the hero again.
    hero->retain();
    hero->removeFromParentAndCleanup(false);
    hero->getAnimation()->play("walk");
    runFrames(10);
    EXPECT_EQ(hero->getAnimation()->getCurrentFrameIndex(), 0);
    layer_->addChild(hero);
    hero->release();
    runFrames(1, 0.125f);
    // 0.125 s is 3.75 frames, so index 3. The ten frames spent off stage are not caught up.
    EXPECT_EQ(hero->getAnimation()->getCurrentFrameIndex(), 3) << "advances once back on stage";
}

// A pose drawn a second time is one picture of all its bones, which looks as the bones did;
// a new pose is drawn from its own bones and then its own picture, a new colour tints the
// picture, and a faded skeleton is drawn bone by bone.
TEST_F(ArmatureTest, APoseDrawnAgainIsOnePictureThatLooksLikeItsBones) {
    Armature* hero = heroOnStage({100.3f, 100.6f});
    hero->setScale(1.7f);
    hero->setRotation(20);
    auto renderer = ng::SdlRenderer::createSoftware(1136, 640);
    auto drawn = [&] {
        ng::Director::getInstance()->drawScene(*renderer);
        return renderer->captureFrame();
    };
    auto bones = drawn();
    int boneCalls = renderer->getDrawCalls();
    EXPECT_EQ(rendertest::differingPixels(*bones, *drawn()), 0) << "the picture made and drawn";
    auto pictured = drawn();
    EXPECT_EQ(renderer->getDrawCalls(), 1) << "body and gun as one picture";
    EXPECT_LT(renderer->getDrawCalls(), boneCalls);
    EXPECT_EQ(rendertest::differingPixels(*bones, *pictured), 0);
    EXPECT_EQ(ng::ArmatureDataManager::getInstance()->posePictures().pictureCount(), 1u);

    hero->getAnimation()->play("shoot");
    runFrames(1, 0.125f);  // the gun shows its third picture, turned
    auto shooting = drawn();
    EXPECT_GT(rendertest::differingPixels(*bones, *shooting), 0);
    EXPECT_EQ(rendertest::differingPixels(*shooting, *drawn()), 0);

    hero->setColor({255, 0, 0});
    auto red = drawn();
    EXPECT_GT(rendertest::differingPixels(*shooting, *red), 0);
    EXPECT_EQ(rendertest::differingPixels(*red, *drawn()), 0);

    EXPECT_EQ(ng::ArmatureDataManager::getInstance()->posePictures().pictureCount(), 2u)
        << "tinted as it is copied";

    hero->setOpacity(128);
    auto faded = drawn();
    EXPECT_GT(rendertest::differingPixels(*red, *faded), 0);
    EXPECT_EQ(rendertest::differingPixels(*faded, *drawn()), 0);
    EXPECT_EQ(ng::ArmatureDataManager::getInstance()->posePictures().pictureCount(), 2u)
        << "drawn bone by bone";
}

TEST_F(ArmatureTest, AReplacedSceneFreesItsArmatures) {
    // The handle only watches the hero and does not keep it alive, so it can tell that the scene's
    // end freed it.
    ng::WeakHandle<Armature> hero(heroOnStage());
    hero.get()->getAnimation()->play("walk");
    runFrames(3);
    runScene(ng::Scene::create());
    runFrames(1);
    EXPECT_TRUE(hero.expired());
}

}  // namespace

}  // namespace nestguard

/*
 * Checks what a bone shows: the picture chosen by index, whether the movement's keys or the game's
 * choice wins, and how opacity follows a movement. The fixture puts a hero straight into a running
 * scene, since its animation stands still elsewhere, and keeps the gun bone at hand. Tests switch
 * the gun's display directly or through play and runFrames, then read back the index, the pin and
 * the opacity.
 */
#include "engine/armature/Bone.h"

#include <gtest/gtest.h>

#include "engine/armature/Armature.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "support/EngineTest.h"
#include "support/HeroSkeleton.h"
#include "support/ScratchFolder.h"

namespace nestguard {

using ng::Armature;
using ng::Bone;

namespace {

class BoneTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ng::ArmatureDataManager::getInstance()->removeAll();
        installHero(assets_);
        ng::Scene* scene = ng::Scene::create();
        hero_ = Armature::create("hero");
        scene->addChild(hero_);
        runScene(scene);
        gun_ = hero_->getBone("gun");
    }
    void TearDown() override {
        EngineTest::TearDown();
        ng::ArmatureDataManager::getInstance()->removeAll();
    }

    ScratchFolder assets_{ScratchFolder::kAssets};
    // The running scene keeps the hero alive, and gun_ is one of its bones, so neither pointer may
    // be used after the scene goes.
    Armature* hero_ = nullptr;
    Bone* gun_ = nullptr;
};

TEST_F(BoneTest, ChangeDisplayShowsThePictureOfThatIndex) {
    EXPECT_EQ(gun_->getDisplayIndex(), 0);
    EXPECT_EQ(gun_->getDisplayCount(), 3u);
    gun_->changeDisplayWithIndex(2, true);
    EXPECT_EQ(gun_->getDisplayIndex(), 2);
    ASSERT_NE(gun_->getDisplayRenderNode(), nullptr);
    EXPECT_EQ(gun_->getDisplayRenderNode()->getContentSize(), (ng::Size{14, 14}));

    // Index -1 is a valid choice that shows nothing, unlike the indices tried below.
    gun_->changeDisplayWithIndex(-1, true);
    EXPECT_EQ(gun_->getDisplayIndex(), -1);
    EXPECT_EQ(gun_->getDisplayRenderNode(), nullptr);

    // With three displays, 3 is the first index past the end and -2 the first below the lowest
    // valid one, -1.
    for (int outside : {3, 9, -2}) {
        gun_->changeDisplayWithIndex(outside, true);
        EXPECT_EQ(gun_->getDisplayIndex(), -1) << outside << " is not a display: unchanged";
    }
    EXPECT_EQ(hero_->getBone("back")->getDisplayRenderNode(), nullptr);
}

TEST_F(BoneTest, KeysChangeTheDisplayUnlessTheGamePinnedIt) {
    auto* animation = hero_->getAnimation();
    animation->play("shoot");
    EXPECT_EQ(gun_->getDisplayIndex(), 1) << "the key at frame 0 applies at once";
    runFrames(1, 0.125f);  // frame 3.75
    EXPECT_EQ(gun_->getDisplayIndex(), 2);

    gun_->changeDisplayWithIndex(0, true);
    animation->play("shoot");
    runFrames(1, 0.125f);
    EXPECT_EQ(gun_->getDisplayIndex(), 0) << "a forced display survives the movement's keys";
    EXPECT_TRUE(gun_->isDisplayPinned());

    // The index is the same 0 as before; passing false is what lifts the pin.
    gun_->changeDisplayWithIndex(0, false);
    EXPECT_FALSE(gun_->isDisplayPinned());
    animation->play("shoot");
    EXPECT_EQ(gun_->getDisplayIndex(), 1) << "without force the keys take over again";
}

TEST_F(BoneTest, OpacityFollowsTheMovement) {
    EXPECT_EQ(hero_->getBone("body")->getOpacity(), 255);
    hero_->getAnimation()->play("fade");
    runFrames(1, 0.1f);  // frame 3 of 4
    // At 30 frames a second 0.1 s is 3 frames, so a quarter of the fade is left: 255 / 4 is about
    // 64.
    EXPECT_NEAR(hero_->getBone("body")->getOpacity(), 64, 1);
    runFrames(1, 0.1f);
    EXPECT_EQ(hero_->getBone("body")->getOpacity(), 0) << "the last pose stays";
}

}  // namespace

}  // namespace nestguard

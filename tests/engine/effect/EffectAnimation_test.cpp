/*
 * Plays small effects read from a scratch folder and checks which picture shows at which time, how
 * an effect ends, loops and is drawn, and how it holds its owner. The fixture writes three
 * pictures and three effect files that differ only in their flags, then starts an empty scene.
 * addEffect loads one of them and puts it in that scene, where running frames moves it on. The
 * expected picture is the time into the pass divided by 0.1 s.
 */
#include "engine/effect/EffectAnimation.h"

#include <gtest/gtest.h>

#include "engine/base/WeakHandle.h"
#include "engine/director/Director.h"
#include "engine/effect/EffectReader.h"
#include "engine/scene/Scene.h"
#include "support/EngineTest.h"
#include "support/RecordingRenderer.h"
#include "support/ScratchFolder.h"

namespace nestguard {

using ng::EffectAnimation;

namespace {

// Three pictures at 10 per second: 0.3 s a pass.
class EffectAnimationTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The reader keeps parsed files by name, so an entry left from an earlier test could hide
        // the files written below.
        ng::EffectReader::getInstance()->removeAll();
        assets_.picture("fx/f0.png", 10, 10);
        // The widest picture is this one and the tallest is the next, so a size of 30 x 40 can
        // come only from taking each maximum on its own.
        assets_.picture("fx/f1.png", 30, 12);
        assets_.picture("fx/f2.png", 20, 40);
        for (const char* name : {"once", "gone", "loop"}) {
            std::string flags = name == std::string("gone")   ? R"("removeAtEnd": true,)"
                                : name == std::string("loop") ? R"("loop": true,)"
                                                              : "";
            assets_.write(
                std::string("fx/") + name + ".json",
                "{ " + flags + R"( "frameRate": 10, "frames": ["f0.png", "f1.png", "f2.png"] })");
        }
        scene_ = ng::Scene::create();
        runScene(scene_);
    }
    void TearDown() override {
        EngineTest::TearDown();
        ng::EffectReader::getInstance()->removeAll();
    }

    // The scene holds the effect, not the caller. An effect that removes itself leaves the
    // returned pointer dangling, which is why the removal test wraps it in a WeakHandle.
    EffectAnimation* addEffect(const std::string& name) {
        EffectAnimation* effect = ng::EffectReader::getInstance()->createEffect("fx/" + name);
        EXPECT_NE(effect, nullptr);
        scene_->addChild(effect);
        return effect;
    }

    ScratchFolder assets_{ScratchFolder::kAssets};
    ng::Scene* scene_ = nullptr;
};

TEST_F(EffectAnimationTest, ShowsEachPictureForItsTimeAndHoldsTheLast) {
    EffectAnimation* effect = addEffect("once");
    // Sampled every 1/16 s: 0, 0.0625, ..., 0.25 s.
    for (int frame : {0, 0, 1, 1, 2}) {
        EXPECT_EQ(effect->getCurrentFrameIndex(), frame);
        EXPECT_FALSE(effect->isDone());
        // The checks come before the step, so the first pass sees time 0. A sixteenth of a second
        // is exact in binary, and the steps add up without rounding.
        runFrames(1, 0.0625f);
    }
    // Five steps make 0.3125 s, just past the 0.3 s of the pass.
    EXPECT_TRUE(effect->isDone());
    EXPECT_EQ(effect->getCurrentFrameIndex(), 2);
    runFrames(3, 0.0625f);
    EXPECT_EQ(effect->getCurrentFrameIndex(), 2);
    EXPECT_EQ(effect->getParent(), scene_) << "stays without removeAtEnd";
}

TEST_F(EffectAnimationTest, RemovesItselfAtTheEndWhenAsked) {
    ng::WeakHandle<EffectAnimation> effect(addEffect("gone"));
    // Four steps make 0.25 s, still within the last picture; the fifth passes 0.3 s.
    runFrames(4, 0.0625f);
    ASSERT_FALSE(effect.expired());
    EXPECT_EQ(effect.get()->getParent(), scene_);
    runFrames(1, 0.0625f);
    EXPECT_TRUE(effect.expired()) << "removed and freed after 0.3 s";
    EXPECT_EQ(scene_->getChildrenCount(), 0u);

    // One long frame that covers the whole effect removes it too.
    effect = ng::WeakHandle<EffectAnimation>(addEffect("gone"));
    runFrames(1, 5.0f);
    EXPECT_TRUE(effect.expired());
}

TEST_F(EffectAnimationTest, LoopsForEver) {
    EffectAnimation* effect = addEffect("loop");
    runFrames(3, 0.125f);  // 0.375 s: 0.075 s into the second pass
    EXPECT_EQ(effect->getCurrentFrameIndex(), 0);
    runFrames(1, 0.0625f);  // 0.1375 s into it
    EXPECT_EQ(effect->getCurrentFrameIndex(), 1);
    runFrames(1, 0.125f);  // 0.2625 s into it
    EXPECT_EQ(effect->getCurrentFrameIndex(), 2);
    // Another 12.5 s, more than 41 passes.
    runFrames(100, 0.125f);
    EXPECT_FALSE(effect->isDone());
    EXPECT_EQ(effect->getParent(), scene_);
}

TEST_F(EffectAnimationTest, SizedByItsLargestPictureAndDrawnCentred) {
    EffectAnimation* effect = addEffect("once");
    EXPECT_EQ(effect->getContentSize(), (ng::Size{30, 40}));
    EXPECT_EQ(effect->getAnchorPoint(), (ng::Vec2{0.5f, 0.5f}));
    effect->setPosition(100, 100);
    effect->setOpacity(100);
    RecordingRenderer renderer;
    ng::Director::getInstance()->drawScene(renderer);
    ASSERT_EQ(renderer.quads.size(), 1u);
    // The effect's own box would start at 100 - 15 = 85 and 100 - 20 = 80. The smaller picture is
    // centred in it, so its corner is at 100 - 5 = 95 on both axes.
    EXPECT_EQ(renderer.quads[0].corners[0], (ng::Vec2{95, 95})) << "f0 (10 x 10) centred";
    EXPECT_EQ(renderer.quads[0].tint.a, 100);
}

TEST_F(EffectAnimationTest, StandsStillOutsideTheRunningScene) {
    EffectAnimation* effect = ng::EffectReader::getInstance()->createEffect("fx/gone");
    ASSERT_NE(effect, nullptr);
    // No parent holds this effect, so without the extra reference the pool would free it during
    // the frames below. The release at the end balances it.
    effect->retain();
    // A whole second, over three times the effect's length, and still the first picture shows.
    runFrames(10, 0.1f);
    EXPECT_EQ(effect->getCurrentFrameIndex(), 0);
    EXPECT_FALSE(effect->isDone());
    effect->release();
}

TEST_F(EffectAnimationTest, TheOwnerIsHeldWeakly) {
    ng::Node* owner = ng::Node::create();  // held by the pool alone
    EffectAnimation* effect = ng::EffectReader::getInstance()->createEffect("fx/loop", owner);
    ASSERT_NE(effect, nullptr);
    scene_->addChild(effect);
    EXPECT_EQ(effect->getOwner(), owner);
    runFrames(1);  // the pool lets go of the owner
    EXPECT_EQ(effect->getOwner(), nullptr);
}

TEST_F(EffectAnimationTest, NoDataNoEffect) {
    EXPECT_EQ(EffectAnimation::create(nullptr), nullptr);
    // Default data has no pictures, and an effect needs at least one.
    EXPECT_EQ(EffectAnimation::create(std::make_shared<ng::EffectData>()), nullptr);
}

}  // namespace

}  // namespace nestguard

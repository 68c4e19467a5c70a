/*
 * Runs the battle's visual effects on a bare layer and checks them at chosen frames. Each fixture
 * test asks the effects object for something, finds the node it made through the z order it was
 * put at, steps the game with runFrames at 60 frames a second, and then reads position, scale or
 * percentage. The frame counts are tied to the effects' durations: one check falls while an effect
 * runs, a later one after it should have removed itself. The last test looks at a free function
 * that builds a symmetrical picture from one corner.
 */
#include "game/battle/BattleFeedback.h"

#include <gtest/gtest.h>

#include "engine/base/RandomSource.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "support/GameTest.h"

namespace nestguard {

namespace {

// The effects on a bare layer standing in for the battle.
class BattleFeedbackTest : public GameTest {
protected:
    // The layer must be in a running scene before the effects are built on it. It starts at (0,
    // 0), which the shake tests count on as the place to return to.
    void SetUp() override {
        GameTest::SetUp();
        ng::Scene* scene = ng::Scene::create();
        field = ng::Layer::create();
        scene->addChild(field);
        runScene(scene);
        feedback = std::make_unique<BattleFeedback>(*field, ng::Rect{0, 0, 1136, 640},
                                                    ng::RandomSource::getInstance());
    }
    // The effects were given the layer by reference, so they go before the base class takes the
    // game down.
    void TearDown() override {
        feedback.reset();
        GameTest::TearDown();
    }

    // Keeps the order of the field's child list, so with equal z the first effect made comes
    // first; tests use the last entry as the newest.
    std::vector<ng::Node*> childrenAt(int z) const {
        std::vector<ng::Node*> found;
        for (ng::Node* child : field->getChildren()) {
            if (child->getLocalZOrder() == z) {
                found.push_back(child);
            }
        }
        return found;
    }

    ng::Layer* field = nullptr;
    std::unique_ptr<BattleFeedback> feedback;
};

TEST_F(BattleFeedbackTest, FloatingNumbersShowSignedValuesRiseAndGo) {
    // An amount of 0 must add no label at all, not a "+0".
    feedback->runNumber({100, 200}, 0, 25);
    EXPECT_TRUE(childrenAt(BattleFeedback::kNumberZ).empty()) << "nothing for 0 gold";

    feedback->runNumber({100, 200}, 25, 25);
    feedback->runNumber({300, 200}, -7, 30);
    auto numbers = childrenAt(BattleFeedback::kNumberZ);
    ASSERT_EQ(numbers.size(), 2u);
    auto* gain = dynamic_cast<ng::Label*>(numbers[0]);
    auto* loss = dynamic_cast<ng::Label*>(numbers[1]);
    ASSERT_NE(gain, nullptr);
    ASSERT_NE(loss, nullptr);
    EXPECT_EQ(gain->getString(), "+25");
    EXPECT_EQ(gain->getColor(), ng::Color3B::kYellow);
    EXPECT_EQ(gain->getSystemFontSize(), 25);
    EXPECT_EQ(loss->getString(), "-7");
    EXPECT_EQ(loss->getColor(), ng::Color3B::kRed);

    // From y 200 the first rise covers 100 points, hence 300 after 60 frames.
    runFrames(60);  // 1 s: the first rise, and the pop back to the former size
    EXPECT_NEAR(gain->getPositionY(), 300, 0.5f);
    EXPECT_NEAR(gain->getScale(), 1.0f, 0.01f);
    // 60 + 31 frames is just over 1.5 s. The label pointers may dangle from here on, so only the
    // child list is asked.
    runFrames(31);  // the second rise with the fade, then removal
    EXPECT_TRUE(childrenAt(BattleFeedback::kNumberZ).empty());
}

// A monster hit at the edge of the field: its number stands in, whole at its largest size.
TEST_F(BattleFeedbackTest, FloatingNumbersAtTheEdgeStayWholeOnTheField) {
    // Left edge, right edge, bottom edge, and a point outside the field altogether, which must be
    // pulled in on both axes.
    for (ng::Vec2 at :
         {ng::Vec2{0, 300}, ng::Vec2{1136, 300}, ng::Vec2{568, 0}, ng::Vec2{-40, -40}}) {
        feedback->runNumber(at, 175, 25);
        auto* number = dynamic_cast<ng::Label*>(childrenAt(BattleFeedback::kNumberZ).back());
        ASSERT_NE(number, nullptr);
        // 6 frames are 0.1 s. The box is measured at this moment because a number that fits at its
        // normal size could still stick out when enlarged.
        runFrames(6);  // the pop to its largest
        ng::Rect box = number->getBoundingBox();
        EXPECT_GE(box.getMinX(), 0) << "at " << at.x << ", " << at.y;
        EXPECT_LE(box.getMaxX(), 1136) << "at " << at.x << ", " << at.y;
        EXPECT_GE(box.getMinY(), 0) << "at " << at.x << ", " << at.y;
    }
    feedback->runNumber({568, 320}, 175, 25);
    EXPECT_EQ(childrenAt(BattleFeedback::kNumberZ).back()->getPosition(), ng::Vec2(568, 320))
        << "a number well inside the field stays where the hit was";
}

TEST_F(BattleFeedbackTest, HitMarksFlashAndRemoveThemselves) {
    feedback->runHit({50, 60});
    auto marks = childrenAt(BattleFeedback::kHitZ);
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_EQ(marks[0]->getPosition(), ng::Vec2(50, 60));
    // The angle differs from hit to hit, so just its range, 0 up to but not including 360, can be
    // checked.
    EXPECT_GE(marks[0]->getRotation(), 0);
    EXPECT_LT(marks[0]->getRotation(), 360);
    runFrames(6);
    EXPECT_NEAR(marks[0]->getScale(), 1.5f, 0.01f);
    // 6 + 7 = 13 frames, a little over 0.2 s, and the mark must be gone.
    runFrames(7);
    EXPECT_TRUE(childrenAt(BattleFeedback::kHitZ).empty());
}

TEST_F(BattleFeedbackTest, AShakeJoltsTheFieldAndEndsWhereItStarted) {
    feedback->shake(1, 0.1f, 1);
    runFrames(2);
    EXPECT_GT(field->getPositionX(), 0) << "the field is displaced during the jolt";
    // The shake lasts 0.1 s, or 6 frames; 2 + 6 = 8 leaves room for the frame in which it
    // finishes.
    runFrames(6);
    EXPECT_EQ(field->getPosition(), ng::Vec2(0, 0));
    EXPECT_EQ(field->getNumberOfRunningActions(), 0u);
}

TEST_F(BattleFeedbackTest, TwoShakesAtOnceBothEndWhereTheyStarted) {
    feedback->shake(1, 0.1f, 1);
    runFrames(2);
    // The field is already displaced when the second shake starts. Were that position taken as the
    // one to return to, the field would stay shifted for the rest of the battle.
    feedback->shake(3, 0.2f, 2);
    runFrames(4);
    EXPECT_NE(field->getPosition(), ng::Vec2(0, 0));
    runFrames(30);
    EXPECT_EQ(field->getPosition(), ng::Vec2(0, 0));
    EXPECT_EQ(field->getNumberOfRunningActions(), 0u);
}

TEST_F(BattleFeedbackTest, TheBossBarStartsFullFollowsHitsAndNeverGoesNegative) {
    EXPECT_EQ(feedback->getHpBar(), nullptr);
    feedback->initHpBar(1000);
    // The counted reference keeps the first bar alive after it is replaced, so it can still be
    // asked whether it runs, and its address cannot be reused by the new bar.
    ng::RefPtr<ng::ProgressTimer> bar = feedback->getHpBar();
    ASSERT_NE(bar.get(), nullptr);
    EXPECT_FLOAT_EQ(bar->getPercentage(), BattleFeedback::kFullPercent);
    EXPECT_EQ(feedback->getBossMaxHp(), 1000);

    auto frames = childrenAt(BattleFeedback::kHpBarZ);
    ASSERT_EQ(frames.size(), 1u);
    ng::Size frameSize = frames[0]->getContentSize();
    ASSERT_GT(frameSize.width, 0);
    EXPECT_EQ(bar->getParent(), frames[0]);
    // The frame is placed by its centre, 10 points in from the right and top edges of the 1136 x
    // 640 field.
    EXPECT_EQ(frames[0]->getPosition(),
              ng::Vec2(1136 - frameSize.width / 2 - 10, 640 - frameSize.height / 2 - 10));
    EXPECT_EQ(bar->getPosition(), ng::Vec2(frameSize.width / 2, frameSize.height / 2));

    // The argument is the hit points left, not the damage: 500 of 1000 gives half of the full
    // 99.99 percent, 49.995. Below zero it is held at 0.
    feedback->runHpBar(500);
    runFrames(7);
    EXPECT_NEAR(bar->getPercentage(), 49.995f, 0.01f);
    feedback->runHpBar(-20);
    runFrames(7);
    EXPECT_FLOAT_EQ(bar->getPercentage(), 0);

    // A new boss replaces the bar with a full one.
    feedback->initHpBar(300);
    ASSERT_EQ(childrenAt(BattleFeedback::kHpBarZ).size(), 1u);
    EXPECT_NE(feedback->getHpBar(), bar.get());
    EXPECT_FALSE(bar->isRunning()) << "the old bar left the field with its frame";
    EXPECT_FLOAT_EQ(feedback->getHpBar()->getPercentage(), BattleFeedback::kFullPercent);
    feedback->runHpBar(150);
    runFrames(7);
    EXPECT_NEAR(feedback->getHpBar()->getPercentage(), 49.995f, 0.01f);
}

TEST_F(BattleFeedbackTest, HitsBeforeAnyBossOrOnABossWithoutHitPointsAreHarmless) {
    feedback->runHpBar(10);  // no bar yet
    // A maximum of 0 would make the share 10 / 0; the bar must come out at 0 percent instead.
    feedback->initHpBar(0);
    feedback->runHpBar(10);
    runFrames(7);
    EXPECT_FLOAT_EQ(feedback->getHpBar()->getPercentage(), 0);
}

TEST_F(BattleFeedbackTest, OneCornerPictureMakesFourMirroredQuarters) {
    ng::Sprite* corner = createSpriteWithCorner("dark.png");
    ASSERT_GT(corner->getContentSize().width, 0);
    EXPECT_EQ(corner->getAnchorPoint(), ng::Vec2(0, 0));
    EXPECT_FALSE(corner->isFlippedX());
    EXPECT_FALSE(corner->isFlippedY());
    struct Quarter {
        bool flipX, flipY;
        ng::Vec2 anchor;
    };
    // Each copy sits at the corner's origin with its anchor on the mirrored side, so the four
    // pictures meet in one point. With anchor (1, 0), for example, a copy of width w covers -w to
    // 0 beside the original's 0 to w.
    const Quarter expected[] = {{true, false, {1, 0}}, {true, true, {1, 1}}, {false, true, {0, 1}}};
    ASSERT_EQ(corner->getChildrenCount(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        auto* copy = dynamic_cast<ng::Sprite*>(corner->getChildren()[i]);
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->isFlippedX(), expected[i].flipX) << i;
        EXPECT_EQ(copy->isFlippedY(), expected[i].flipY) << i;
        EXPECT_EQ(copy->getAnchorPoint(), expected[i].anchor) << i;
        EXPECT_EQ(copy->getPosition(), ng::Vec2(0, 0)) << i;
        EXPECT_EQ(copy->getContentSize(), corner->getContentSize()) << i;
    }
}

}  // namespace

}  // namespace nestguard

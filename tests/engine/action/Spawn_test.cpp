/*
 * Runs several actions at once on one node and checks that the group lasts as long as its longest
 * member. Each member keeps its own length, so a short one ends early and from then on leaves its
 * property alone. Groups are also nested in sequences, where the next step waits for the longest
 * member. Reversing mirrors the group in time, so short members then start late.
 */
#include "engine/action/Spawn.h"

#include "engine/action/FadeOut.h"
#include "engine/action/MoveBy.h"
#include "engine/action/MoveTo.h"
#include "engine/action/RemoveSelf.h"
#include "engine/action/ScaleBy.h"
#include "engine/action/ScaleTo.h"
#include "engine/action/Sequence.h"
#include "engine/base/RefPtr.h"
#include "support/ActionTest.h"

namespace nestguard {

using namespace ng;

namespace {

using SpawnTest = ActionTest;

TEST_F(SpawnTest, RunsTogetherForTheLongestAndLeavesShorterOnesAloneAfterTheirEnd) {
    Node* node = addNode();
    Spawn* spawn = Spawn::create(MoveBy::create(1, {100, 0}), ScaleTo::create(0.5f, 2));
    EXPECT_FLOAT_EQ(spawn->getDuration(), 1);
    node->runAction(spawn);
    play(1, 0.25f);
    EXPECT_NEAR(node->getPositionX(), 25, 1e-3f);
    EXPECT_NEAR(node->getScale(), 1.5f, 1e-5f);
    play(1, 0.25f);
    EXPECT_EQ(node->getScale(), 2);
    node->setScale(3);  // the finished ScaleTo must not pull it back
    play(2, 0.25f);
    EXPECT_NEAR(node->getPositionX(), 100, 1e-3f);
    EXPECT_EQ(node->getScale(), 3);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

// The floating message: rises 200 points, pops to 1.5 times its size and stays so, fades out
// and is gone 2.5 s after it appeared.
TEST_F(SpawnTest, FloatingMessageComposition) {
    // The reference keeps the label alive after RemoveSelf has taken it out of the scene, because
    // the checks at the end still read it.
    RefPtr<Node> label = addNode({568, 320});
    Sequence* pop = Sequence::create(ScaleBy::create(0.1f, 1.5f), ScaleBy::create(0.9f, 1.0f));
    Spawn* rise = Spawn::create(MoveBy::create(1.0f, {0, 100}), pop);
    Spawn* fade = Spawn::create(MoveBy::create(0.5f, {0, 100}), FadeOut::create(1.5f));
    label->runAction(Sequence::create(rise, fade, RemoveSelf::create()));

    play(6);
    EXPECT_NEAR(label->getScale(), 1.5f, 1e-5f);
    play(54);
    EXPECT_NEAR(label->getScale(), 1.5f, 1e-5f);
    // One second has passed and both parts of the first group are over: 320 + 100 = 420, and the
    // scale factor of 1 has held the 1.5.
    EXPECT_THAT(label->getPosition(), Vec2Near({568, 420}));
    play(30);
    EXPECT_THAT(label->getPosition(), Vec2Near({568, 520}));
    play(15);  // 1.75 s: half way through the fade
    // Half of 255 is 127.5, so the tolerance of 1 accepts rounding either way.
    EXPECT_NEAR(label->getOpacity(), 128, 1);
    // This is frame 149 of 150. The label must still be in the scene one frame before the 2.5 s
    // are up.
    play(44);
    EXPECT_EQ(label->getParent(), scene_);
    play(1);
    EXPECT_EQ(label->getParent(), nullptr);
    EXPECT_EQ(label->getOpacity(), 0);
    EXPECT_EQ(label->getNumberOfRunningActions(), 0u);
}

TEST_F(SpawnTest, ReverseRunsBackwardsInTime) {
    Spawn* spawn = Spawn::create(MoveBy::create(1, {100, 0}), MoveBy::create(0.5f, {0, 50}));
    Spawn* back = spawn->reverse();
    ASSERT_NE(back, nullptr);
    EXPECT_FLOAT_EQ(back->getDuration(), 1);
    Node* node = addNode({100, 50});
    node->runAction(back);
    // Forwards, the short move filled the first half and then rested. Backwards the rest comes
    // first, so after 0.5 s only x has moved, from 100 to 50.
    play(1, 0.5f);
    EXPECT_THAT(node->getPosition(),
                Vec2Near({50, 50}));  // the shorter part waits for the second half
    play(1, 0.5f);
    EXPECT_THAT(node->getPosition(), Vec2Near({0, 0}));
    // A single member without a reverse leaves the group without one.
    EXPECT_EQ(Spawn::create(MoveTo::create(1, {0, 0}))->reverse(), nullptr);
}

}  // namespace

}  // namespace nestguard

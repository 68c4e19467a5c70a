/*
 * Runs scale actions on a node frame by frame and checks the scale at chosen frames. A test adds a
 * node, may give it a scale, hands an action to runAction and then calls play, which advances the
 * frames that frame() counts. The expected values follow from the scale at the moment a step
 * begins, so setScale has to come before play. Chains and endless repeats show that a step builds
 * on the result of the one before it.
 */
#include "engine/action/ScaleBy.h"

#include "engine/action/RepeatForever.h"
#include "engine/action/ScaleTo.h"
#include "engine/action/Sequence.h"
#include "support/ActionTest.h"

namespace nestguard {

using namespace ng;

namespace {

using ScaleByTest = ActionTest;

TEST_F(ScaleByTest, MultipliesTheScaleTheNodeHadWhenItStarted) {
    Node* node = addNode();
    node->setScale(2);
    node->runAction(ScaleBy::create(0.5f, 1.5f));
    play(15);
    // 15 frames are half of the 0.5 s, so the scale is half way from 2 to 2 * 1.5 = 3.
    EXPECT_NEAR(node->getScale(), 2.5f, 1e-5f);
    play(15);
    EXPECT_NEAR(node->getScale(), 3, 1e-5f);
}

// The split squash: flattened to a fifth of its height and back, each axis on its own.
TEST_F(ScaleByTest, SquashOnOneAxisComesBack) {
    Node* node = addNode();
    node->setScale(-1.2f, 1.2f);
    node->runAction(
        Sequence::create(ScaleBy::create(0.25f, 1, 0.2f), ScaleBy::create(0.25f, 1, 5)));
    play(15);
    EXPECT_NEAR(node->getScaleX(), -1.2f, 1e-5f);
    EXPECT_NEAR(node->getScaleY(), 0.24f, 1e-5f);
    play(15);
    EXPECT_NEAR(node->getScaleX(), -1.2f, 1e-5f);
    EXPECT_NEAR(node->getScaleY(), 1.2f, 1e-5f);
}

TEST_F(ScaleByTest, AFactorOfOneHoldsTheScaleSetByTheStepBefore) {
    Node* node = addNode();
    node->runAction(Sequence::create(ScaleBy::create(0.1f, 1.5f), ScaleBy::create(0.9f, 1.0f)));
    play(6);
    // The first step ends at frame 6 (0.1 s), so checking before each play covers frames 6 to 60,
    // the whole of the second step.
    for (int i = 6; i <= 60; ++i) {
        EXPECT_NEAR(node->getScale(), 1.5f, 1e-5f) << "frame " << frame();
        play(1);
    }
    // The floating number instead shrinks back with 2/3.
    Node* number = addNode();
    number->runAction(
        Sequence::create(ScaleBy::create(0.1f, 1.5f), ScaleBy::create(0.9f, 2.0f / 3)));
    play(60);
    EXPECT_NEAR(number->getScale(), 1, 1e-5f);
}

TEST_F(ScaleByTest, APulseWithItsReverseKeepsItsSizeForever) {
    Node* ring = addNode();
    ring->setScale(0.3f);
    ScaleBy* pulse = ScaleBy::create(0.5f, 1.1f);
    ring->runAction(RepeatForever::create(Sequence::create(pulse, pulse->reverse())));
    play(30);
    EXPECT_NEAR(ring->getScale(), 0.33f, 1e-5f);
    play(30);
    EXPECT_NEAR(ring->getScale(), 0.3f, 1e-5f);
    // One pulse with its reverse takes 60 frames, so this is 100 round trips. Rounding adds up
    // over them, hence the wider tolerance below.
    play(6000);
    EXPECT_NEAR(ring->getScale(), 0.3f, 1e-4f);
}

TEST_F(ScaleByTest, ReverseOfAZeroFactorIsNull) {
    // Reversing divides by the factor, so one zero axis is enough to make it impossible. ScaleTo
    // has no reverse because it does not know the scale it will start from.
    EXPECT_EQ(ScaleBy::create(1, 0)->reverse(), nullptr);
    EXPECT_EQ(ScaleBy::create(1, 1, 0)->reverse(), nullptr);
    EXPECT_EQ(ScaleTo::create(1, 2)->reverse(), nullptr);
}

TEST_F(ScaleByTest, ScaleToReachesItsScaleFromWhereverItStarts) {
    Node* card = addNode();
    card->setScale(3);
    card->runAction(Sequence::create(ScaleTo::create(0.2f, 0, 1), ScaleTo::create(0.2f, 1)));
    play(6);
    EXPECT_NEAR(card->getScaleX(), 1.5f, 1e-5f);
    EXPECT_NEAR(card->getScaleY(), 2, 1e-5f);
    play(6);
    // Compared without a tolerance: the last frame of a step has to set the target itself, not a
    // value close to it.
    EXPECT_EQ(card->getScaleX(), 0);
    EXPECT_EQ(card->getScaleY(), 1);
    play(12);
    EXPECT_EQ(card->getScaleX(), 1);
    EXPECT_EQ(card->getScaleY(), 1);
}

}  // namespace

}  // namespace nestguard

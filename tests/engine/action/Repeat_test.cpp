/*
 * Checks repeating an action a given number of times or without end. What matters throughout is
 * how frame time is shared out among rounds: a long frame runs several, and time left over counts
 * towards the next. Reversing a repeat reverses its round, and a repeat of no action is refused
 * with null.
 */
#include "engine/action/Repeat.h"

#include <vector>

#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/MoveBy.h"
#include "engine/action/MoveTo.h"
#include "engine/action/RepeatForever.h"
#include "engine/action/RotateBy.h"
#include "engine/action/Sequence.h"
#include "support/ActionTest.h"

namespace nestguard {

using namespace ng;

namespace {

using RepeatTest = ActionTest;

// `frames` lists the numbers of the frames in which the callback is expected to run.
struct RepeatCase {
    unsigned times;
    std::vector<int> frames;
};

class RepeatCountTest : public ActionTest, public ::testing::WithParamInterface<RepeatCase> {};

TEST_P(RepeatCountTest, RunsTheActionThatManyTimesInARow) {
    std::vector<int> calls;
    Node* node = addNode();
    node->runAction(Repeat::create(Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] {
                                                        calls.push_back(frame());
                                                    })),
                                   GetParam().times));
    play(60);
    EXPECT_EQ(calls, GetParam().frames);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

// A round of 0.1 s takes six frames, so three rounds call in frames 6, 12 and 18. Zero repeats
// make no call but must still finish.
INSTANTIATE_TEST_SUITE_P(Times, RepeatCountTest,
                         ::testing::Values(RepeatCase{0, {}}, RepeatCase{1, {6}},
                                           RepeatCase{3, {6, 12, 18}}));

TEST_F(RepeatTest, EachRoundStartsWhereTheLastEndedAndALongFrameRunsSeveral) {
    Node* node = addNode();
    node->runAction(Repeat::create(MoveBy::create(0.25f, {10, 0}), 4));
    play(1, 0.6f);
    // The 0.6 s hold two rounds of 0.25 s and 0.1 s of the third: 20 + 4 = 24. The second frame
    // passes the full second, so the total stops at 40.
    EXPECT_NEAR(node->getPositionX(), 24, 1e-3f);
    play(1, 0.6f);
    EXPECT_NEAR(node->getPositionX(), 40, 1e-3f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

// The battle's screen shake: a jolt there, back past the start, there again, home.
TEST_F(RepeatTest, ShakeEndsWhereItBegan) {
    Node* layer = addNode();
    Vec2 o{22.72f, 12.8f};
    layer->runAction(Repeat::create(
        Sequence::create(MoveBy::create(0.025f, o), MoveBy::create(0.025f, o * -1.8f),
                         MoveBy::create(0.025f, o), MoveTo::create(0.025f, {0, 0})),
        2));
    // Positions after each move: o, then 1 - 1.8 = -0.8, then +1 = 0.2, then the origin. The
    // second round must trace the same points.
    std::vector<Vec2> expected{o, o * -0.8f, o * 0.2f, {0, 0}};
    for (int round = 0; round < 2; ++round) {
        for (Vec2 point : expected) {
            play(1, 0.025f);
            EXPECT_THAT(layer->getPosition(), Vec2Near(point));
        }
    }
    EXPECT_EQ(layer->getPosition(), (Vec2{0, 0}));
    EXPECT_EQ(layer->getNumberOfRunningActions(), 0u);
}

TEST_F(RepeatTest, ReverseRepeatsTheReversedAction) {
    Node* node = addNode();
    Repeat* back = Repeat::create(MoveBy::create(0.5f, {10, 0}), 2)->reverse();
    ASSERT_NE(back, nullptr);
    node->runAction(back);
    // One frame covers both half-second rounds, each going back by 10.
    play(1, 1);
    EXPECT_NEAR(node->getPositionX(), -20, 1e-4f);
    EXPECT_EQ(Repeat::create(nullptr, 2), nullptr);
}

TEST_F(RepeatTest, ForeverKeepsTurningWithTheTimeOfEveryFrame) {
    Node* light = addNode();
    light->runAction(RepeatForever::create(RotateBy::create(1, 180)));
    play(10, 0.3f);
    // Three seconds at 180 degrees each; the rotation is not wrapped at 360.
    EXPECT_NEAR(light->getRotation(), 540, 1e-3f);
    EXPECT_EQ(light->getNumberOfRunningActions(), 1u);
}

TEST_F(RepeatTest, ForeverCatchesUpOneRoundPerIntervalElapsed) {
    int calls = 0;
    addNode()->runAction(RepeatForever::create(
        Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] { ++calls; }))));
    play(1, 0.35f);
    // Three rounds fit into 0.35 s and 0.05 s stays over. With the next 0.35 s the total is 0.7 s,
    // hence seven calls; dropping the remainder would give six.
    EXPECT_EQ(calls, 3);
    play(1, 0.35f);
    EXPECT_EQ(calls, 7);
}

// A round without duration uses up no time, so catching up by elapsed time would have no end; one
// round per frame is the rule.
TEST_F(RepeatTest, ForeverOfAnEmptyRoundRunsOncePerFrame) {
    int calls = 0;
    addNode()->runAction(
        RepeatForever::create(Sequence::create(CallFunc::create([&] { ++calls; }))));
    play(5);
    EXPECT_EQ(calls, 5);
}

TEST_F(RepeatTest, ForeverStopsByTag) {
    Node* node = addNode();
    Action* spin = node->runAction(RepeatForever::create(RotateBy::create(1, 90)));
    spin->setTag(7);
    node->runAction(RepeatForever::create(MoveBy::create(1, {10, 0})))->setTag(8);
    play(30);
    node->stopActionByTag(7);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    float rotation = node->getRotation();
    play(30);
    EXPECT_FLOAT_EQ(node->getRotation(), rotation);
    EXPECT_NEAR(node->getPositionX(), 10, 1e-3f);
    EXPECT_NE(node->getActionByTag(8), nullptr);
    EXPECT_EQ(node->getActionByTag(7), nullptr);
}

TEST_F(RepeatTest, ForeverReverseRunsTheReversedRoundForever) {
    Node* node = addNode();
    RepeatForever* back = RepeatForever::create(MoveBy::create(1, {10, 0}))->reverse();
    ASSERT_NE(back, nullptr);
    node->runAction(back);
    play(5, 0.5f);
    // 2.5 rounds of -10.
    EXPECT_NEAR(node->getPositionX(), -25, 1e-3f);
    EXPECT_EQ(RepeatForever::create(nullptr), nullptr);
}

}  // namespace

}  // namespace nestguard

/*
 * Checks that steps in a chain run one after another and that time is neither lost nor gained
 * between them. Callbacks record the frame in which they fire, and moves show through the node's
 * position how far each step has come. Time that a frame has left after finishing one step is
 * passed on to the next, which is why several steps can finish in one frame. The remaining tests
 * cover empty chains, reversing and cloning.
 */
#include "engine/action/Sequence.h"

#include <string>
#include <vector>

#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/MoveBy.h"
#include "engine/action/MoveTo.h"
#include "support/ActionTest.h"

namespace nestguard {

using namespace ng;

namespace {

using SequenceTest = ActionTest;

TEST_F(SequenceTest, SecondCallFiresOnTheFrameWhereTheDelayHasPassed) {
    std::vector<int> calls;
    auto record = [&] { calls.push_back(frame()); };
    addNode()->runAction(Sequence::create(CallFunc::create(record), DelayTime::create(0.5f),
                                          CallFunc::create(record)));
    play(40);
    // The first call takes no time, so the delay is counted from the start of the run: 0.5 s at 60
    // frames per second ends in frame 30, not 31.
    EXPECT_EQ(calls, (std::vector<int>{1, 30}));
}

// One chain of equal delays. The length of frames also sets how many steps the test builds.
struct ChainCase {
    float step;               // seconds per timed step
    float dt;                 // frame time
    std::vector<int> frames;  // frame in which each step's call fires
};

class SequenceChainTest : public ActionTest, public ::testing::WithParamInterface<ChainCase> {};

// Each call fires in the first frame at or after step * k seconds: the time a frame runs past
// one step counts towards the next.
TEST_P(SequenceChainTest, ChainedStepsDoNotDrift) {
    const ChainCase& c = GetParam();
    std::vector<int> calls;
    std::vector<FiniteTimeAction*> steps;
    for (std::size_t i = 0; i < c.frames.size(); ++i) {
        steps.push_back(DelayTime::create(c.step));
        // The callback holds calls by reference, so the chain may only be played while this test's
        // locals are alive.
        steps.push_back(CallFunc::create([&] { calls.push_back(frame()); }));
    }
    addNode()->runAction(Sequence::create(steps));
    // The five extra frames would expose a call that fires again or too late.
    play(c.frames.back() + 5, c.dt);
    EXPECT_EQ(calls, c.frames);
}

// In the second case a step lasts 0.05 * 30 = 1.5 frames. The ends fall at 1.5, 3, 4.5, 6, 7.5 and
// 9, which round up to 2, 3, 5, 6, 8 and 9. If every step began on a fresh frame, the calls would
// come at 2, 4, 6 and so on.
INSTANTIATE_TEST_SUITE_P(Steps, SequenceChainTest,
                         ::testing::Values(ChainCase{0.1f, 1.0f / 60, {6, 12, 18, 24, 30}},
                                           ChainCase{0.05f, 1.0f / 30, {2, 3, 5, 6, 8, 9}},
                                           ChainCase{0.25f, 0.1f, {3, 5, 8, 10}},
                                           ChainCase{0.7f, 1.0f / 60, {42, 84, 126, 168}}));

TEST_F(SequenceTest, InstantActionsRunWhenReachedInOrderEvenSeveralInOneFrame) {
    std::vector<std::string> calls;
    auto record = [&](const char* name) {
        return CallFunc::create([&calls, this, name] {
            calls.push_back(std::string(name) + "@" + std::to_string(frame()));
        });
    };
    addNode()->runAction(Sequence::create(record("a"), record("b"), DelayTime::create(0.05f),
                                          record("c"), record("d"), DelayTime::create(0.3f),
                                          record("e")));
    // The 0.1 s frame outlasts the 0.05 s delay, so c and d run in it too. The next delay ends at
    // 0.35 s, which the fourth frame, ending at 0.4 s, is the first to reach.
    play(1, 0.1f);
    EXPECT_EQ(calls, (std::vector<std::string>{"a@1", "b@1", "c@1", "d@1"}));
    play(3, 0.1f);
    EXPECT_EQ(calls.back(), "e@4");
}

TEST_F(SequenceTest, TimeLeftOverByOneMoveGoesToTheNext) {
    Node* node = addNode();
    node->runAction(Sequence::create(MoveBy::create(0.1f, {10, 0}), MoveBy::create(0.1f, {0, 10})));
    // Of the 0.15 s the first move uses 0.1 s. The 0.05 s left is half of the second move, which
    // gives y = 5.
    play(1, 0.15f);
    EXPECT_THAT(node->getPosition(), Vec2Near({10, 5}));
    play(1, 0.15f);
    EXPECT_THAT(node->getPosition(), Vec2Near({10, 10}));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(SequenceTest, EachActionStartsFromWhereTheTargetStandsWhenReached) {
    Node* node = addNode();
    node->runAction(Sequence::create(MoveBy::create(0.5f, {100, 0}), MoveTo::create(0.5f, {0, 0})));
    std::vector<float> xs;
    for (int i = 0; i < 4; ++i) {
        play(1, 0.25f);
        xs.push_back(node->getPositionX());
    }
    // The MoveTo has to read its start when it is reached, at x = 100. Had it read x = 0 when the
    // chain began, the node would jump to 0 in the third frame. Quarter seconds are exact in
    // binary, so the floats can be compared directly.
    EXPECT_EQ(xs, (std::vector<float>{50, 100, 50, 0}));
}

TEST_F(SequenceTest, NullsAreSkippedAndAnEmptySequenceEndsAtOnce) {
    int calls = 0;
    Sequence* sequence = Sequence::create(nullptr, CallFunc::create([&] { ++calls; }), nullptr);
    // Only the real action is counted; the nulls on both sides are dropped on creation.
    EXPECT_EQ(sequence->size(), 1u);
    Node* node = addNode();
    node->runAction(sequence);
    node->runAction(Sequence::create());
    // An empty sequence still counts as running until the next frame steps it and finds it done.
    EXPECT_EQ(node->getNumberOfRunningActions(), 2u);
    play(1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(SequenceTest, ReverseUndoesTheStepsLastFirst) {
    Sequence* there = Sequence::create(MoveBy::create(1, {10, 0}), MoveBy::create(1, {0, 20}));
    Sequence* back = there->reverse();
    ASSERT_NE(back, nullptr);
    EXPECT_FLOAT_EQ(back->getDuration(), 2);
    Node* node = addNode({10, 20});
    node->runAction(back);
    // The step up by 20 came last, so it is undone first while x stays at 10.
    play(1, 1);
    EXPECT_THAT(node->getPosition(), Vec2Near({10, 0}));
    play(1, 1);
    EXPECT_THAT(node->getPosition(), Vec2Near({0, 0}));
}

TEST_F(SequenceTest, ReverseIsNullWhenAStepHasNone) {
    // One step without a reverse is enough to make the whole chain irreversible, even though
    // MoveBy has one.
    EXPECT_EQ(Sequence::create(MoveBy::create(1, {1, 0}), MoveTo::create(1, {0, 0}))->reverse(),
              nullptr);
    EXPECT_EQ(Sequence::create(CallFunc::create([] {}))->reverse(), nullptr);
}

TEST_F(SequenceTest, CloneRunsTheSameStepsIndependently) {
    Sequence* original =
        Sequence::create(MoveBy::create(0.5f, {10, 0}), MoveBy::create(0.5f, {0, 10}));
    Node* a = addNode();
    Node* b = addNode({100, 100});
    a->runAction(original);
    // The clone must keep its own progress and start position. Shared state would let one node's
    // run disturb the other's.
    b->runAction(original->clone());
    play(60);
    EXPECT_THAT(a->getPosition(), Vec2Near({10, 10}));
    EXPECT_THAT(b->getPosition(), Vec2Near({110, 110}));
}

}  // namespace

}  // namespace nestguard

/*
 * Checks moves and jumps by the positions a node passes through and the one it ends on. Relative
 * actions are expected to add their displacement to wherever the node is, so they combine with
 * each other and with changes made by other code. The absolute ones, `MoveTo` and `JumpTo`, must
 * end exactly on their point and have no reverse, which is why their ends are compared with
 * `EXPECT_EQ` and not with a tolerance.
 */
#include "engine/action/MoveBy.h"

#include <vector>

#include "engine/action/JumpBy.h"
#include "engine/action/JumpTo.h"
#include "engine/action/MoveTo.h"
#include "engine/action/Sequence.h"
#include "support/ActionTest.h"

namespace nestguard {

using namespace ng;

namespace {

using MoveByTest = ActionTest;

TEST_F(MoveByTest, TwoMovesOnOneNodeAddUp) {
    Node* node = addNode({5, 5});
    node->runAction(MoveBy::create(1, {100, 0}));
    node->runAction(MoveBy::create(0.5f, {0, 40}));
    play(30);
    // After half a second the long move has given 50 in x and the short one its whole 40 in y, on
    // top of (5, 5).
    EXPECT_THAT(node->getPosition(), Vec2Near({55, 45}));
    play(30);
    EXPECT_THAT(node->getPosition(), Vec2Near({105, 45}));
}

TEST_F(MoveByTest, AMoveMadeMeanwhileByOtherCodeIsKept) {
    Node* node = addNode();
    node->runAction(MoveBy::create(1, {100, 0}));
    play(30);
    node->move({7, 30});
    play(30);
    // The 7 and 30 added halfway survive: the move adds its remaining 50 to them instead of
    // setting a position worked out at its start.
    EXPECT_THAT(node->getPosition(), Vec2Near({107, 30}));
}

// Shakes that overlap each end with their own last move: one that comes back to where it
// started leaves the other's displacement alone, and the battle's shake (ending with a move to
// the origin) puts the layer back at the origin whichever ends last.
TEST_F(MoveByTest, TwoShakesAtOnceEachEndWithTheirOwnFinalMove) {
    Node* node = addNode();
    auto there = [] {
        return Sequence::create(MoveBy::create(0.1f, {20, 0}), MoveBy::create(0.1f, {-10, 0}));
    };
    auto andBack = [] {
        return Sequence::create(MoveBy::create(0.05f, {0, 8}), MoveBy::create(0.05f, {0, -8}));
    };
    node->runAction(there());
    play(3);
    node->runAction(andBack());
    play(30);
    // The first sequence nets 20 - 10 = 10 in x, the overlapping one 8 - 8 = 0 in y.
    EXPECT_THAT(node->getPosition(), Vec2Near({10, 0}));

    Node* layer = addNode();
    auto shake = [] {
        Vec2 o{22.72f, 12.8f};
        // The three relative moves leave 1 - 1.8 + 1 = 0.2 of `o`, so it takes the final `MoveTo`
        // to reach the origin exactly.
        return Sequence::create(MoveBy::create(0.025f, o), MoveBy::create(0.025f, o * -1.8f),
                                MoveBy::create(0.025f, o), MoveTo::create(0.025f, {0, 0}));
    };
    layer->runAction(shake());
    play(2);
    layer->runAction(shake());
    play(1);
    EXPECT_NE(layer->getPosition(), (Vec2{0, 0}));
    play(10);
    EXPECT_EQ(layer->getPosition(), (Vec2{0, 0}));
}

TEST_F(MoveByTest, ReverseMovesBack) {
    Node* node = addNode({3, 4});
    MoveBy* move = MoveBy::create(0.5f, {10, -20});
    node->runAction(Sequence::create(move, move->reverse()));
    play(30);
    EXPECT_THAT(node->getPosition(), Vec2Near({13, -16}));
    play(30);
    EXPECT_THAT(node->getPosition(), Vec2Near({3, 4}));
}

// `t` counts from the start of the jump, not from the case before.
struct HopCase {
    float t;
    Vec2 position;
};

// Two hops of 50 over (100, 0) in one second, seen every eighth of a second.
TEST_F(MoveByTest, JumpHopsAreParabolasAboveTheStraightLine) {
    Node* node = addNode();
    node->runAction(JumpBy::create(1, {100, 0}, 50, 2));
    const std::vector<HopCase> cases{{0.125f, {12.5f, 37.5f}}, {0.25f, {25, 50}},
                                     {0.5f, {50, 0}},          {0.75f, {75, 50}},
                                     {0.875f, {87.5f, 37.5f}}, {1, {100, 0}}};
    float now = 0;
    for (const HopCase& c : cases) {
        // Each frame is as long as the gap between two cases. At 0.125 s a quarter of the first
        // hop is done, so its height is 4 * 50 * 0.25 * 0.75 = 37.5.
        play(1, c.t - now);
        now = c.t;
        SCOPED_TRACE(c.t);
        EXPECT_THAT(node->getPosition(), Vec2Near(c.position));
    }
}

TEST_F(MoveByTest, JumpIsAdditiveAndAHopInPlaceLandsWhereItTookOff) {
    Node* node = addNode({10, 10});
    node->runAction(JumpBy::create(1, {100, 0}, 50, 2));
    node->runAction(MoveBy::create(1, {0, 30}));
    play(15);
    // At 0.25 s the first hop is at its top: x is 10 + 25, and y is 10 + 50 from the hop plus 7.5
    // from the move.
    EXPECT_THAT(node->getPosition(), Vec2Near({35, 67.5f}));
    play(45);
    EXPECT_THAT(node->getPosition(), Vec2Near({110, 40}));

    Node* egg = addNode({300, 200});
    egg->runAction(JumpBy::create(0.4f, {0, 0}, 100, 1));
    play(12);
    EXPECT_THAT(egg->getPosition(), Vec2Near({300, 300}));
    play(12);
    EXPECT_THAT(egg->getPosition(), Vec2Near({300, 200}));
}

TEST_F(MoveByTest, JumpReverseHopsBack) {
    Node* node = addNode();
    JumpBy* jump = JumpBy::create(1, {60, 0}, 20, 3);
    node->runAction(Sequence::create(jump, jump->reverse()));
    play(60);
    play(10);  // 1/6 s into the way back: top of the first hop back
    // One sixth of the way back from 60 is 50.
    EXPECT_THAT(node->getPosition(), Vec2Near({50, 20}));
    play(50);
    EXPECT_THAT(node->getPosition(), Vec2Near({0, 0}));
}

TEST_F(MoveByTest, MoveToGoesFromWhereTheNodeStandsAndEndsExactlyThere) {
    Node* node = addNode({1, 1});
    const Vec2 end{33.3f, 77.7f};
    node->runAction(MoveTo::create(0.5f, end));
    play(15);
    EXPECT_THAT(node->getPosition(), Vec2Near((Vec2{1, 1} + end) * 0.5f));
    play(15);
    EXPECT_EQ(node->getPosition(), end);
    EXPECT_EQ(MoveTo::create(1, end)->reverse(), nullptr);
}

TEST_F(MoveByTest, JumpToLandsExactlyOnItsPointAfterItsHops) {
    Node* ball = addNode({0, 100});
    ball->runAction(JumpTo::create(1, {250, 100}, 100, 3));
    play(10);  // 1/6 s: top of the first hop
    EXPECT_THAT(ball->getPosition(), Vec2Near({250.0f / 6, 200}));
    play(50);
    EXPECT_EQ(ball->getPosition(), (Vec2{250, 100}));
    EXPECT_EQ(JumpTo::create(1, {0, 0}, 1, 1)->reverse(), nullptr);
}

TEST_F(MoveByTest, ZeroDurationMovesArriveInTheFirstFrame) {
    Node* node = addNode({5, 5});
    node->runAction(MoveTo::create(0, {40, 50}));
    // Added after the `MoveTo`, so it steps second and its (1, 1) lands on top of (40, 50).
    node->runAction(MoveBy::create(0, {1, 1}));
    play(1);
    EXPECT_THAT(node->getPosition(), Vec2Near({41, 51}));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

}  // namespace

}  // namespace nestguard

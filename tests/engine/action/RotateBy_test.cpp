/*
 * Checks relative turns, which add to the rotation found at the start, and `RotateTo`, which takes
 * the shorter way to an absolute angle.
 */
#include "engine/action/RotateBy.h"

#include <cmath>

#include "engine/action/RotateTo.h"
#include "engine/action/Sequence.h"
#include "support/ActionTest.h"

namespace nestguard {

using namespace ng;

namespace {

using RotateByTest = ActionTest;

// `fmod` keeps the sign of its input, so adding 360 and reducing again brings negatives into
// range: -135 becomes 225.
float wrapped(float degrees) {
    return std::fmod(std::fmod(degrees, 360.0f) + 360.0f, 360.0f);
}

TEST_F(RotateByTest, TurnsOnFromTheRotationAtTheStartAndReverseTurnsBack) {
    Node* node = addNode();
    node->setRotation(30);
    RotateBy* turn = RotateBy::create(1, -45);
    node->runAction(Sequence::create(turn, turn->reverse()));
    play(30);
    EXPECT_NEAR(node->getRotation(), 7.5f, 1e-4f);
    play(30);
    EXPECT_NEAR(node->getRotation(), -15, 1e-4f);
    play(60);
    EXPECT_NEAR(node->getRotation(), 30, 1e-4f);
}

struct TurnCase {
    float from;
    float to;
    float halfway;  // modulo 360
};

class RotateToTest : public ActionTest, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(RotateToTest, TakesTheShortWayAndEndsExactlyOnTheAngle) {
    const TurnCase& c = GetParam();
    Node* node = addNode();
    node->setRotation(c.from);
    node->runAction(RotateTo::create(1, c.to));
    play(30);
    EXPECT_NEAR(wrapped(node->getRotation()), c.halfway, 1e-3f);
    play(30);
    EXPECT_EQ(node->getRotation(), c.to);
}

// From 400, which looks like 40, the way to 90 is +50, so halfway is 425, or 65. From -90 to 540
// it is -90, so halfway is -135, or 225, yet the end must read 540, not 180.
INSTANTIATE_TEST_SUITE_P(Angles, RotateToTest,
                         ::testing::Values(TurnCase{0, 90, 45}, TurnCase{350, 10, 0},
                                           TurnCase{10, 350, 0}, TurnCase{0, 180, 90},
                                           TurnCase{400, 90, 65}, TurnCase{-90, 540, 225}));

}  // namespace

}  // namespace nestguard

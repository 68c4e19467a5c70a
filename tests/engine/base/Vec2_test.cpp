/*
 * Checks Vec2's operators, rotation, lengths, products and angles against tables of worked values,
 * then checks the Vec2Near matcher that the first table relies on. Angles are in radians and grow
 * counter-clockwise from the x axis. Computed values are compared with a tolerance, while == and
 * != are checked on exact values.
 */
#include "engine/base/Vec2.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "support/Vec2Near.h"

namespace nestguard {

using ng::Vec2;

namespace {

// As a float this is not exactly pi / 2, so its cosine comes out near zero rather than zero; hence
// the tolerance of 1e-5 on the rotated points.
constexpr float kQuarterTurn = std::numbers::pi_v<float> / 2;

// The compound operators change their left side, so their results are prepared before the table.
// Rotation works on the offset from the pivot: {2, 1} about {1, 1} has offset {1, 0}, a quarter
// turn makes it {0, 1}, and adding the pivot gives {1, 2}.
TEST(Vec2Test, ArithmeticAndRotation) {
    Vec2 moved{1, 2};
    moved += {3, 4};
    Vec2 pulled{1, 2};
    pulled -= {3, 4};
    Vec2 scaled{1, -2};
    scaled *= 3;
    struct Case {
        const char* what;
        Vec2 actual;
        Vec2 expected;
    } const cases[] = {
        {"sum", Vec2{1, 2} + Vec2{3, 4}, {4, 6}},
        {"difference", Vec2{1, 2} - Vec2{3, 5}, {-2, -3}},
        {"negation", -Vec2{1, -2}, {-1, 2}},
        {"times", Vec2{1, -2} * 3, {3, -6}},
        {"divided", Vec2{3, -6} / 3, {1, -2}},
        {"+=", moved, {4, 6}},
        {"-=", pulled, {-2, -2}},
        {"*=", scaled, {3, -6}},
        {"normalized", Vec2{3, 4}.getNormalized(), {0.6f, 0.8f}},
        {"normalized along an axis", Vec2{-5, 0}.getNormalized(), {-1, 0}},
        {"zero stays zero when normalized", Vec2{}.getNormalized(), {0, 0}},
        {"for angle 0", Vec2::forAngle(0), {1, 0}},
        {"for a quarter turn", Vec2::forAngle(kQuarterTurn), {0, 1}},
        {"rotated a quarter turn counter-clockwise",
         Vec2{2, 1}.rotateByAngle({1, 1}, kQuarterTurn),
         {1, 2}},
        {"rotated a half turn", Vec2{2, 1}.rotateByAngle({1, 1}, 2 * kQuarterTurn), {0, 1}},
        {"rotated a quarter turn clockwise",
         Vec2{2, 1}.rotateByAngle({1, 1}, -kQuarterTurn),
         {1, 0}},
        {"the pivot stays", Vec2{1, 1}.rotateByAngle({1, 1}, 1.3f), {1, 1}},
        {"zero", Vec2::kZero, {0, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_THAT(c.actual, Vec2Near(c.expected, 1e-5f)) << c.what;
    }
    EXPECT_EQ(Vec2(1, 2), Vec2(1, 2));
    EXPECT_NE(Vec2(1, 2), Vec2(2, 1));
}

// The cross product's sign tells the turning side: {2, 3} and {4, -1} give 2 * -1 - 3 * 4 = -14,
// clockwise. Straight backwards counts as plus half a turn.
TEST(Vec2Test, LengthsProductsAndAngles) {
    struct Case {
        const char* what;
        float actual;
        float expected;
    } const cases[] = {
        {"length", Vec2{3, 4}.length(), 5},
        {"length squared", Vec2{3, 4}.lengthSquared(), 25},
        {"length of zero", Vec2{}.length(), 0},
        {"distance", Vec2{1, 1}.distance({4, 5}), 5},
        {"dot", Vec2{2, 3}.dot({4, -1}), 5},
        {"dot of a right angle", Vec2{1, 0}.dot({0, 1}), 0},
        {"cross, counter-clockwise", Vec2{1, 0}.cross({0, 1}), 1},
        {"cross, clockwise", Vec2{2, 3}.cross({4, -1}), -14},
        {"angle along x", Vec2{1, 0}.getAngle(), 0},
        {"angle along y", Vec2{0, 1}.getAngle(), kQuarterTurn},
        {"angle backwards", Vec2{-1, 0}.getAngle(), 2 * kQuarterTurn},
        {"angle downwards", Vec2{0, -1}.getAngle(), -kQuarterTurn},
        {"angle of zero", Vec2{}.getAngle(), 0},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(c.actual, c.expected, 1e-5f) << c.what;
    }
}

// The tests' point matcher: the tolerance holds on each axis on its own, and a NaN never
// matches.
TEST(Vec2Test, TheNearMatcherAllowsItsToleranceOnEachAxis) {
    using testing::Not;
    // The extra parentheses keep the macro from splitting its arguments at the comma inside the
    // braces.
    EXPECT_THAT((Vec2{1.0009f, 0.9991f}), Vec2Near({1, 1}));
    EXPECT_THAT((Vec2{1.002f, 1}), Not(Vec2Near({1, 1})));
    EXPECT_THAT((Vec2{1, 1.002f}), Not(Vec2Near({1, 1})));
    EXPECT_THAT((Vec2{1, 1.002f}), Vec2Near({1, 1}, 0.01f));
    EXPECT_THAT((Vec2{NAN, 1}), Not(Vec2Near({NAN, 1})));
    EXPECT_EQ(testing::DescribeMatcher<Vec2>(Vec2Near({1, 2}, 0.5f)), "is within 0.5 of (1, 2)");
}

}  // namespace

}  // namespace nestguard

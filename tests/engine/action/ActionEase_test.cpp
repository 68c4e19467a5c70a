/*
 * Plays eased actions on nodes and compares where the nodes are with where the easing formulas put
 * them. A parameterized test takes each curve through the same move, with the wrapper under test
 * and an independently written formula side by side in one case. The remaining tests cover what
 * the curves alone do not show: easing a scale, easing inside a sequence, and reversing. Time
 * passes only through play(), which advances by a number of frames, a sixtieth of a second each
 * unless a step is given.
 */
#include "engine/action/ActionEase.h"

#include <cmath>
#include <functional>
#include <numbers>
#include <string>

#include "engine/action/CallFunc.h"
#include "engine/action/EaseExponentialIn.h"
#include "engine/action/EaseExponentialOut.h"
#include "engine/action/EaseSineIn.h"
#include "engine/action/EaseSineInOut.h"
#include "engine/action/EaseSineOut.h"
#include "engine/action/MoveBy.h"
#include "engine/action/MoveTo.h"
#include "engine/action/ScaleTo.h"
#include "engine/action/Sequence.h"
#include "support/ActionTest.h"

namespace nestguard {

using namespace ng;

namespace {

constexpr double kPi = std::numbers::pi;

// One easing under test. The name becomes part of the test's name, so it must be unique and made
// of letters and digits; the curve maps the elapsed share of time, 0 to 1, to the share of the way
// covered.
struct CurveCase {
    std::string name;
    std::function<ActionInterval*(ActionInterval*)> wrap;
    std::function<double(double)> curve;
};

// Takes the parameter through WithParamInterface because ActionTest already brings the test base
// class, and TestWithParam would add a second one.
class EaseCurveTest : public ActionTest, public ::testing::WithParamInterface<CurveCase> {};

// A move of 100 over one second along the curve, seen every quarter; start and end exact.
TEST_P(EaseCurveTest, FollowsItsCurveAndEndsExactly) {
    const CurveCase& c = GetParam();
    Node* node = addNode();
    node->runAction(c.wrap(MoveTo::create(1, {100, 0})));
    // Quarters are exact in binary, so four steps add up to exactly one second. For SineIn at 0.5
    // the node should be at 100 * (1 - cos 45°), about 29.29.
    for (double t : {0.25, 0.5, 0.75}) {
        play(1, 0.25f);
        EXPECT_NEAR(node->getPositionX(), 100 * c.curve(t), 1e-3) << "t = " << t;
    }
    play(1, 0.25f);
    // Compared exactly, since the bare formula would not do: exponential ease-out gives 1 - 2^-10
    // at t = 1, which would leave the node near 99.9.
    EXPECT_EQ(node->getPositionX(), 100);
}

// These wrappers give every create function the same signature, returning the base type, so that
// all fit in CurveCase.
ActionInterval* exponentialIn(ActionInterval* a) {
    return EaseExponentialIn::create(a);
}
ActionInterval* exponentialOut(ActionInterval* a) {
    return EaseExponentialOut::create(a);
}
ActionInterval* sineIn(ActionInterval* a) {
    return EaseSineIn::create(a);
}
ActionInterval* sineOut(ActionInterval* a) {
    return EaseSineOut::create(a);
}
ActionInterval* sineInOut(ActionInterval* a) {
    return EaseSineInOut::create(a);
}

double exponentialInCurve(double t) {
    return std::exp2(10 * (t - 1));
}
double exponentialOutCurve(double t) {
    return 1 - std::exp2(-10 * t);
}
double sineInCurve(double t) {
    return 1 - std::cos(t * kPi / 2);
}
double sineOutCurve(double t) {
    return std::sin(t * kPi / 2);
}
double sineInOutCurve(double t) {
    return (1 - std::cos(t * kPi)) / 2;
}

std::string curveName(const ::testing::TestParamInfo<CurveCase>& param) {
    return param.param.name;
}

INSTANTIATE_TEST_SUITE_P(
    Curves, EaseCurveTest,
    ::testing::Values(CurveCase{"ExponentialIn", exponentialIn, exponentialInCurve},
                      CurveCase{"ExponentialOut", exponentialOut, exponentialOutCurve},
                      CurveCase{"SineIn", sineIn, sineInCurve},
                      CurveCase{"SineOut", sineOut, sineOutCurve},
                      CurveCase{"SineInOut", sineInOut, sineInOutCurve}),
    curveName);

using ActionEaseTest = ActionTest;

// The result dialog pops up: from nothing to full size, fast at first.
TEST_F(ActionEaseTest, ADialogPopsUpWithExponentialEaseOut) {
    Node* dialog = addNode();
    dialog->setScale(0);
    dialog->runAction(EaseExponentialOut::create(ScaleTo::create(0.5f, 1.0f)));
    play(3);  // a tenth of the way: already half the size
    // Three frames are 0.05 of 0.5 seconds, so t = 0.1 and the curve gives 1 - 2^-1 = 0.5.
    EXPECT_NEAR(dialog->getScale(), 0.5f, 1e-4f);
    play(27);
    EXPECT_EQ(dialog->getScale(), 1);
}

// A chapter panel slides with sine ease-in-out and its callback comes as it arrives.
TEST_F(ActionEaseTest, AnEasedMoveInASequenceEndsOnTimeAndInPlace) {
    Node* panel = addNode({100, 0});
    int arrivedIn = 0;
    panel->runAction(Sequence::create(EaseSineInOut::create(MoveTo::create(0.5f, {400, 0})),
                                      CallFunc::create([&] { arrivedIn = frame(); })));
    // Plays ten frames past the end, so a callback that came late would show as a number above 30.
    play(40);
    EXPECT_EQ(arrivedIn, 30);
    EXPECT_EQ(panel->getPosition(), (Vec2{400, 0}));
}

// Reversing swaps in for out and also turns the inner move round, so the node starts at 100 and
// heads for 0.
TEST_F(ActionEaseTest, ReverseEasesTheReversedActionTheOtherWay) {
    ActionEase* out = EaseExponentialOut::create(MoveBy::create(1, {100, 0}));
    ActionEase* back = out->reverse();
    ASSERT_NE(back, nullptr);
    EXPECT_NE(dynamic_cast<EaseExponentialIn*>(back), nullptr);
    Node* node = addNode({100, 0});
    node->runAction(back);
    play(1, 0.5f);
    // Halfway, ease-in has covered only 2^-5 of the way: 100 - 3.125 = 96.875.
    EXPECT_NEAR(node->getPositionX(), 100 - 100 * std::exp2(-5.0), 1e-3);
    EXPECT_NE(dynamic_cast<EaseSineOut*>(EaseSineIn::create(MoveBy::create(1, {}))->reverse()),
              nullptr);
    // A MoveTo cannot be reversed, and easing passes that on as null, just as it does for a null
    // action.
    EXPECT_EQ(EaseSineInOut::create(MoveTo::create(1, {}))->reverse(), nullptr);
    EXPECT_EQ(EaseSineInOut::create(nullptr), nullptr);
}

}  // namespace

}  // namespace nestguard

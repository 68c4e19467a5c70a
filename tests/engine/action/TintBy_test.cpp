/*
 * Checks the colour of a node while tints run on it, either by an amount relative to the starting
 * colour or towards a fixed colour. Half way values show that channels change evenly, and end
 * values show that they stay within 0 to 255. The relative tint can be reversed and repeated, the
 * fixed one cannot.
 */
#include "engine/action/TintBy.h"

#include "engine/action/RepeatForever.h"
#include "engine/action/Sequence.h"
#include "engine/action/TintTo.h"
#include "support/ActionTest.h"

namespace nestguard {

using namespace ng;

namespace {

using TintByTest = ActionTest;

// The eye shine: darker and back again, forever.
TEST_F(TintByTest, TintAndItsReverseComeBackToTheColour) {
    Node* skeleton = addNode();
    TintBy* darker = TintBy::create(0.5f, -160, -160, -160);
    skeleton->runAction(RepeatForever::create(Sequence::create(darker, darker->reverse())));
    play(15);
    // Half of the way: 255 - 80 = 175. The full step ends at 95, inside the range, so nothing is
    // cut off and adding 160 leads back to white.
    EXPECT_EQ(skeleton->getColor(), (Color3B{175, 175, 175}));
    play(15);
    EXPECT_EQ(skeleton->getColor(), (Color3B{95, 95, 95}));
    play(30);
    EXPECT_EQ(skeleton->getColor(), Color3B::kWhite);
    play(30);
    EXPECT_EQ(skeleton->getColor(), (Color3B{95, 95, 95}));
}

TEST_F(TintByTest, ChannelsStopAtTheLimitsInsteadOfWrapping) {
    Node* node = addNode();
    node->setColor({100, 200, 250});
    node->runAction(TintBy::create(1, -160, 100, 10));
    play(60);
    // Unlimited sums would be -60, 300 and 260. In a byte these would wrap round to 196, 44 and 4.
    EXPECT_EQ(node->getColor(), (Color3B{0, 255, 255}));
}

TEST_F(TintByTest, TintToReachesTheColourFromTheColourAtTheStart) {
    Node* node = addNode();
    node->setColor({200, 0, 100});
    node->runAction(TintTo::create(1, 0, 100, 100));
    play(30);
    // Each channel goes its own way: red falls from 200 to 100, green rises from 0 to 50, and blue
    // is already at its target.
    EXPECT_EQ(node->getColor(), (Color3B{100, 50, 100}));
    play(30);
    EXPECT_EQ(node->getColor(), (Color3B{0, 100, 100}));
    EXPECT_EQ(TintTo::create(1, Color3B::kRed)->reverse(), nullptr);
}

}  // namespace

}  // namespace nestguard

/*
 * Checks when a blinking node is hidden, and that its earlier visibility returns when the action
 * ends or is stopped.
 */
#include "engine/action/Blink.h"

#include <vector>

#include "support/ActionTest.h"

namespace nestguard {

using namespace ng;

namespace {

using BlinkTest = ActionTest;

// Two blinks in a second, seen every eighth: hidden for the first half of each blink.
TEST_F(BlinkTest, HidesForTheFirstHalfOfEachBlinkAndEndsAsItBegan) {
    Node* node = addNode();
    node->runAction(Blink::create(1, 2));
    std::vector<bool> seen;
    for (int i = 0; i < 8; ++i) {
        // An eighth is exact in binary, so samples fall right on the switches: 0.25 s already
        // shows, 0.5 s hides again.
        play(1, 0.125f);
        seen.push_back(node->isVisible());
    }
    EXPECT_EQ(seen, (std::vector<bool>{false, true, true, false, false, true, true, true}));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(BlinkTest, StoppingItGivesBackTheVisibilityItFound) {
    Node* shown = addNode();
    Node* hidden = addNode();
    hidden->setVisible(false);
    shown->runAction(Blink::create(1, 1));
    hidden->runAction(Blink::create(1, 1));
    play(1, 0.25f);
    EXPECT_FALSE(shown->isVisible());
    shown->stopAllActions();
    EXPECT_TRUE(shown->isVisible());
    // At 0.75 s the blink shows even the node that began hidden, so stopping must hide it.
    play(1, 0.5f);
    EXPECT_TRUE(hidden->isVisible());
    hidden->stopAllActions();
    EXPECT_FALSE(hidden->isVisible());
    EXPECT_NE(Blink::create(1, 1)->reverse(), nullptr);
}

}  // namespace

}  // namespace nestguard

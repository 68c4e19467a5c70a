/*
 * Checks actions that take effect at once when a sequence reaches them: removing the node, showing
 * or hiding it, and placing it.
 */
#include "engine/action/RemoveSelf.h"

#include <vector>

#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/Hide.h"
#include "engine/action/MoveBy.h"
#include "engine/action/Place.h"
#include "engine/action/Sequence.h"
#include "engine/action/Show.h"
#include "engine/base/RefPtr.h"
#include "engine/base/WeakHandle.h"
#include "support/ActionTest.h"

namespace nestguard {

using namespace ng;

namespace {

using RemoveSelfTest = ActionTest;

TEST_F(RemoveSelfTest, RemovesTheNodeWithItsActionsAndTimersAndFreesIt) {
    Node* node = addNode();
    WeakHandle<Node> alive(node);
    int timerCalls = 0;
    // The timer is due at 0.5 s but the node goes at 0.1 s, so a single call would mean the timer
    // outlived it.
    node->schedule([&](float) { ++timerCalls; }, 0.5f, "tick");
    node->runAction(MoveBy::create(5, {100, 0}));
    node->runAction(Sequence::create(DelayTime::create(0.1f), RemoveSelf::create()));
    play(6);
    EXPECT_TRUE(alive.expired());
    EXPECT_TRUE(scene_->getChildren().empty());
    play(60);
    EXPECT_EQ(timerCalls, 0);
    EXPECT_EQ(Ref::liveCount(), baselineRefs() + 1);  // the scene alone
}

TEST_F(RemoveSelfTest, WithoutCleanUpTheActionsWaitForTheNodeToComeBack) {
    // Without this reference nothing would own the node once it has left the scene.
    RefPtr<Node> node = addNode();
    node->runAction(Sequence::create(RemoveSelf::create(false), MoveBy::create(0.5f, {50, 0})));
    play(1);
    EXPECT_EQ(node->getParent(), nullptr);
    float x = node->getPositionX();  // the rest of that frame may have moved it on
    play(30);
    EXPECT_EQ(node->getPositionX(), x);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    scene_->addChild(node.get());
    play(30);
    // Being out of the scene costs the move no distance, whether or not it took part of its way in
    // the frame of the removal.
    EXPECT_NEAR(node->getPositionX(), 50, 1e-3f);
}

TEST_F(RemoveSelfTest, ShowHideAndPlaceHappenWhenReached) {
    Node* node = addNode();
    std::vector<bool> visible;
    // Builds a new action per use, since the sequence looks at three separate points.
    auto look = [&] { return CallFunc::create([&] { visible.push_back(node->isVisible()); }); };
    Show* show = Show::create();
    node->runAction(Sequence::create(Hide::create(), look(), DelayTime::create(0.1f), show, look(),
                                     show->reverse(), look(), Hide::create()->reverse(),
                                     Place::create({7, 8})));
    play(1);
    EXPECT_EQ(visible, (std::vector<bool>{false}));
    EXPECT_EQ(node->getPosition(), (Vec2{0, 0}));
    // The delay ends in the sixth frame, and everything after it runs in that frame. The reverse
    // of `Show` hides and that of `Hide` shows, so the node ends visible.
    play(5);
    EXPECT_EQ(visible, (std::vector<bool>{false, true, false}));
    EXPECT_TRUE(node->isVisible());
    EXPECT_EQ(node->getPosition(), (Vec2{7, 8}));
    EXPECT_EQ(Place::create({})->reverse(), nullptr);
    EXPECT_EQ(RemoveSelf::create()->reverse(), nullptr);
}

}  // namespace

}  // namespace nestguard

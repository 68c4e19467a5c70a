/*
 * Checks the bookkeeping of running actions: counting, tags, order between and within nodes,
 * pausing, release, and callbacks that stop, remove or add actions in the middle of a frame. The
 * tests act on nodes through runAction and the stop calls, then advance time with play, and look
 * at positions, counts or recorded calls. By default sixty played frames make one second, so a
 * move of 60 over one second stands at 30 after play(30). What happens between two play calls is
 * outside a frame; what a CallFunc does is inside one, and several tests depend on that
 * difference.
 */
#include "engine/action/ActionManager.h"

#include <string>
#include <vector>

#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/MoveBy.h"
#include "engine/action/Repeat.h"
#include "engine/action/RepeatForever.h"
#include "engine/action/RotateBy.h"
#include "engine/action/Sequence.h"
#include "engine/action/Spawn.h"
#include "engine/base/RefPtr.h"
#include "engine/base/WeakHandle.h"
#include "engine/director/Director.h"
#include "support/ActionTest.h"

namespace nestguard {

using namespace ng;

namespace {

// Adds to ActionTest two builders for actions: one that sets a tag in passing, and one whose tail
// shows whether a sequence ran on after its callback.
class ActionManagerTest : public ActionTest {
protected:
    // Hands back the same pointer, so that an action can be tagged within the runAction call,
    // before its first step.
    static Action* tagged(Action* action, int tag) {
        action->setTag(tag);
        return action;
    }
    // Calls `function` once `delay` seconds have passed, then at once `then` and a move of the
    // node: neither may happen when `function` has ended the sequence or removed the node.
    static Sequence* after(float delay, std::function<void()> function,
                           std::function<void()> then) {
        // Both callbacks take no time, so a sequence that wrongly survives `function` calls `then`
        // in that same frame. The closing move goes along y because the tests move their nodes
        // along x: any y above 0 comes from here.
        return Sequence::create(DelayTime::create(delay), CallFunc::create(std::move(function)),
                                CallFunc::create(std::move(then)), MoveBy::create(1, {0, 1}));
    }
};

TEST_F(ActionManagerTest, CountsStopsByTagAndStopsAll) {
    Node* node = addNode();
    node->runAction(tagged(MoveBy::create(1, {1, 0}), 1));
    node->runAction(tagged(MoveBy::create(0.1f, {1, 0}), 2));
    node->runAction(tagged(RotateBy::create(1, 10), 1));
    node->runAction(tagged(RepeatForever::create(RotateBy::create(1, 10)), 3));
    EXPECT_EQ(node->getNumberOfRunningActions(), 4u);
    // Six frames are 0.1 seconds, exactly the length of the move tagged 2; the others last a
    // second or for ever.
    play(6);
    EXPECT_EQ(node->getNumberOfRunningActions(), 3u);  // the short move has finished
    EXPECT_EQ(node->getActionByTag(2), nullptr);

    // Two actions carry tag 1, and the lookup gives the one added first, the move. Once that is
    // stopped, the same lookup finds the rotation.
    Action* firstTagged1 = node->getActionByTag(1);
    ASSERT_NE(firstTagged1, nullptr);
    EXPECT_NE(dynamic_cast<MoveBy*>(firstTagged1), nullptr);
    node->stopActionByTag(1);  // the first of the two only
    EXPECT_EQ(node->getNumberOfRunningActions(), 2u);
    EXPECT_NE(dynamic_cast<RotateBy*>(node->getActionByTag(1)), nullptr);

    node->runAction(tagged(MoveBy::create(1, {1, 0}), 1));
    // Takes both the rotation left from before and the move just added, 3 down to 1; the endless
    // action tagged 3 remains.
    node->stopAllActionsByTag(1);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    node->stopAllActions();
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    Vec2 position = node->getPosition();
    float rotation = node->getRotation();
    play(30);
    EXPECT_EQ(node->getPosition(), position);
    EXPECT_EQ(node->getRotation(), rotation);
}

TEST_F(ActionManagerTest, FinishedAndStoppedActionsAreReleased) {
    Node* node = addNode();
    // The weak handles do not keep the actions alive, so they expire as soon as nothing else holds
    // the action.
    WeakHandle<Action> finished(node->runAction(MoveBy::create(0.1f, {1, 0})));
    WeakHandle<Action> stopped(node->runAction(RepeatForever::create(MoveBy::create(1, {1, 0}))));
    play(6);
    EXPECT_TRUE(finished.expired());
    EXPECT_FALSE(stopped.expired());
    node->stopAction(stopped.get());
    // The stopped action is only required to be gone after one more frame, not directly after
    // stopAction.
    play(1);
    EXPECT_TRUE(stopped.expired());
}

TEST_F(ActionManagerTest, ActionsRunInTheOrderTheyWereAdded) {
    std::vector<std::string> calls;
    auto record = [&](std::string name) {
        // `name` is captured by copy because the callback runs in a later frame, when the
        // parameter no longer exists; `calls` outlives every play and can be a reference.
        return CallFunc::create([&calls, name] { calls.push_back(name); });
    };
    Node* first = addNode();
    Node* second = addNode();
    second->runAction(record("second-a"));
    first->runAction(record("first-a"));
    second->runAction(record("second-b"));
    play(1);
    // Nodes take turns in the order of their first action, and a node's actions run together:
    // "second-b" comes before "first-a" although it was added later.
    EXPECT_EQ(calls, (std::vector<std::string>{"second-a", "second-b", "first-a"}));
}

// A target whose actions all end outside a frame leaves the order, and joins it last with its
// next action; one emptied and refilled by another target's action inside a frame keeps its
// place, its new action stepped from the next frame.
TEST_F(ActionManagerTest, ATargetEmptiedOutsideAFrameGoesLastAndInsideOneKeepsItsPlace) {
    std::vector<std::string> calls;
    // A round takes no time at all, yet the endless repeat makes one round a frame, so each name
    // in `calls` stands for one step of its node.
    auto everyFrame = [&](std::string name) {
        return RepeatForever::create(Sequence::create(
            DelayTime::create(0), CallFunc::create([&calls, name] { calls.push_back(name); })));
    };
    Node* a = addNode();
    Node* b = addNode();
    Node* c = addNode();
    a->runAction(everyFrame("a"));
    b->runAction(everyFrame("b"));
    c->runAction(everyFrame("c"));
    play(1);
    a->stopAllActions();
    a->runAction(everyFrame("A"));
    // Added after b's endless action, so in the second frame "b" is recorded first and then c is
    // emptied and refilled, before c's turn comes.
    b->runAction(CallFunc::create([&] {
        c->stopAllActions();
        c->runAction(everyFrame("C"));
    }));
    play(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "c",  // first frame
                                               "b", "A",       // c stopped by b's call
                                               "b", "C", "A"}));
}

// Once a paused node's actions are all stopped, a new action runs as on a node that never had
// any: the old actions' pause goes with them, between frames as within one, where the emptied
// node keeps its place in the frame's list.
TEST_F(ActionManagerTest, ANewActionAfterThePausedOnesWereStoppedKeepsNoStalePause) {
    Node* between = addNode();
    Node* within = addNode();
    for (Node* node : {between, within}) {
        node->runAction(RepeatForever::create(RotateBy::create(1, 90)));
        node->pause();
    }
    between->stopAllActions();
    between->runAction(MoveBy::create(0.5f, {30, 0}));
    addNode()->runAction(CallFunc::create([&] {
        within->stopAllActions();
        within->runAction(MoveBy::create(0.5f, {30, 0}));
    }));
    // One second for moves of half a second: `within` starts its move only during the first frame
    // and still has ample time to arrive.
    play(60);
    EXPECT_NEAR(between->getPositionX(), 30, 1e-3f);
    EXPECT_NEAR(within->getPositionX(), 30, 1e-3f);
}

TEST_F(ActionManagerTest, AnActionAlreadyRunningIsNotStartedTwice) {
    Node* a = addNode();
    Node* b = addNode();
    MoveBy* move = MoveBy::create(1, {10, 0});
    a->runAction(move);
    // The second runAction is ignored, not treated as a transfer: the move stays with `a`, and `b`
    // does not even count it.
    b->runAction(move);
    EXPECT_EQ(b->getNumberOfRunningActions(), 0u);
    play(60);
    EXPECT_NEAR(a->getPositionX(), 10, 1e-3f);
    EXPECT_EQ(b->getPositionX(), 0);
}

// --- Nodes outside the running scene ---

TEST_F(ActionManagerTest, ActionsOfANodeOutsideTheSceneWaitUntilItEnters) {
    // The RefPtr keeps the node alive while it has no parent, both before it enters the scene and
    // between its removal and return.
    RefPtr<Node> node = Node::create();
    node->runAction(MoveBy::create(0.5f, {50, 0}));
    // As long as the whole move, so any time counted while waiting would show as distance once the
    // node enters.
    play(30);
    EXPECT_EQ(node->getPositionX(), 0);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    scene_->addChild(node.get());
    play(15);
    EXPECT_NEAR(node->getPositionX(), 25, 1e-3f);

    // Without cleanup the action is kept along with its progress: the 30 frames outside add
    // nothing, and the 15 after the return cover the second half, 25 to 50.
    node->removeFromParentAndCleanup(false);
    play(30);
    EXPECT_NEAR(node->getPositionX(), 25, 1e-3f);
    scene_->addChild(node.get());
    play(15);
    EXPECT_NEAR(node->getPositionX(), 50, 1e-3f);
}

TEST_F(ActionManagerTest, APushedOverSceneStandsStillUntilItIsOnTopAgain) {
    Node* node = addNode();
    node->runAction(MoveBy::create(1, {60, 0}));
    play(30);
    Director::getInstance()->pushScene(Scene::create());
    play(30);
    EXPECT_NEAR(node->getPositionX(), 30, 1e-3f);
    Director::getInstance()->popScene();
    play(30);
    EXPECT_NEAR(node->getPositionX(), 60, 1e-3f);
}

TEST_F(ActionManagerTest, RemovalWithCleanUpEndsTheActionsOfTheNodeAndItsChildren) {
    // Holding the parent is enough to keep both nodes for the checks after removal, since the
    // parent holds its child.
    RefPtr<Node> parent = addNode();
    Node* child = Node::create();
    parent->addChild(child);
    parent->runAction(MoveBy::create(1, {10, 0}));
    child->runAction(MoveBy::create(1, {10, 0}));
    parent->removeFromParent();
    EXPECT_EQ(parent->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(child->getNumberOfRunningActions(), 0u);
    // Entering the scene again must not revive actions that the cleanup ended.
    scene_->addChild(parent.get());
    play(30);
    EXPECT_EQ(parent->getPositionX(), 0);
    EXPECT_EQ(child->getPositionX(), 0);
}

// --- Callbacks that change what is running ---

TEST_F(ActionManagerTest, ACallbackThatStopsItsOwnActionEndsItThere) {
    Node* node = addNode();
    bool ranOn = false;
    Action* self = node->runAction(after(
        0.1f, [&] { node->stopActionByTag(5); }, [&] { ranOn = true; }));
    // The tag is set after runAction but before the first frame, in time for the callback that
    // looks it up.
    self->setTag(5);
    play(120);
    EXPECT_FALSE(ranOn);
    EXPECT_EQ(node->getPosition(), (Vec2{0, 0}));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);

    // Inside repeats and spawns too, even in a frame long enough for several rounds.
    int rounds = 0;
    Action* repeat = node->runAction(RepeatForever::create(
        Spawn::create(Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] {
                                           ++rounds;
                                           node->stopActionByTag(6);
                                       })),
                      MoveBy::create(0.2f, {1, 0}))));
    repeat->setTag(6);
    // One frame of a whole second, where a round lasts 0.2: five rounds would fit, but the stop in
    // the first must end the repeat and keep the spawn's move from stepping.
    play(1, 1.0f);
    EXPECT_EQ(rounds, 1);
    EXPECT_EQ(node->getPosition(), (Vec2{0, 0}));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionManagerTest, ACallbackThatStopsAllActionsOfItsNodeStopsTheOthersToo) {
    Node* node = addNode();
    node->runAction(MoveBy::create(1, {100, 0}));
    bool ranOn = false;
    node->runAction(after(
        0.5f, [&] { node->stopAllActions(); }, [&] { ranOn = true; }));
    node->runAction(RotateBy::create(1, 90));
    // The callback fires in frame 30. The move, added before it, has made all 30 steps and stands
    // at 50; the rotation, added after it, has made 29, and 29/60 of 90 is 43.5.
    play(30);
    float x = node->getPositionX();
    float rotation = node->getRotation();
    EXPECT_NEAR(x, 50, 1e-3f);
    EXPECT_NEAR(rotation, 43.5f, 1e-2f);  // stopped before its step of this frame
    play(60);
    EXPECT_FALSE(ranOn);
    EXPECT_EQ(node->getPositionX(), x);
    EXPECT_EQ(node->getPositionY(), 0);
    EXPECT_EQ(node->getRotation(), rotation);
}

TEST_F(ActionManagerTest, ACallbackThatRemovesItsNodeWithCleanUp) {
    Node* node = addNode();
    WeakHandle<Node> alive(node);
    Node* other = addNode();
    other->runAction(MoveBy::create(1, {10, 0}));
    bool ranOn = false;
    node->runAction(MoveBy::create(1, {10, 0}));
    // Sits between two moves, so the node is removed while one of its actions has already stepped
    // in the frame and another is still due.
    node->runAction(after(
        0.1f, [&] { node->removeFromParent(); }, [&] { ranOn = true; }));
    node->runAction(MoveBy::create(1, {10, 0}));
    play(6);
    EXPECT_TRUE(alive.expired());
    play(60);
    EXPECT_FALSE(ranOn);
    EXPECT_NEAR(other->getPositionX(), 10, 1e-3f);
    EXPECT_EQ(Ref::liveCount(), baselineRefs() + 2);  // the scene and `other`
}

TEST_F(ActionManagerTest, ACallbackThatRemovesAnotherActingNode) {
    Node* remover = addNode();
    remover->runAction(DelayTime::create(10));  // the remover's actions come first in a frame
    Node* victim = addNode();
    WeakHandle<Node> victimAlive(victim);
    int victimCalls = 0;
    victim->runAction(RepeatForever::create(
        Sequence::create(DelayTime::create(0), CallFunc::create([&] { ++victimCalls; }))));
    play(1);
    remover->runAction(CallFunc::create([&] { victim->removeFromParent(); }));
    play(1);
    EXPECT_TRUE(victimAlive.expired());
    EXPECT_EQ(victimCalls, 1);  // the removal came first in the frame
    play(5);
    EXPECT_EQ(victimCalls, 1);
}

TEST_F(ActionManagerTest, ACallbackThatAddsAnActionToItsNode) {
    Node* node = addNode();
    node->runAction(Sequence::create(MoveBy::create(0.5f, {50, 0}), CallFunc::create([&] {
                                         node->runAction(MoveBy::create(0.5f, {0, 50}));
                                     })));
    // The first move and its callback both end in frame 30, which leaves the added move a full 30
    // frames of its own.
    play(30);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    EXPECT_THAT(node->getPosition(), Vec2Near({50, 0}));  // the new move starts with the next frame
    play(30);
    EXPECT_THAT(node->getPosition(), Vec2Near({50, 50}));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);

    // Stopping everything and starting over from inside, as a unit going home does.
    int homeCalls = 0;
    std::function<void()> goHome = [&] {
        // This also stops the sequence that is making the call, so the count is 0 at the end
        // unless a new one is started below.
        node->stopAllActions();
        ++homeCalls;
        if (homeCalls < 3) {
            node->runAction(
                Sequence::create(MoveBy::create(0.1f, {1, 0}), CallFunc::create(goHome)));
        }
    };
    node->runAction(Sequence::create(MoveBy::create(0.1f, {1, 0}), CallFunc::create(goHome)));
    // Three rounds of 6 frames fit well within 30. Each moves the node by 1, from 50 to 53, and
    // the third call starts nothing more.
    play(30);
    EXPECT_EQ(homeCalls, 3);
    EXPECT_NEAR(node->getPositionX(), 53, 1e-3f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

}  // namespace

}  // namespace nestguard

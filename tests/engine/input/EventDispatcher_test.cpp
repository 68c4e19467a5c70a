/*
 * Checks who hears touches and key releases, in which order, and what happens when handlers change
 * the scene or the listeners during dispatch. Handlers append short texts to a shared log, and a
 * test compares the whole log, so a wrong order, an extra call and a missing call all show up.
 * Input is queued and then delivered when a frame runs. Weak handles, the listener count and the
 * count of live objects show whether removed nodes and listeners are really destroyed.
 */
#include "engine/input/EventDispatcher.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/base/WeakHandle.h"
#include "engine/director/Director.h"
#include "engine/input/Event.h"
#include "engine/input/EventListenerKeyboard.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/input/Touch.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "support/EngineTest.h"

namespace nestguard {

using ng::EventListenerTouchOneByOne;
using ng::KeyCode;
using ng::Node;
using ng::TouchPhase;
using ng::Vec2;
using Strings = std::vector<std::string>;

namespace {

ng::EventDispatcher& dispatcher() {
    return *ng::Director::getInstance()->getEventDispatcher();
}

// Runs an empty scene for each test. The handlers made here capture the fixture and write into
// heard_, so they must not be called once the test is over.
class EventDispatcherTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene_ = ng::Scene::create();
        runScene(scene_);
    }

    // The returned pointer owns nothing: the parent keeps the node alive, and removing the node
    // can destroy it unless the test holds a reference.
    static Node* addNode(Node* parent, int z = 0) {
        Node* node = Node::create();
        parent->addChild(node, z);
        return node;
    }

    // A listener on `node` that writes what it hears into heard_ as "<name> <phase>".
    EventListenerTouchOneByOne* listen(Node* node, const std::string& name, bool claims = true,
                                       bool swallows = false) {
        auto* listener = EventListenerTouchOneByOne::create();
        // Swallowing has an effect only together with a claim; a listener that swallows but
        // answers false in onTouchBegan hides nothing.
        listener->setSwallowTouches(swallows);
        listener->onTouchBegan = [this, name, claims](ng::Touch*, ng::Event*) {
            heard_.push_back(name + " began");
            // The answer decides whether this listener hears the rest of the touch: after false,
            // its moved, ended and cancelled handlers stay quiet.
            return claims;
        };
        listener->onTouchMoved = [this, name](ng::Touch*, ng::Event*) {
            heard_.push_back(name + " moved");
        };
        listener->onTouchEnded = [this, name](ng::Touch*, ng::Event*) {
            heard_.push_back(name + " ended");
        };
        listener->onTouchCancelled = [this, name](ng::Touch*, ng::Event*) {
            heard_.push_back(name + " cancelled");
        };
        dispatcher().addEventListenerWithSceneGraphPriority(listener, node);
        return listener;
    }

    ng::EventListenerKeyboard* listenKeys(Node* node, const std::string& name) {
        auto* listener = ng::EventListenerKeyboard::create();
        // Does not stop the event, so listeners behind this one hear the same key.
        listener->onKeyReleased = [this, name](KeyCode, ng::Event*) {
            heard_.push_back(name + " key");
        };
        dispatcher().addEventListenerWithSceneGraphPriority(listener, node);
        return listener;
    }

    ng::Scene* scene_ = nullptr;
    Strings heard_;
};

TEST_F(EventDispatcherTest, AsksTheFrontMostDrawnNodeFirstThenFixedPriorities) {
    Node* behind = addNode(scene_, -1);
    Node* back = addNode(scene_, 0);
    Node* under = addNode(back, -1);  // drawn before its parent
    Node* backChild = addNode(back, 1);
    Node* twin = addNode(scene_, 0);  // same z as back, added later: drawn over it
    Node* front = addNode(scene_, 5);
    for (auto [node, name] : {std::pair{behind, "behind"},
                              {back, "back"},
                              {under, "under"},
                              {backChild, "backChild"},
                              {twin, "twin"},
                              {front, "front"}}) {
        // Nobody claims the touch, so a single "began" passes through the whole order.
        listen(node, name, false);
    }
    auto fixed = [this](int priority, const std::string& name) {
        auto* listener = EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [this, name](ng::Touch*, ng::Event*) {
            heard_.push_back(name + " began");
            return false;
        };
        dispatcher().addEventListenerWithFixedPriority(listener, priority);
    };
    // Added in the order 5, -3 but asked as -3, 5: the lower number goes first. Even a negative
    // priority comes after the listeners bound to nodes.
    fixed(5, "fixed5");
    fixed(-3, "fixed-3");

    touch(TouchPhase::Began, {1, 1});
    // Drawing goes behind, under, back, backChild, twin, front; the touch asks in exactly the
    // reverse order. A child with negative z is drawn before its parent and is therefore asked
    // after it.
    EXPECT_EQ(heard_, (Strings{"front began", "twin began", "backChild began", "back began",
                               "under began", "behind began", "fixed-3 began", "fixed5 began"}));

    // The order follows the scene as it is at each "began".
    heard_.clear();
    // With z -5 the node moves from the front to below `behind`, which has -1, so it is now the
    // last node asked.
    front->setLocalZOrder(-5);
    back->setVisible(false);  // hides its children too
    // Uses another finger, because the first touch was never ended and a second "began" for it
    // would mean a restart.
    touch(TouchPhase::Began, {1, 1}, 1);
    EXPECT_EQ(heard_, (Strings{"twin began", "behind began", "front began", "fixed-3 began",
                               "fixed5 began"}));
}

struct SwallowCase {
    bool frontClaims;
    bool frontSwallows;
    Strings heard;
};

TEST_F(EventDispatcherTest, ASwallowingClaimHidesTheTouchFromListenersBehind) {
    // The third row is the one to watch: the front listener is set to swallow but does not claim,
    // so the back one still gets the touch, and the front one hears no end.
    const SwallowCase cases[] = {
        {true, true, {"front began", "front ended"}},
        {true, false, {"front began", "back began", "front ended", "back ended"}},
        {false, true, {"front began", "back began", "back ended"}},
        {false, false, {"front began", "back began", "back ended"}},
    };
    for (const SwallowCase& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "claims " << c.frontClaims << ", swallows " << c.frontSwallows);
        Node* back = addNode(scene_, 0);
        Node* front = addNode(scene_, 1);
        listen(back, "back");
        listen(front, "front", c.frontClaims, c.frontSwallows);
        heard_.clear();
        tap({5, 5});
        EXPECT_EQ(heard_, c.heard);
        // Taking the nodes out also drops their listeners; otherwise those of one case would still
        // be heard in the next.
        scene_->removeAllChildren();
    }
}

TEST_F(EventDispatcherTest, AClaimingListenerFollowsItsTouchToTheEnd) {
    Node* node = addNode(scene_);
    listen(addNode(scene_), "bystander", false);  // drawn on top, claims nothing
    auto* listener = listen(node, "owner");
    std::vector<std::pair<Vec2, Vec2>> moves;  // (previous, delta)
    ng::Touch* began = nullptr;
    ng::Touch* ended = nullptr;
    // Keeps the recording handler and wraps it, so "owner began" still reaches the log. The moved
    // and ended handlers below are replaced outright, which is why the log holds only the two
    // "began" entries.
    auto onBegan = listener->onTouchBegan;
    listener->onTouchBegan = [&](ng::Touch* t, ng::Event* e) {
        began = t;
        return onBegan(t, e);
    };
    listener->onTouchMoved = [&](ng::Touch* t, ng::Event*) {
        moves.emplace_back(t->getPreviousLocation(), t->getDelta());
        EXPECT_EQ(t->getStartLocation(), Vec2(10, 10));
    };
    listener->onTouchEnded = [&](ng::Touch* t, ng::Event*) {
        ended = t;
        EXPECT_EQ(t->getLocation(), Vec2(30, 20));
    };

    touch(TouchPhase::Began, {10, 10});
    touch(TouchPhase::Moved, {15, 20});
    touch(TouchPhase::Moved, {30, 20});
    touch(TouchPhase::Ended, {30, 20});

    EXPECT_EQ(heard_, (Strings{"bystander began", "owner began"}));
    ASSERT_EQ(moves.size(), 2u);
    // Each delta is measured from the event before, not from the start: (10,10) to (15,20) gives
    // (5,10), then (15,20) to (30,20) gives (15,0). The start location stays (10,10) throughout.
    EXPECT_EQ(moves[0], (std::pair{Vec2(10, 10), Vec2(5, 10)}));
    EXPECT_EQ(moves[1], (std::pair{Vec2(15, 20), Vec2(15, 0)}));
    EXPECT_EQ(began, ended);  // one Touch for the whole gesture
    EXPECT_EQ(dispatcher().getActiveTouchCount(), 0u);
}

TEST_F(EventDispatcherTest, ACancelledTouchReachesOnlyTheCancelHandler) {
    listen(addNode(scene_), "owner");
    touch(TouchPhase::Began, {1, 1});
    touch(TouchPhase::Cancelled, {1, 1});
    touch(TouchPhase::Ended, {1, 1});  // already over: nobody hears it
    EXPECT_EQ(heard_, (Strings{"owner began", "owner cancelled"}));
}

TEST_F(EventDispatcherTest, EachFingerIsItsOwnTouch) {
    Node* node = addNode(scene_);
    auto* listener = EventListenerTouchOneByOne::create();
    // Claims fingers that start on the left half only.
    listener->onTouchBegan = [this](ng::Touch* t, ng::Event*) {
        heard_.push_back("began " + std::to_string(t->getId()));
        // Finger 3 starts at x = 900 and is refused, so its later move to 950 is heard by nobody.
        return t->getLocation().x < 500;
    };
    listener->onTouchMoved = [this](ng::Touch* t, ng::Event*) {
        heard_.push_back("moved " + std::to_string(t->getId()) + " from " +
                         std::to_string(static_cast<int>(t->getPreviousLocation().x)));
    };
    listener->onTouchEnded = [this](ng::Touch* t, ng::Event*) {
        heard_.push_back("ended " + std::to_string(t->getId()));
    };
    dispatcher().addEventListenerWithSceneGraphPriority(listener, node);

    // Queued directly, so that seven events of three fingers are mixed within one frame and have
    // to keep their order.
    dispatcher().queueTouch(TouchPhase::Began, 1, {100, 0});
    dispatcher().queueTouch(TouchPhase::Began, 2, {200, 0});
    dispatcher().queueTouch(TouchPhase::Began, 3, {900, 0});
    dispatcher().queueTouch(TouchPhase::Moved, 2, {250, 0});
    dispatcher().queueTouch(TouchPhase::Moved, 3, {950, 0});
    dispatcher().queueTouch(TouchPhase::Ended, 1, {100, 0});
    dispatcher().queueTouch(TouchPhase::Moved, 2, {300, 0});
    runFrames(1);

    // The previous location is kept per finger: finger 2 goes 200, 250, 300 and reports 200 and
    // then 250, although events of the other fingers lie between.
    EXPECT_EQ(heard_, (Strings{"began 1", "began 2", "began 3", "moved 2 from 200", "ended 1",
                               "moved 2 from 250"}));
    // Finger 3 has not ended either, but no listener claimed it, so it does not count as active.
    EXPECT_EQ(dispatcher().getActiveTouchCount(), 1u);  // finger 2 is still down
}

TEST_F(EventDispatcherTest, AFingerThatBeginsAgainCancelsItsOldGesture) {
    listen(addNode(scene_), "owner");
    touch(TouchPhase::Began, {1, 1});
    touch(TouchPhase::Began, {2, 2});
    // The owner claimed the first gesture and is owed an end to it, so the cancel comes before the
    // new "began".
    EXPECT_EQ(heard_, (Strings{"owner began", "owner cancelled", "owner began"}));
}

// Each case binds a listener somewhere it must not hear anything; `undo` puts things back.
struct DeafCase {
    const char* name;
    std::function<Node*(ng::Scene* scene)> place;
    // Runs after both listeners are bound, once for each of them, so a step that acts on the node
    // is done twice and must bear that. Empty where the place alone is enough to silence them.
    std::function<void(ng::EventListener* listener, Node* node)> silence;
};

TEST_F(EventDispatcherTest, ListenersOutsideTheRunningSceneHearNothing) {
    // Holds the node that the last case takes out of the scene. Without this reference it would be
    // destroyed, and the case would no longer be about a living node with listeners.
    ng::RefPtr<Node> kept;
    const DeafCase cases[] = {
        {"node in no scene", [](ng::Scene*) { return Node::create(); }, {}},
        {"paused node", [](ng::Scene* scene) { return addNode(scene); },
         [](ng::EventListener*, Node* node) { dispatcher().pauseEventListenersForTarget(node); }},
        {"disabled listener", [](ng::Scene* scene) { return addNode(scene); },
         [](ng::EventListener* listener, Node*) { listener->setEnabled(false); }},
        {"child of an invisible node",
         [](ng::Scene* scene) {
             Node* parent = addNode(scene);
             parent->setVisible(false);
             return addNode(parent);
         },
         {}},
        {"taken out of the scene without clean-up",
         [&kept](ng::Scene* scene) {
             kept = addNode(scene);
             return kept.get();
         },
         [](ng::EventListener*, Node* node) { node->removeFromParentAndCleanup(false); }},
    };
    for (const DeafCase& c : cases) {
        SCOPED_TRACE(c.name);
        heard_.clear();
        Node* node = c.place(scene_);
        auto* touchListener = listen(node, "touch");
        auto* keyListener = listenKeys(node, "keys");
        // An empty std::function throws when called, so the cases without this step have to be
        // skipped.
        if (c.silence) {
            c.silence(touchListener, node);
            c.silence(keyListener, node);
        }
        tap({1, 1});
        releaseKey();
        EXPECT_EQ(heard_, Strings{});
        scene_->removeAllChildren();
        // removeAllChildren does not reach the nodes that are outside the scene; their listeners
        // would stay registered for the following cases.
        dispatcher().removeAllEventListeners();
    }
}

TEST_F(EventDispatcherTest, TellsWhetherANodeHasATouchListenerThatWouldHear) {
    Node* touched = addNode(scene_);
    Node* keysOnly = addNode(scene_);
    auto* listener = listen(touched, "touch");
    listenKeys(keysOnly, "keys");
    EXPECT_TRUE(dispatcher().hasTouchListener(touched));
    EXPECT_FALSE(dispatcher().hasTouchListener(keysOnly));
    // The listener sits on a child of the scene; a child's listener does not count for its parent.
    EXPECT_FALSE(dispatcher().hasTouchListener(scene_));

    dispatcher().pauseEventListenersForTarget(touched);
    EXPECT_FALSE(dispatcher().hasTouchListener(touched));
    dispatcher().resumeEventListenersForTarget(touched);
    // The node was resumed just before, so the next false can only come from the disabled
    // listener.
    listener->setEnabled(false);
    EXPECT_FALSE(dispatcher().hasTouchListener(touched));
    listener->setEnabled(true);
    EXPECT_TRUE(dispatcher().hasTouchListener(touched));
    dispatcher().removeEventListener(listener);
    EXPECT_FALSE(dispatcher().hasTouchListener(touched));
}

TEST_F(EventDispatcherTest, APushedOverSceneHearsAgainOnceOnTop) {
    listen(addNode(scene_), "below");
    // Bound to the scene itself, so both a child's listener and the scene's own one have to go
    // quiet.
    listenKeys(scene_, "below");
    ng::Scene* over = ng::Scene::create();
    listen(addNode(over), "over", true, true);
    ng::Director::getInstance()->pushScene(over);
    // The scene change gets a frame to take place before input arrives; the pop below does the
    // same.
    runFrames(1);
    tap({1, 1});
    releaseKey();
    // The upper scene swallows touches but has no key listener. That "below key" is missing shows
    // that the lower scene is silenced as a whole, not merely covered.
    EXPECT_EQ(heard_, (Strings{"over began", "over ended"}));

    heard_.clear();
    ng::Director::getInstance()->popScene();
    runFrames(1);
    tap({1, 1});
    releaseKey();
    EXPECT_EQ(heard_, (Strings{"below began", "below ended", "below key"}));
}

TEST_F(EventDispatcherTest, ANodeRemovingItselfWhileItsTouchBeginsHearsNoMore) {
    Node* front = addNode(scene_, 1);
    listen(addNode(scene_, 0), "back");
    auto* listener = listen(front, "front");
    // Weak handles do not keep their objects alive, so a null result at the end proves that node
    // and listener were destroyed.
    ng::WeakHandle<Node> gone(front);
    ng::WeakHandle<EventListenerTouchOneByOne> goneListener(listener);
    listener->onTouchBegan = [&](ng::Touch*, ng::Event*) {
        heard_.push_back("front began");
        // This drops the listener while its own handler is running. The dispatcher has to hold on
        // to it until the handler returns, or the captures used here would be destroyed during the
        // call.
        front->removeFromParent();  // the scene held the only reference
        // Claims the touch although the node is already gone: the claim must not bring any "moved"
        // or "ended" to it.
        return true;
    };
    touch(TouchPhase::Began, {1, 1});
    touch(TouchPhase::Moved, {2, 2});
    touch(TouchPhase::Ended, {2, 2});
    // Not swallowing: the back node still hears the touch.
    EXPECT_EQ(heard_, (Strings{"front began", "back began", "back moved", "back ended"}));
    EXPECT_EQ(gone.get(), nullptr);
    EXPECT_EQ(goneListener.get(), nullptr);
    // What remains is the listener of the back node.
    EXPECT_EQ(dispatcher().getListenerCount(), 1u);
}

TEST_F(EventDispatcherTest, RemovingNodesMidDispatchSilencesTheirListeners) {
    Node* back = addNode(scene_, 0);
    Node* middle = addNode(scene_, 1);
    Node* front = addNode(scene_, 2);
    listen(back, "back");
    listen(middle, "middle");
    auto* frontListener = listen(front, "front");
    ng::WeakHandle<Node> backGone(back);
    // "began" takes the back node away; "ended" clears the whole scene.
    frontListener->onTouchBegan = [&](ng::Touch*, ng::Event*) {
        heard_.push_back("front began");
        back->removeFromParent();
        return true;
    };
    frontListener->onTouchEnded = [&](ng::Touch*, ng::Event*) {
        heard_.push_back("front ended");
        scene_->removeAllChildren();
    };
    tap({1, 1});
    // At "began" the front node removes the back one before its turn, so only front and middle
    // claim. At "ended" the front node is told first and empties the scene, so middle never hears
    // the end of a touch it had claimed.
    EXPECT_EQ(heard_, (Strings{"front began", "middle began", "front ended"}));
    EXPECT_EQ(backGone.get(), nullptr);
    EXPECT_EQ(dispatcher().getListenerCount(), 0u);
    EXPECT_EQ(ng::Ref::liveCount(), baselineRefs() + 1);  // the scene alone
}

TEST_F(EventDispatcherTest, AListenerRemovingAnotherMidDispatchSilencesIt) {
    auto* back = listen(addNode(scene_, 0), "back");
    auto* front = listen(addNode(scene_, 1), "front");
    ng::WeakHandle<EventListenerTouchOneByOne> backGone(back);
    front->onTouchBegan = [&](ng::Touch*, ng::Event*) {
        heard_.push_back("front began");
        // The back node stays in the scene, so its silence is due to the removal of the listener
        // alone.
        dispatcher().removeEventListener(back);
        return true;
    };
    front->onTouchEnded = [&](ng::Touch*, ng::Event*) {
        heard_.push_back("front ended");
        dispatcher().removeEventListener(front);  // itself, while it runs
    };
    tap({1, 1});
    // The front listener removed itself at the end of the first tap, so the second one finds
    // nobody and adds nothing to the log.
    tap({1, 1});
    EXPECT_EQ(heard_, (Strings{"front began", "front ended"}));
    EXPECT_EQ(backGone.get(), nullptr);
    EXPECT_EQ(dispatcher().getListenerCount(), 0u);
}

TEST_F(EventDispatcherTest, AListenerAddedMidDispatchHearsFromTheNextEvent) {
    auto* first = listen(addNode(scene_, 1), "first", false);
    Node* later = addNode(scene_, 0);
    first->onTouchBegan = [&](ng::Touch*, ng::Event*) {
        heard_.push_back("first began");
        // Only the first "began" finds a single listener; at the second there are two, so `later`
        // is not bound again.
        if (dispatcher().getListenerCount() == 1) {
            listen(later, "later");
        }
        return false;
    };
    // The new listener's node lies behind the first, so its turn would still be to come in this
    // pass. It must be left out even so, and joins in with the second finger.
    touch(TouchPhase::Began, {1, 1}, 1);
    touch(TouchPhase::Began, {1, 1}, 2);
    EXPECT_EQ(heard_, (Strings{"first began", "first began", "later began"}));
}

TEST_F(EventDispatcherTest, InputQueuedDuringDispatchWaitsForTheNextFrame) {
    auto* listener = listen(addNode(scene_), "owner");
    listener->onTouchBegan = [this](ng::Touch*, ng::Event*) {
        heard_.push_back("owner began");
        // Goes to the end of the input while a frame's events are being delivered. If it were
        // handled in that same frame, "owner ended" would already be in the log at the first
        // check.
        dispatcher().queueTouch(TouchPhase::Ended, 0, {1, 1});
        return true;
    };
    touch(TouchPhase::Began, {1, 1});
    EXPECT_EQ(heard_, Strings{"owner began"});
    runFrames(1);
    EXPECT_EQ(heard_, (Strings{"owner began", "owner ended"}));
}

TEST_F(EventDispatcherTest, KeyReleasesGoFrontMostFirstUntilOneStopsThem) {
    listenKeys(addNode(scene_, 0), "back");
    auto* front = ng::EventListenerKeyboard::create();
    std::vector<KeyCode> keys;
    front->onKeyReleased = [&](KeyCode key, ng::Event* event) {
        keys.push_back(key);
        heard_.push_back("front key");
        // Menu passes through front, back and the fixed listener, giving three entries; Back is
        // stopped at the front and gives one. Stopping also holds off the fixed priorities.
        if (key == KeyCode::Back) {
            event->stopPropagation();
        }
    };
    dispatcher().addEventListenerWithSceneGraphPriority(front, addNode(scene_, 1));
    auto* fixed = ng::EventListenerKeyboard::create();
    fixed->onKeyReleased = [this](KeyCode, ng::Event*) { heard_.push_back("fixed key"); };
    dispatcher().addEventListenerWithFixedPriority(fixed, 1);

    releaseKey(KeyCode::Menu);
    releaseKey(KeyCode::Back);
    EXPECT_EQ(heard_, (Strings{"front key", "back key", "fixed key", "front key"}));
    EXPECT_EQ(keys, (std::vector{KeyCode::Menu, KeyCode::Back}));
}

TEST_F(EventDispatcherTest, ANodeThatDiesWithoutCleanUpDropsItsListener) {
    Node* node = Node::create();
    // The test's own reference keeps the node alive after it leaves the scene, so the release
    // below is what destroys it.
    node->retain();
    scene_->addChild(node);
    auto* listener = listen(node, "dead");
    ng::WeakHandle<EventListenerTouchOneByOne> listenerGone(listener);
    // Leaving without clean-up keeps the listener registered, so the node's death is what has to
    // get rid of it; a listener left behind would point at a destroyed node.
    node->removeFromParentAndCleanup(false);
    node->release();  // gone, its listener still registered
    tap({1, 1});
    EXPECT_EQ(heard_, Strings{});
    EXPECT_EQ(dispatcher().getListenerCount(), 0u);
    EXPECT_EQ(listenerGone.get(), nullptr);
}

}  // namespace

}  // namespace nestguard

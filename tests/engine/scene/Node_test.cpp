/*
 * Checks the scene-graph node: draw order, cascading of opacity and colour, transforms, lookup of
 * children, and what happens to actions, timers and references when a node enters or leaves the
 * scene. Two helper nodes make this observable: one appends what it was drawn with to a list owned
 * by the fixture, the other counts its updates and timer calls while it moves. The fixture starts
 * an empty scene before each test, and tests that depend on time attach nodes to it and step
 * frames by hand.
 */
#include "engine/scene/Node.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/action/MoveBy.h"
#include "engine/base/Create.h"
#include "engine/base/RefPtr.h"
#include "engine/base/WeakHandle.h"
#include "engine/director/Director.h"
#include "engine/render/NullRenderer.h"
#include "engine/scene/Scene.h"
#include "support/EngineTest.h"
#include "support/Vec2Near.h"

namespace nestguard {

using ng::Node;
using ng::Rect;
using ng::Vec2;
using Strings = std::vector<std::string>;

namespace {

// What a node was asked to draw with.
struct Drawn {
    std::string name;
    int opacity;
    ng::Color3B color;
};

// Writes its own drawing (name, opacity, colour) into a shared list.
class RecordingNode : public Node {
public:
    // The list is handed over after initialisation and stored as a bare pointer, so it must
    // outlive every visit of the node.
    static RecordingNode* create(std::vector<Drawn>* out, std::string name) {
        RecordingNode* node = ng::createInitialized<RecordingNode>();
        node->out_ = out;
        node->setName(std::move(name));
        return node;
    }

protected:
    void draw(ng::Renderer&, const ng::AffineTransform&, std::uint8_t opacity,
              ng::Color3B color) override {
        out_->push_back({getName(), opacity, color});
    }

private:
    std::vector<Drawn>* out_ = nullptr;
};

// Counts its per-frame updates and the calls of one timer (every 0.1 s).
class Ticker : public Node {
public:
    static Ticker* create() { return ng::createInitialized<Ticker>(); }
    // Everything is scheduled before the node has a parent; it starts to run once the node joins
    // the running scene. The move covers 100 points in 10 seconds, long enough to be still under
    // way whenever a test looks at it.
    bool init() override {
        scheduleUpdate();
        schedule([this](float) { ++timerCalls; }, 0.1f, "tick");
        runAction(ng::MoveBy::create(10, {100, 0}));
        return true;
    }
    void update(float) override { ++updates; }

    int updates = 0;
    int timerCalls = 0;
};

void expectRectNear(const Rect& actual, const Rect& expected) {
    EXPECT_THAT(actual.origin, Vec2Near(expected.origin));
    EXPECT_NEAR(actual.size.width, expected.size.width, 1e-3);
    EXPECT_NEAR(actual.size.height, expected.size.height, 1e-3);
}

class NodeTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene_ = ng::Scene::create();
        // The scene runs before the test body starts, so a child added to scene_ enters, and
        // begins to update, at once.
        runScene(scene_);
    }

    // Asks for the order without drawing, so that it can be compared with the order in which visit
    // really draws.
    Strings drawOrder(Node* root) {
        std::vector<const Node*> order;
        root->collectDrawOrder(order);
        Strings names;
        for (const Node* node : order) {
            names.push_back(node->getName());
        }
        return names;
    }

    // Starts from an empty list, full opacity and white, so the records hold just what the visited
    // nodes contribute. They stay in drawn_ afterwards, where a test can read opacity and colour
    // as well as names.
    Strings visitOrder(Node* root) {
        drawn_.clear();
        ng::NullRenderer renderer;
        root->visit(renderer, ng::AffineTransform::identity(), 255, ng::Color3B::kWhite);
        Strings names;
        for (const Drawn& d : drawn_) {
            names.push_back(d.name);
        }
        return names;
    }

    RecordingNode* child(Node* parent, const std::string& name, int z) {
        RecordingNode* node = RecordingNode::create(&drawn_, name);
        parent->addChild(node, z);
        return node;
    }

    ng::Scene* scene_ = nullptr;
    std::vector<Drawn> drawn_;
};

TEST_F(NodeTest, ChildrenDrawInZOrderThenInsertionOrder) {
    RecordingNode* parent = RecordingNode::create(&drawn_, "parent");
    child(parent, "a", 2);
    child(parent, "b", -1);
    RecordingNode* c = child(parent, "c", 0);
    child(parent, "d", 0);
    child(parent, "e", -1);
    // Children below zero come before their parent, the others after it. "b" and "e" share -1 and
    // "c" and "d" share 0, so each pair keeps the order in which it was added.
    Strings expected{"b", "e", "parent", "c", "d", "a"};
    EXPECT_EQ(drawOrder(parent), expected);
    EXPECT_EQ(visitOrder(parent), expected);

    // Re-setting a z-order counts as arriving last among equals.
    c->setLocalZOrder(0);
    expected = {"b", "e", "parent", "d", "c", "a"};
    EXPECT_EQ(drawOrder(parent), expected);
    EXPECT_EQ(visitOrder(parent), expected);

    // Hiding affects the visit, which must leave "a" out while the rest keep their places.
    parent->getChildByName("a")->setVisible(false);
    EXPECT_EQ(visitOrder(parent), (Strings{"b", "e", "parent", "d", "c"}));
}

TEST_F(NodeTest, OpacityAndColourCascadeToChildren) {
    RecordingNode* parent = RecordingNode::create(&drawn_, "parent");
    parent->setOpacity(128);
    parent->setColor({255, 128, 0});
    RecordingNode* half = child(parent, "half", 0);
    half->setOpacity(128);
    half->setColor({128, 255, 255});
    child(half, "grandchild", 0);
    visitOrder(parent);
    ASSERT_EQ(drawn_.size(), 3u);
    // Opacities multiply as fractions of 255: 128 * 128 / 255 is 64.25, kept as 64. The grandchild
    // sets nothing and inherits 64. Colours multiply per channel in the same way: red 255 * 128 /
    // 255 = 128, green 128 * 255 / 255 = 128, blue 0.
    EXPECT_EQ(drawn_[0].opacity, 128);
    EXPECT_EQ(drawn_[1].opacity, 64);
    EXPECT_EQ(drawn_[2].opacity, 64);
    EXPECT_EQ(drawn_[1].color, (ng::Color3B{128, 128, 0}));
    EXPECT_EQ(drawn_[2].color, (ng::Color3B{128, 128, 0}));
}

TEST_F(NodeTest, BoundingBoxIsTheContentThroughTheNodesOwnTransform) {
    struct Case {
        const char* name;
        Vec2 anchor;
        Vec2 position;
        float scaleX, scaleY;
        float rotation;
        Rect expected;
    };
    // The square of the last case is 200 x 100 after scaling. Turned by 45 degrees it spans (200 +
    // 100) / sqrt(2), about 212.1 each way, which is 1.5 of these diagonals; being centred, it
    // starts at minus half of that.
    const float diagonal = 100 * std::sqrt(2.0f);
    // Content 100 x 50 unless said otherwise.
    const Case cases[] = {
        {"plain", {0, 0}, {10, 20}, 1, 1, 0, {10, 20, 100, 50}},
        {"centred anchor", {0.5f, 0.5f}, {0, 0}, 1, 1, 0, {-50, -25, 100, 50}},
        {"scaled about the anchor", {0.5f, 0.5f}, {0, 0}, 2, 3, 0, {-100, -75, 200, 150}},
        {"flipped", {0, 0}, {0, 0}, -1, 1, 0, {-100, 0, 100, 50}},
        // Positive rotation turns clockwise: the right edge ends up pointing down.
        {"quarter turn", {0, 0}, {0, 0}, 1, 1, 90, {0, -100, 50, 100}},
        {"half turn past a full one", {0, 0}, {0, 0}, 1, 1, 540, {-100, -50, 100, 50}},
        {"eighth turn of a square",
         {0.5f, 0.5f},
         {0, 0},
         2,
         1,
         45,
         {-diagonal * 0.75f, -diagonal * 0.75f, diagonal * 1.5f, diagonal * 1.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* node = Node::create();
        // The rotation doubles as the mark of the one case that uses a square.
        node->setContentSize(c.rotation == 45 ? ng::Size{100, 100} : ng::Size{100, 50});
        node->setAnchorPoint(c.anchor);
        node->setPosition(c.position);
        node->setScale(c.scaleX, c.scaleY);
        node->setRotation(c.rotation);
        expectRectNear(node->getBoundingBox(), c.expected);
    }
}

TEST_F(NodeTest, SpaceConversionsRoundTripThroughAChainOfTransforms) {
    Node* outer = Node::create();
    outer->setPosition(100, 100);
    outer->setScale(2);
    Node* middle = Node::create();
    middle->setContentSize({40, 20});
    middle->setAnchorPoint({0.5f, 0.5f});
    middle->setPosition(10, 0);
    middle->setRotation(90);
    outer->addChild(middle);
    Node* inner = Node::create();
    inner->setPosition(5, 5);
    inner->setScale(0.5f, 4);
    middle->addChild(inner);

    // outer's point (10, 0) is the world point (120, 100): middle's anchor sits there.
    EXPECT_THAT(middle->convertToWorldSpace({20, 10}), Vec2Near({120, 100}));
    // A step along middle's x axis goes clockwise: down on screen, twice as far.
    EXPECT_THAT(middle->convertToWorldSpace({21, 10}), Vec2Near({120, 98}));
    // The inner node adds an uneven scale to the rotated and scaled ancestors, so the inverse has
    // to undo the steps in exactly the reverse order. Both directions are tried, with points
    // inside and far outside the content.
    for (Vec2 p : {Vec2{0, 0}, Vec2{3, -7}, Vec2{250, 80}}) {
        SCOPED_TRACE(testing::Message() << p.x << "," << p.y);
        EXPECT_THAT(inner->convertToNodeSpace(inner->convertToWorldSpace(p)), Vec2Near(p));
        EXPECT_THAT(inner->convertToWorldSpace(inner->convertToNodeSpace(p)), Vec2Near(p));
    }
}

TEST_F(NodeTest, RemovalWithCleanUpCancelsWhileRemovalWithoutOnlyPauses) {
    for (bool cleanup : {true, false}) {
        SCOPED_TRACE(cleanup ? "with clean-up" : "without clean-up");
        // This reference keeps the ticker alive between its removal and its return; without it the
        // scene could hold the last one and the checks after the removal would read a destroyed
        // node.
        ng::RefPtr<Ticker> ticker = Ticker::create();
        scene_->addChild(ticker.get());
        runFrames(12);
        Vec2 at = ticker->getPosition();
        int updates = ticker->updates;
        int timerCalls = ticker->timerCalls;
        EXPECT_GT(at.x, 0);
        EXPECT_EQ(updates, 12);
        EXPECT_GE(timerCalls, 1);

        ticker->removeFromParentAndCleanup(cleanup);
        // Without clean-up the action and the timer remain registered and are merely paused. With
        // clean-up both are gone.
        EXPECT_EQ(ticker->getNumberOfRunningActions(), cleanup ? 0u : 1u);
        EXPECT_EQ(ticker->isScheduled("tick"), !cleanup);
        runFrames(30);
        // While the node is out of the scene nothing may advance, whichever way it was removed.
        // The difference shows only after it returns.
        EXPECT_EQ(ticker->getPosition(), at);
        EXPECT_EQ(ticker->updates, updates);
        EXPECT_EQ(ticker->timerCalls, timerCalls);

        // Back in the scene: a paused node carries on where it stopped, a cleaned one
        // stays still (its update is unscheduled too).
        scene_->addChild(ticker.get());
        runFrames(12);
        EXPECT_EQ(ticker->getPosition().x > at.x, !cleanup);
        EXPECT_EQ(ticker->updates > updates, !cleanup);
        EXPECT_EQ(ticker->timerCalls > timerCalls, !cleanup);
        ticker->removeFromParent();
    }
}

TEST_F(NodeTest, ATimerThatRemovesItsOwnNodeStopsCleanly) {
    Ticker* ticker = Ticker::create();
    ng::WeakHandle<Node> handle(ticker);
    int calls = 0;
    // No interval is given, so the timer is due every frame. The lambda holds a bare pointer and
    // thus adds no reference that would keep the node alive. The count goes up before the removal
    // and must stay at 1 through the remaining frames.
    ticker->schedule(
        [&calls, ticker](float) {
            ++calls;
            ticker->removeFromParent();  // the scene held the last reference
        },
        "vanish");
    scene_->addChild(ticker);
    runFrames(5);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(handle.get(), nullptr);
    EXPECT_EQ(scene_->getChildrenCount(), 0u);
}

TEST_F(NodeTest, ChildrenAreFoundByTagAndNameAmongDirectChildrenOnly) {
    Node* parent = Node::create();
    Node* first = Node::create();
    Node* second = Node::create();
    Node* grandchild = Node::create();
    parent->addChild(first, 0, 7);
    parent->addChild(second, 0, 7);
    first->addChild(grandchild, 0, "deep");
    second->setName("second");

    EXPECT_EQ(parent->getChildByTag(7), first);  // the first of two
    EXPECT_EQ(parent->getChildByTag(8), nullptr);
    EXPECT_EQ(parent->getChildByName("second"), second);
    EXPECT_EQ(parent->getChildByName("deep"), nullptr);
    EXPECT_EQ(first->getChildByName("deep"), grandchild);

    // Removing by tag takes only the first match, so the same lookup now finds the second child.
    parent->removeChildByTag(7);
    EXPECT_EQ(parent->getChildByTag(7), second);
    parent->removeChildByName("second");
    EXPECT_EQ(parent->getChildrenCount(), 0u);
}

TEST_F(NodeTest, AWeakHandleReadsNullOnceItsNodeIsGone) {
    Node* node = Node::create();
    scene_->addChild(node);
    runFrames(1);  // the pool lets go: the scene holds the only reference
    ng::WeakHandle<Node> handle(node);
    ng::WeakHandle<Node> copy = handle;
    EXPECT_EQ(handle.get(), node);

    // A handle follows the lifetime of the object and not its place in the tree: it still answers
    // after the removal and turns null at the last release, together with its copy.
    node->retain();  // someone else still holds it
    node->removeFromParent();
    EXPECT_EQ(handle.get(), node);
    node->release();
    EXPECT_EQ(handle.get(), nullptr);
    EXPECT_TRUE(copy.expired());
}

TEST_F(NodeTest, EnteringAndLeavingTheSceneMarksTheWholeSubtree) {
    Node* parent = Node::create();
    Node* kid = Node::create();
    parent->addChild(kid);
    EXPECT_FALSE(kid->isRunning());
    scene_->addChild(parent);
    EXPECT_TRUE(parent->isRunning());
    EXPECT_TRUE(kid->isRunning());
    EXPECT_EQ(kid->getScene(), scene_);

    Node* late = Node::create();
    kid->addChild(late);  // joins a running subtree
    EXPECT_TRUE(late->isRunning());

    // The extra reference keeps the parent, and through it both descendants, alive after the scene
    // lets go. It is given back only after the last check, because that may destroy the whole
    // subtree.
    parent->retain();
    parent->removeFromParentAndCleanup(false);
    EXPECT_FALSE(kid->isRunning());
    EXPECT_FALSE(late->isRunning());
    EXPECT_EQ(late->getScene(), nullptr);
    parent->release();
}

}  // namespace

}  // namespace nestguard

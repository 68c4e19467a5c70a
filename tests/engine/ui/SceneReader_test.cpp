/*
 * Exercises the building of node trees from JSON scene files. The fixture writes a skeleton, a
 * button layout and a main scene that refers to both, and the tests load that scene through the
 * shared reader and look up nodes by tag and components by name. Further tests cover components
 * that cannot be built, repeated loads, unusable files, touches that reach a button inside a
 * loaded layout, and nesting far beyond the reader's limit.
 */
#include "engine/ui/SceneReader.h"

#include <gtest/gtest.h>

#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Helper.h"
#include "engine/ui/SceneNode.h"
#include "support/UiTest.h"

namespace nestguard {

using ng::SceneNode;
using ng::SceneReader;

namespace {

const char* const kCrowSkeleton = R"({"armatures": [{"name": "crow",
  "bones": [{"name": "body", "displays": [{"image": "box.png"}]}],
  "movements": [{"name": "flyin", "frames": 10}]}]})";

const char* const kButtons = R"({"root": {"type": "Layout", "size": [300, 100], "children": [
  {"type": "Button", "tag": 5, "normal": "button.png", "position": [60, 50]},
  {"type": "Button", "tag": 6, "normal": "button.png", "position": [200, 50]}]}})";

// Nodes 10003, 10017 and 10019 carry one working component each: a layout, an armature and a
// sprite. Node 10022 sits inside 10019 and gives its sprite a name of its own. The five components
// of 10027 each fail in a different way: a missing picture, a missing skeleton file, an armature
// name absent from a file that does exist, a missing layout and the type "sound".
const char* const kMainScene = R"({"version": 1, "root": {
  "name": "main", "size": [1136, 640],
  "children": [
    {"tag": 10003, "position": [400, 100], "components": [{"type": "ui", "file": "buttons.json"}]},
    {"tag": 10017, "position": [900, 500],
     "components": [{"type": "armature", "file": "crow.ExportJson", "armature": "crow"}]},
    {"tag": 10019, "position": [700, 400], "z": 2, "opacity": 0,
     "components": [{"type": "sprite", "image": "tick.png"}],
     "children": [{"tag": 10022, "position": [30, 10],
                   "components": [{"type": "sprite", "image": "box.png", "name": "mark"}]}]},
    {"tag": 10027, "components": [
       {"type": "sprite", "image": "no-such.png"},
       {"type": "armature", "file": "no-such.ExportJson", "armature": "x"},
       {"type": "armature", "file": "crow.ExportJson", "armature": "no-such"},
       {"type": "ui", "file": "no-such.json"},
       {"type": "sound", "file": "x.ogg"}]}
  ]}})";

class SceneReaderTest : public UiTest {
protected:
    // The armature manager is a singleton that outlives a single test, so it is emptied here and
    // again in TearDown; otherwise a skeleton registered by one test could still be there in the
    // next.
    void SetUp() override {
        UiTest::SetUp();
        ng::ArmatureDataManager::getInstance()->removeAll();
        write("crow.ExportJson", kCrowSkeleton);
        write("buttons.json", kButtons);
        write("mainscene.json", kMainScene);
    }
    void TearDown() override {
        ng::ArmatureDataManager::getInstance()->removeAll();
        UiTest::TearDown();
    }

    static SceneNode* load(const std::string& name = "mainscene.json") {
        return SceneReader::getInstance()->createNodeWithSceneFile(name);
    }
};

TEST_F(SceneReaderTest, BuildsTaggedNodesWithTheirComponents) {
    SceneNode* root = load();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getName(), "main");
    EXPECT_EQ(root->getContentSize(), ng::Size(1136, 640));

    ng::Node* uiNode = root->getChildByTag(10003);
    ASSERT_NE(uiNode, nullptr);
    EXPECT_EQ(uiNode->getPosition(), Vec2(400, 100));
    // The layout's root widget is itself the component, attached directly to the scene node, so a
    // search by tag can start from it.
    auto* widget = dynamic_cast<ng::Widget*>(SceneNode::getComponent(uiNode, "ui"));
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(widget->getParent(), uiNode);
    EXPECT_NE(dynamic_cast<ng::Button*>(ng::Helper::seekWidgetByTag(widget, 6)), nullptr);

    auto* crow = dynamic_cast<ng::Armature*>(
        SceneNode::getComponent(root->getChildByTag(10017), "armature"));
    ASSERT_NE(crow, nullptr);
    // The position (900, 500) belongs to the scene node; the armature below it stays at that
    // node's origin.
    EXPECT_EQ(crow->getPosition(), Vec2(0, 0));
    EXPECT_NE(crow->getBone("body"), nullptr);

    ng::Node* markNode = root->getChildByTag(10019);
    ASSERT_NE(markNode, nullptr);
    EXPECT_EQ(markNode->getLocalZOrder(), 2);
    EXPECT_EQ(markNode->getOpacity(), 0);
    auto* markA = dynamic_cast<ng::Sprite*>(SceneNode::getComponent(markNode, "sprite"));
    ASSERT_NE(markA, nullptr);
    EXPECT_EQ(markA->getContentSize(), ng::Size(20, 20));
    // A component is also a child named after it.
    EXPECT_EQ(markNode->getChildByName("sprite"), markA);
    // The "name" in the file replaces the type as the lookup key, so this sprite is found as
    // "mark" and not as "sprite".
    ng::Node* markB = SceneNode::getComponent(markNode->getChildByTag(10022), "mark");
    ASSERT_NE(markB, nullptr);
    EXPECT_EQ(markB->getContentSize(), ng::Size(30, 30));
}

TEST_F(SceneReaderTest, ComponentsThatCannotBeBuiltAreLeftOut) {
    SceneNode* root = load();
    ASSERT_NE(root, nullptr);
    auto* cloud = dynamic_cast<SceneNode*>(root->getChildByTag(10027));
    ASSERT_NE(cloud, nullptr);
    // A failed component must leave no empty child behind, and the node itself must survive the
    // failures.
    EXPECT_EQ(cloud->getChildrenCount(), 0u);
    for (const char* name : {"sprite", "armature", "ui", "sound"}) {
        EXPECT_EQ(cloud->getComponent(name), nullptr) << name;
    }
    // Lookups on what is not a scene node, or on nothing, answer null.
    EXPECT_EQ(SceneNode::getComponent(nullptr, "sprite"), nullptr);
    EXPECT_EQ(SceneNode::getComponent(ng::Node::create(), "sprite"), nullptr);
    EXPECT_EQ(SceneNode::getComponent(root->getChildByTag(424242), "ui"), nullptr);
}

TEST_F(SceneReaderTest, EachLoadIsAFreshTreeFromOneParse) {
    SceneNode* first = load();
    ASSERT_NE(first, nullptr);
    // The first tree is altered in two ways, an opacity and a removed child, so that a second load
    // sharing nodes with it would show the changes.
    first->getChildByTag(10019)->setOpacity(255);
    first->removeChildByTag(10017);
    // The file on disk now holds another root name. The second load still has to answer "main",
    // which shows that it is built from the earlier parse and not from a new read.
    write("mainscene.json", R"({"root": {"name": "changed"}})");

    SceneNode* second = load();

    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(second->getName(), "main");
    EXPECT_EQ(second->getChildByTag(10019)->getOpacity(), 0);
    EXPECT_NE(second->getChildByTag(10017), nullptr);
}

TEST_F(SceneReaderTest, AMissingOrBrokenFileGivesNull) {
    // The first text stops in the middle of an object and does not parse; the second is valid JSON
    // but has no "root".
    write("broken.json", R"({"root": )");
    write("noroot.json", R"({"nodes": []})");
    for (const char* name : {"no-such-scene.json", "broken.json", "noroot.json"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(load(name), nullptr);
    }
}

TEST_F(SceneReaderTest, ButtonsOfALayoutComponentAnswerTouches) {
    SceneNode* root = load();
    ASSERT_NE(root, nullptr);
    layer_->addChild(root);
    auto* widget =
        static_cast<ng::Widget*>(SceneNode::getComponent(root->getChildByTag(10003), "ui"));
    TouchEvents heard;
    record(ng::Helper::seekWidgetByTag(widget, 5), heard);

    // Node 10003 at (400, 100), the layout at its origin, button 5 at (60, 50) in it.
    tap({460, 150});

    EXPECT_EQ(heard, (TouchEvents{TouchEventType::Began, TouchEventType::Ended}));
}

}  // namespace

// Scene nodes are built by recursion: a file nested a hundred thousand levels deep is cut,
// with a log line naming the node where the cut fell, and the rest of the scene loads.
TEST_F(SceneReaderTest, DeepNestingIsCutAtTheLimitAndTheRestKept) {
    // The text is put together with loops, so only the reader under test has to cope with the
    // depth. Each node's tag equals its depth below the root, which lets the walk further down ask
    // for the next tag in turn.
    constexpr int kLevels = 100000;
    std::string chain;
    for (int level = 1; level <= kLevels; ++level) {
        chain += R"({"tag": )" + std::to_string(level) + R"(, "children": [)";
    }
    for (int level = 1; level <= kLevels; ++level) {
        chain += "]}";
    }
    // The root's tag of 1e20 does not fit an int and is expected to come out as the largest int.
    // The node with the sprite stands beside the chain, to show that the cut does not cost the
    // chain's siblings.
    write("deep.json", R"({"root": {"name": "main", "tag": 1e20, "children": [
        {"tag": 7, "components": [{"type": "sprite", "image": "box.png"}]}, )" +
                           chain + "]}}");
    testing::internal::CaptureStderr();
    SceneNode* root = load("deep.json");
    std::string log = testing::internal::GetCapturedStderr();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getTag(), std::numeric_limits<int>::max());
    EXPECT_NE(SceneNode::getComponent(root->getChildByTag(7), "sprite"), nullptr);
    // The root counts as level 1, so a node with tag n is at level n + 1, and tag 63 in the log
    // line is at level 64. The loop stops at the first tag that has no node.
    int levels = 1;
    for (ng::Node* node = root->getChildByTag(1); node != nullptr;
         node = node->getChildByTag(levels)) {
        ++levels;
    }
    EXPECT_EQ(levels, SceneReader::kMaxNesting);
    EXPECT_NE(log.find("deep.json: scene node \"\" (tag 63) is nested 64 levels deep"),
              std::string::npos)
        << log;
}

}  // namespace nestguard

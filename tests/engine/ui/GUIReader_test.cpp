/*
 * Writes small JSON layouts, has the reader build widget trees from them and checks the result by
 * looking widgets up by name or tag. One large layout covers the widget types and their
 * properties; the others probe how the reader keeps parsed files and how it treats damage. A file
 * or widget that cannot be understood makes the whole load give null, whereas a single bad value
 * falls back to a default or is clamped. Nesting beyond the limit is cut and the rest still loads.
 */
#include "engine/ui/GUIReader.h"

#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/Helper.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextBMFont.h"
#include "support/UiTest.h"

namespace nestguard {

using ng::GUIReader;
using ng::Widget;

namespace {

// A shop-like panel using every widget type.
const char* const kShopLayout = R"({
  "version": 1,
  "root": {
    "type": "Layout", "name": "root", "size": [800, 500], "backgroundColor": [10, 20, 30],
    "children": [
      { "type": "Button", "name": "close", "tag": 12, "position": [760, 460], "z": 3,
        "normal": "button.png", "pressed": "pressed.png", "title": "X", "titleFontSize": 30,
        "titleColor": [255, 0, 0] },
      { "type": "Widget", "name": "gold", "position": [100, 450],
        "children": [ { "type": "TextBMFont", "name": "label_gold", "text": "0",
                        "fntFile": "no-font.json" } ] },
      { "type": "ImageView", "name": "icon", "image": "box.png", "anchor": [0, 1],
        "scale": [2, 3], "rotation": 45, "opacity": 128, "color": [0, 255, 0],
        "visible": false },
      { "type": "Text", "name": "desc", "text": "hello", "fontSize": 18, "hAlign": "center",
        "size": [200, 50] },
      { "type": "LoadingBar", "name": "bar", "image": "bar.png", "percent": 40,
        "direction": "right" },
      { "type": "CheckBox", "name": "tab", "tag": 160, "background": "box.png",
        "cross": "tick.png", "selected": true, "bright": false, "touchEnabled": false },
      { "type": "ScrollView", "name": "ScrollView", "size": [400, 300],
        "innerSize": [400, 900], "direction": "vertical",
        "children": [ { "type": "Layout", "name": "bg_1", "tag": 21, "size": [380, 280],
                        "touchEnabled": true } ] },
      { "type": "Button", "name": "soldout", "normal": "button.png", "enabled": false }
    ]
  }
})";

class GUIReaderTest : public UiTest {
protected:
    Widget* load(const std::string& name = "shop.json") {
        return GUIReader::getInstance()->widgetFromJsonFile(name);
    }
};

template <typename T>
T* find(Widget* root, const std::string& name) {
    // Gives null both when no widget has the name and when it is of another type than T, so the
    // checks for null also prove the type.
    return dynamic_cast<T*>(ng::Helper::seekWidgetByName(root, name));
}

TEST_F(GUIReaderTest, BuildsEveryWidgetTypeWithItsProperties) {
    write("shop.json", kShopLayout);
    Widget* root = load();
    ASSERT_NE(root, nullptr);
    EXPECT_NE(dynamic_cast<ng::Layout*>(root), nullptr);
    EXPECT_EQ(root->getContentSize(), ng::Size(800, 500));
    // The layout gives no anchor for the root or for the close button, so these are the defaults
    // of their types: the corner for a Layout, the centre for a Button.
    EXPECT_EQ(root->getAnchorPoint(), Vec2(0, 0));

    auto* close = find<ng::Button>(root, "close");
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->getTag(), 12);
    EXPECT_EQ(close->getPosition(), Vec2(760, 460));
    EXPECT_EQ(close->getLocalZOrder(), 3);
    EXPECT_EQ(close->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(close->getContentSize(), ng::Size(100, 40));
    EXPECT_EQ(close->getTitleText(), "X");
    EXPECT_EQ(close->getTitleFontSize(), 30);
    EXPECT_EQ(close->getTitleColor(), ng::Color3B(255, 0, 0));
    EXPECT_TRUE(close->isTouchEnabled());

    // The label is a child of "gold", so the search starts there and also shows that the nesting
    // was kept.
    auto* label = find<ng::TextBMFont>(root->getChildByName("gold"), "label_gold");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "0");

    auto* icon = find<ng::ImageView>(root, "icon");
    ASSERT_NE(icon, nullptr);
    // The scale of 2 by 3 is held apart from the content size, which stays that of the picture.
    EXPECT_EQ(icon->getContentSize(), ng::Size(30, 30));
    EXPECT_EQ(icon->getAnchorPoint(), Vec2(0, 1));
    EXPECT_EQ(icon->getScaleX(), 2);
    EXPECT_EQ(icon->getScaleY(), 3);
    EXPECT_EQ(icon->getRotation(), 45);
    EXPECT_EQ(icon->getOpacity(), 128);
    EXPECT_EQ(icon->getColor(), ng::Color3B(0, 255, 0));
    EXPECT_FALSE(icon->isVisible());
    // The file says nothing about touch for the icon or for the close button: a Button takes
    // touches by default, an ImageView does not.
    EXPECT_FALSE(icon->isTouchEnabled());

    auto* desc = find<ng::Text>(root, "desc");
    ASSERT_NE(desc, nullptr);
    EXPECT_EQ(desc->getString(), "hello");
    EXPECT_EQ(desc->getFontSize(), 18);
    EXPECT_EQ(desc->getTextHorizontalAlignment(), ng::TextHAlignment::Center);
    EXPECT_EQ(desc->getContentSize(), ng::Size(200, 50));

    auto* bar = find<ng::LoadingBar>(root, "bar");
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getPercent(), 40);
    EXPECT_EQ(bar->getDirection(), ng::LoadingBar::Direction::Right);
    EXPECT_EQ(bar->getContentSize(), ng::Size(200, 20));

    auto* tab = dynamic_cast<ng::CheckBox*>(ng::Helper::seekWidgetByTag(root, 160));
    ASSERT_NE(tab, nullptr);
    EXPECT_TRUE(tab->isSelected());
    EXPECT_FALSE(tab->isBright());
    EXPECT_FALSE(tab->isTouchEnabled());

    auto* view = find<ng::ScrollView>(root, "ScrollView");
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getInnerContainerSize(), ng::Size(400, 900));
    // The page is counted as the child of the view although its parent is the inner container. A
    // child given in the file must be handed on to that container, or it would not scroll with the
    // contents.
    ASSERT_EQ(view->getChildrenCount(), 1u);
    Widget* page = view->getChildByName("bg_1");
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->getParent(), view->getInnerContainer());
    EXPECT_TRUE(page->isTouchEnabled());

    EXPECT_FALSE(find<ng::Button>(root, "soldout")->isEnabled());
}

TEST_F(GUIReaderTest, EachLoadBuildsFreshWidgetsFromOneParse) {
    write("shop.json", kShopLayout);
    Widget* first = load();
    ASSERT_NE(first, nullptr);
    // Three changes to the first tree: a moved button, a shown icon and a removed branch. None of
    // them may turn up in the second tree, so the kept data must not be shared with live widgets.
    first->getChildByName("close")->setPosition({1, 1});
    first->getChildByName("icon")->setVisible(true);
    first->getChildByName("gold")->removeFromParent();
    // The file changes on disk; the kept parse is what the next loads are built from.
    write("shop.json", R"({"root": {"type": "Layout", "name": "changed"}})");

    Widget* second = load();

    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(second->getName(), "root");
    EXPECT_EQ(second->getChildByName("close")->getPosition(), Vec2(760, 460));
    EXPECT_FALSE(second->getChildByName("icon")->isVisible());
    // The label lies one level below "gold", so finding it from the root shows that the removed
    // branch is back and that the search goes deeper than direct children.
    EXPECT_NE(second->getChildByName("label_gold"), nullptr);

    // Dropping the kept parse is what makes the reader look at the changed file.
    GUIReader::getInstance()->purgeCache();
    EXPECT_EQ(load()->getName(), "changed");
}

TEST_F(GUIReaderTest, ABrokenOrMissingFileGivesNull) {
    write("broken.json", R"({"root": {"type": "Layout", )");
    write("noroot.json", R"({"version": 1})");
    write("array.json", R"([1, 2, 3])");
    write("unknown.json",
          R"({"root": {"type": "Layout", "children": [{"type": "Slider", "name": "s"}]}})");
    write("notype.json", R"({"root": {"name": "x"}})");
    write("badchild.json", R"({"root": {"type": "Layout", "children": [42]}})");
    // One bad child is enough to lose the whole layout: an unknown type and a bare number among
    // the children both give null, although their root is in order. The empty name is a failure
    // like the others.
    for (const char* name : {"missing.json", "broken.json", "noroot.json", "array.json",
                             "unknown.json", "notype.json", "badchild.json", ""}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(load(name), nullptr);
    }
    // A missing file that appears later is read then.
    write("missing.json", R"({"root": {"type": "Widget", "name": "late"}})");
    // The same name failed in the loop above, so a failed load must not be remembered.
    ASSERT_NE(load("missing.json"), nullptr);
}

TEST_F(GUIReaderTest, WrongTypedValuesAndMissingPicturesFallBackToDefaults) {
    write("odd.json", R"({"root": {
        "type": "Button", "name": 7, "tag": "x", "position": [1], "scale": "big",
        "visible": "yes", "opacity": 999, "color": [1, 2], "normal": "no-such.png",
        "children": {"not": "an array"}}})");
    // Each value here has the wrong type, length or range, and the widget must be built all the
    // same. "visible" comes out true because that is the default, not because "yes" was
    // understood.
    Widget* button = load("odd.json");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->getName(), "");
    EXPECT_EQ(button->getTag(), -1);
    EXPECT_EQ(button->getPosition(), Vec2(0, 0));
    EXPECT_EQ(button->getScaleX(), 1);
    EXPECT_TRUE(button->isVisible());
    EXPECT_EQ(button->getOpacity(), 255);
    EXPECT_EQ(button->getColor(), ng::Color3B(255, 255, 255));
    EXPECT_EQ(button->getContentSize(), ng::Size(0, 0));
    // An object in place of the list of children counts as no children and does not fail the load.
    EXPECT_EQ(button->getChildrenCount(), 0u);
}

TEST_F(GUIReaderTest, LoadedButtonsAnswerTouches) {
    write("shop.json", kShopLayout);
    Widget* root = load();
    ASSERT_NE(root, nullptr);
    // Touches reach only widgets in the running scene, and a load does not add its result to one.
    // The root stays at the origin with its anchor in the corner, so the button's position in the
    // file is also where to tap.
    layer_->addChild(root);
    TouchEvents heard;
    record(root->getChildByName("close"), heard);

    tap({760, 460});

    EXPECT_EQ(heard, (TouchEvents{TouchEventType::Began, TouchEventType::Ended}));
}

}  // namespace

// Widgets are built by recursion, so a layout nested a hundred thousand levels deep must be
// cut: the deep part is left out with a log line naming the widget where the cut fell, and
// the rest of the layout loads.
TEST_F(GUIReaderTest, DeepNestingIsCutAtTheLimitAndTheRestKept) {
    constexpr int kLevels = 100000;
    std::string chain;
    for (int level = 1; level <= kLevels; ++level) {
        // Each pass opens a widget and its list of children without closing them; the second loop
        // closes as many, so the text is valid JSON and only its depth is unusual.
        chain += R"({"type": "Widget", "name": "w)" + std::to_string(level) + R"(", "children": [)";
    }
    for (int level = 1; level <= kLevels; ++level) {
        chain += "]}";
    }
    // The button comes before the chain as its sibling, so finding it shows that the cut removes
    // the deep part alone.
    write("deep.json", R"({"root": {"type": "Layout", "name": "root", "children": [
        {"type": "Button", "name": "close", "normal": "button.png"}, )" +
                           chain + "]}}");
    testing::internal::CaptureStderr();
    Widget* root = load("deep.json");
    std::string log = testing::internal::GetCapturedStderr();
    ASSERT_NE(root, nullptr);
    EXPECT_NE(find<ng::Button>(root, "close"), nullptr);
    // The root is the first level, so the chain keeps w1 .. w(limit - 1).
    std::string last = "w";
    last += std::to_string(GUIReader::kMaxNesting - 1);
    std::string beyond = "w";
    beyond += std::to_string(GUIReader::kMaxNesting);
    ASSERT_NE(find<Widget>(root, last), nullptr);
    // The last widget kept must have lost its child. With a limit of 64 the root is level 1 and
    // w63 is level 64, so w64 is the first to be left out.
    EXPECT_EQ(find<Widget>(root, last)->getChildrenCount(), 0u);
    EXPECT_EQ(find<Widget>(root, beyond), nullptr);
    // The 64 is written out in the expected text, so it has to change together with kMaxNesting.
    EXPECT_NE(log.find("deep.json: widget \"" + last + "\" is nested 64 levels deep"),
              std::string::npos)
        << log;
}

TEST_F(GUIReaderTest, NumbersBeyondTheirRangeAreClamped) {
    write("big.json", R"({"root": {"type": "Layout", "name": "root", "tag": 1e20, "opacity": 3e9,
        "z": -1e20, "backgroundColor": [1, 2, 3], "backgroundOpacity": -3e9,
        "children": [{"type": "Widget", "name": "w", "tag": -3000000000, "opacity": -1e20}]}})");
    testing::internal::CaptureStderr();
    Widget* root = load("big.json");
    std::string log = testing::internal::GetCapturedStderr();
    ASSERT_NE(root, nullptr);
    // 1e20 does not fit an int, and converting it directly would be undefined behaviour. It has to
    // be clamped while still a floating-point number, here to the largest int.
    EXPECT_EQ(root->getTag(), std::numeric_limits<int>::max());
    EXPECT_EQ(root->getOpacity(), 255);
    // The lower end works the same way: -1e20 gives the smallest int, and so does -3000000000 as
    // the tag of the child.
    EXPECT_EQ(root->getLocalZOrder(), std::numeric_limits<int>::min());
    Widget* child = find<Widget>(root, "w");
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->getTag(), std::numeric_limits<int>::min());
    // Opacity has the narrower range of 0 to 255, so the child's -1e20 becomes 0, just as 3e9
    // became 255 for the root.
    EXPECT_EQ(child->getOpacity(), 0);
    EXPECT_NE(log.find("big.json: \"tag\" is out of range"), std::string::npos) << log;
}

}  // namespace nestguard

/*
 * Covers what widgets share: searching a tree by name or tag, and cloning. The fixture builds a
 * small tree of layouts with a text and two buttons of the same name, and the tests search it from
 * different roots. The cloning tests change properties on one side, copy, and then compare both
 * sides, using taps to tell whether touch handlers came along. The last test deals with where an
 * image view gets its size.
 */
#include "engine/ui/Widget.h"

#include <gtest/gtest.h>

#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Helper.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"
#include "support/UiTest.h"

namespace nestguard {

using ng::Button;
using ng::Helper;
using ng::Layout;
using ng::Widget;

namespace {

class WidgetTest : public UiTest {
protected:
    // root
    //   "card" (tag 1)
    //     "front" (tag 2)
    //       "price" (Text, tag 3)
    //       "buy" (Button, tag 4)
    //   "other" (tag 5)
    //     "buy" (Button, tag 6): a second "buy", found only when searching from "other"
    void SetUp() override {
        // The base class has to be set up first, because layer_, which receives the tree below,
        // comes from it.
        UiTest::SetUp();
        root_ = Layout::create();
        layer_->addChild(root_);
        Layout* card = addPanel(root_, "card", 1);
        Layout* front = addPanel(card, "front", 2);
        auto* price = ng::Text::create("12", "Arial", 20);
        price->setName("price");
        price->setTag(3);
        front->addChild(price);
        front->addChild(addButton("buy", 4));
        Layout* other = addPanel(root_, "other", 5);
        other->addChild(addButton("buy", 6));
    }

    // Attaches the panel to its parent before returning it, unlike addButton, whose result the
    // caller still has to add.
    static Layout* addPanel(Widget* parent, const std::string& name, int tag) {
        Layout* panel = Layout::create();
        panel->setName(name);
        panel->setTag(tag);
        parent->addChild(panel);
        return panel;
    }
    static Button* addButton(const std::string& name, int tag) {
        Button* button = Button::create("button.png", "pressed.png");
        button->setName(name);
        button->setTag(tag);
        return button;
    }

    Layout* root_ = nullptr;
};

TEST_F(WidgetTest, FindsDescendantsByNameAndTagAtAnyDepth) {
    EXPECT_EQ(Helper::seekWidgetByName(root_, "price")->getTag(), 3);
    EXPECT_EQ(Helper::seekWidgetByTag(root_, 3)->getName(), "price");
    EXPECT_EQ(root_->getChildByName("price")->getTag(), 3);
    // The first match in depth-first child order wins; a narrower root scopes the search.
    EXPECT_EQ(root_->getChildByName("buy")->getTag(), 4);
    EXPECT_EQ(root_->getChildByName("other")->getChildByName("buy")->getTag(), 6);
    EXPECT_EQ(Helper::seekWidgetByName(root_, "card"), root_->getChildByName("card"));
    EXPECT_EQ(Helper::seekWidgetByTag(root_, 6)->getParent()->getTag(), 5);
    // The root itself counts for the helper.
    EXPECT_EQ(Helper::seekWidgetByTag(root_->getChildByName("card"), 1)->getName(), "card");

    // A search without a match gives null in all three forms, and so does a null root for the
    // helper. The chained calls above rely on a match, since they dereference the result at once.
    EXPECT_EQ(root_->getChildByName("nothing"), nullptr);
    EXPECT_EQ(Helper::seekWidgetByName(root_, "nothing"), nullptr);
    EXPECT_EQ(Helper::seekWidgetByTag(root_, 99), nullptr);
    EXPECT_EQ(Helper::seekWidgetByName(nullptr, "price"), nullptr);
}

// A plain node is not a widget and cannot be a result itself, but both searches must pass through
// it to reach the button underneath.
TEST_F(WidgetTest, FindsWidgetsBelowPlainNodes) {
    ng::Node* plain = ng::Node::create();
    root_->addChild(plain);
    plain->addChild(addButton("deep", 7));
    EXPECT_EQ(root_->getChildByName("deep")->getTag(), 7);
    EXPECT_EQ(Helper::seekWidgetByTag(root_, 7)->getName(), "deep");
}

TEST_F(WidgetTest, CloneCopiesTheTreeAndItsPropertiesButNoHandlers) {
    auto* card = static_cast<Layout*>(root_->getChildByName("card"));
    card->setPosition({10, 20});
    card->setScale(0.5f, 2);
    card->setOpacity(100);
    card->setLocalZOrder(3);
    card->setBackGroundImage("panel.png");
    auto* buy = static_cast<Button*>(card->getChildByName("buy"));
    // Bright and enabled are separate flags from touch-enabled: the copy has to carry over the
    // first two as false while its touch flag is still true.
    buy->setBright(false);
    buy->setEnabled(false);
    buy->setTitleText("buy it");
    int handlerCalls = 0;
    buy->addTouchEventListener([&handlerCalls](ng::Ref*, TouchEventType) { ++handlerCalls; });
    card->addChild(ng::Sprite::create("box.png"));  // added by code: not part of the copy

    Widget* copy = card->clone();

    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, card);
    EXPECT_EQ(copy->getParent(), nullptr);
    EXPECT_EQ(copy->getName(), "card");
    EXPECT_EQ(copy->getTag(), 1);
    EXPECT_EQ(copy->getPosition(), Vec2(10, 20));
    EXPECT_EQ(copy->getScaleX(), 0.5f);
    EXPECT_EQ(copy->getScaleY(), 2);
    EXPECT_EQ(copy->getOpacity(), 100);
    EXPECT_EQ(copy->getLocalZOrder(), 3);
    // No size was set on the card in this test or the fixture; 300 x 200 is the size of panel.png,
    // its background.
    EXPECT_EQ(copy->getContentSize(), ng::Size(300, 200));
    EXPECT_EQ(static_cast<Layout*>(copy)->getBackGroundImage(), "panel.png");
    // Only "front" is counted, because the sprite added above is left out of the copy.
    EXPECT_EQ(copy->getChildrenCount(), 1u);

    auto* buyCopy = dynamic_cast<Button*>(copy->getChildByName("buy"));
    ASSERT_NE(buyCopy, nullptr);
    EXPECT_NE(buyCopy, buy);
    EXPECT_FALSE(buyCopy->isBright());
    EXPECT_FALSE(buyCopy->isEnabled());
    EXPECT_TRUE(buyCopy->isTouchEnabled());
    EXPECT_EQ(buyCopy->getTitleText(), "buy it");
    EXPECT_EQ(buyCopy->getPressedImage(), "pressed.png");
    EXPECT_EQ(buyCopy->getContentSize(), ng::Size(100, 40));
    auto* priceCopy = dynamic_cast<ng::Text*>(copy->getChildByName("price"));
    ASSERT_NE(priceCopy, nullptr);
    EXPECT_EQ(priceCopy->getString(), "12");

    // A copy answers touches, but with no handler of the original's.
    buy->setEnabled(true);
    Widget* lone = buy->clone();
    lone->setPosition({500, 300});
    layer_->addChild(lone, 10);
    // This tap comes before a recorder is attached, so a handler carried over from the original
    // would raise the count. The same tap is repeated afterwards with a recorder, which proves
    // that the position does hit the copy and that the zero is not just a miss.
    tap({500, 300});
    EXPECT_EQ(handlerCalls, 0);
    TouchEvents copyHeard;
    record(lone, copyHeard);
    tap({500, 300});
    EXPECT_EQ(copyHeard, (TouchEvents{TouchEventType::Began, TouchEventType::Ended}));
}

TEST_F(WidgetTest, ACloneIsIndependentOfItsSource) {
    Widget* front = root_->getChildByName("front");
    Widget* copy = front->clone();
    // The copy's text and its button's visibility are changed, and the source must keep "12" and
    // stay visible. Both changes are made on descendants, so a clone that shared its children with
    // the source would fail here.
    static_cast<ng::Text*>(copy->getChildByName("price"))->setString("99");
    copy->getChildByName("buy")->setVisible(false);

    EXPECT_EQ(static_cast<ng::Text*>(front->getChildByName("price"))->getString(), "12");
    EXPECT_TRUE(front->getChildByName("buy")->isVisible());
}

TEST_F(WidgetTest, ImageViewSizeComesFromItsPictureUnlessFixed) {
    auto* image = ng::ImageView::create("panel.png");
    EXPECT_EQ(image->getContentSize(), ng::Size(300, 200));
    // An explicit size pins the view: loading box.png afterwards leaves it at 30 x 20, and a clone
    // keeps that size instead of going back to the picture's.
    image->setContentSize({30, 20});
    image->loadTexture("box.png");
    EXPECT_EQ(image->getContentSize(), ng::Size(30, 20));
    EXPECT_EQ(image->clone()->getContentSize(), ng::Size(30, 20));
}

}  // namespace

}  // namespace nestguard

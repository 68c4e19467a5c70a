/*
 * Taps a check box and compares its state with the events its listener hears. The fixture's
 * listener appends each event to a list, so a test can tell a change made by touch, which is
 * reported, from one made by code, which is not.
 */
#include "engine/ui/CheckBox.h"

#include <gtest/gtest.h>

#include "support/UiTest.h"

namespace nestguard {

using ng::CheckBox;
using ng::CheckBoxEventType;

namespace {

class CheckBoxTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        box_ = CheckBox::create("box.png", "", "tick.png", "", "");
        box_->setPosition({500, 300});
        layer_->addChild(box_);
        box_->addEventListener(
            [this](ng::Ref*, CheckBoxEventType type) { heard_.push_back(type); });
    }

    CheckBox* box_ = nullptr;
    std::vector<CheckBoxEventType> heard_;
};

TEST_F(CheckBoxTest, ATapTogglesAndReportsTheNewState) {
    tap({500, 300});
    EXPECT_TRUE(box_->isSelected());
    tap({505, 295});
    EXPECT_FALSE(box_->isSelected());
    EXPECT_EQ(heard_, (std::vector{CheckBoxEventType::Selected, CheckBoxEventType::Unselected}));
}

TEST_F(CheckBoxTest, OnlyATouchLiftedInsideCounts) {
    // The finger starts on the box but lifts at x = 600, outside it.
    drag({500, 300}, {{600, 300}});
    touch(TouchPhase::Began, {500, 300});
    touch(TouchPhase::Cancelled, {500, 300});
    EXPECT_FALSE(box_->isSelected());
    EXPECT_TRUE(heard_.empty());
}

TEST_F(CheckBoxTest, SettingTheStateFromCodeReportsNothing) {
    box_->setSelected(true);
    EXPECT_TRUE(box_->isSelected());
    EXPECT_TRUE(heard_.empty());
    // The handler may flip the state back (a chapter change still running).
    box_->addEventListener([](ng::Ref* sender, CheckBoxEventType type) {
        static_cast<CheckBox*>(sender)->setSelected(type == CheckBoxEventType::Unselected);
    });
    // The box is selected, so the tap reports Unselected and the handler selects it again. The
    // handler's change must outlast the tap.
    tap({500, 300});
    EXPECT_TRUE(box_->isSelected());
}

TEST_F(CheckBoxTest, ANotBrightBoxStillAnswersButAnUntouchableOneDoesNot) {
    // Only the look changes, so the tap still counts; the second tap, with touch off, must leave
    // the count at 1.
    box_->setBright(false);
    tap({500, 300});
    EXPECT_EQ(heard_.size(), 1u);
    box_->setTouchEnabled(false);
    tap({500, 300});
    EXPECT_EQ(heard_.size(), 1u);
}

}  // namespace

}  // namespace nestguard

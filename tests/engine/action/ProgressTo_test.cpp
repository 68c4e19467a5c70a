/*
 * Checks that progress actions drive a node's percentage through the `PercentageTarget` interface.
 * `ProgressTo` starts from the value it finds and has no reverse, while `ProgressFromTo` brings
 * its own start and can be reversed.
 */
#include "engine/action/ProgressTo.h"

#include "engine/action/PercentageTarget.h"
#include "engine/action/ProgressFromTo.h"
#include "engine/base/Create.h"
#include "engine/base/RefPtr.h"
#include "support/ActionTest.h"

namespace nestguard {

using namespace ng;

namespace {

// The smallest progress bar: a node that keeps a percentage.
class TestBar : public Node, public PercentageTarget {
public:
    static TestBar* create() { return createInitialized<TestBar>(); }
    void setPercentage(float percent) override { percent_ = percent; }
    float getPercentage() const override { return percent_; }

private:
    float percent_ = 0;
};

class ProgressToTest : public ActionTest {
protected:
    // The scene owns the bar, so tests may use the plain pointer.
    TestBar* addBar(float percent) {
        TestBar* bar = TestBar::create();
        bar->setPercentage(percent);
        scene_->addChild(bar);
        return bar;
    }
};

TEST_F(ProgressToTest, GoesFromTheBarsValueToTheTarget) {
    TestBar* bar = addBar(99.99f);
    bar->runAction(ProgressTo::create(0.1f, 50));
    play(3);
    // Halfway between 99.99 and 50.
    EXPECT_NEAR(bar->getPercentage(), 74.995f, 1e-3f);
    play(3);
    EXPECT_EQ(bar->getPercentage(), 50);
    EXPECT_EQ(ProgressTo::create(1, 0)->reverse(), nullptr);
}

TEST_F(ProgressToTest, FromToIgnoresTheBarsValueAndReverses) {
    TestBar* bar = addBar(30);
    ProgressFromTo* fill = ProgressFromTo::create(1, 0, 100);
    // The reverse waits a whole second before it is run, so the test must hold it meanwhile.
    RefPtr<ProgressFromTo> drain = fill->reverse();
    ASSERT_NE(drain, nullptr);
    bar->runAction(fill);
    play(15);
    EXPECT_NEAR(bar->getPercentage(), 25, 1e-3f);
    play(45);
    EXPECT_EQ(bar->getPercentage(), 100);
    bar->runAction(drain.get());
    play(15);
    // A quarter of the way from 100 down to 0.
    EXPECT_NEAR(bar->getPercentage(), 75, 1e-3f);
}

// A plain `Node` does not implement `PercentageTarget`; the action must still end normally.
TEST_F(ProgressToTest, ANodeWithoutAPercentageIsLeftAlone) {
    Node* node = addNode({3, 4});
    node->runAction(ProgressTo::create(0.5f, 100));
    play(60);
    EXPECT_EQ(node->getPosition(), (Vec2{3, 4}));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

}  // namespace

}  // namespace nestguard

/*
 * Tests the scheduler on two levels. The first part drives a scheduler of its own with chosen
 * frame times and checks which callbacks ran, in which frame and in what order, including
 * callbacks that change the schedule while it is running. The second part goes through nodes in a
 * running scene and the Director's frame, where actions, per-frame updates and timers follow one
 * another. Entries are told apart by target address, and timers by key as well, so one key may be
 * used under several targets.
 */
#include "engine/sched/Scheduler.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/action/CallFunc.h"
#include "engine/base/RefPtr.h"
#include "engine/director/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "support/EngineTest.h"

namespace nestguard {

using ng::Scheduler;

namespace {

// Six such frames make 0.1 s, the interval of most timers here. The sum of float steps need not be
// exactly 0.1, yet the expected lists want the call in frame 6, not 7.
constexpr float kFrame = 1.0f / 60;

// A scheduler of its own, driven frame by frame; `frame()` is the number of the frame being
// run (the first is 1), as callbacks see it.
class SchedulerTest : public ::testing::Test {
protected:
    // The number goes up before the update, so a callback run by the first update sees frame 1.
    void play(int frames, float dt = kFrame) {
        for (int i = 0; i < frames; ++i) {
            ++frame_;
            scheduler_.update(dt);
        }
    }
    int frame() const { return frame_; }
    // A callback that notes the frame of each call.
    Scheduler::Callback recordInto(std::vector<int>& frames) {
        return [this, &frames](float) { frames.push_back(frame_); };
    }
    // A callback that notes `what` followed by the frame of each call ("a1", "a2", ...).
    Scheduler::Callback noteInto(std::vector<std::string>& calls, const std::string& what) {
        return [this, &calls, what](float) { calls.push_back(what + std::to_string(frame_)); };
    }

    Scheduler scheduler_;
    // Only the addresses matter, the values are not read. Each stands for one target, so the three
    // must be separate objects.
    int a_ = 0;  // addresses used as targets
    int b_ = 0;
    int c_ = 0;

private:
    int frame_ = 0;
};

TEST_F(SchedulerTest, PerFrameUpdatesRunInTheOrderTheyAsked) {
    std::vector<std::string> calls;
    int c = 0;
    scheduler_.scheduleUpdate(
        &b_, [&](float) { calls.push_back("b"); }, false);
    scheduler_.scheduleUpdate(
        &a_, [&](float) { calls.push_back("a"); }, false);
    scheduler_.scheduleUpdate(
        &c, [&](float) { calls.push_back("c"); }, false);
    // Asking again replaces the callback in its place; unscheduling and asking again goes last.
    scheduler_.scheduleUpdate(
        &b_, [&](float) { calls.push_back("B"); }, false);
    scheduler_.unscheduleUpdate(&a_);
    scheduler_.scheduleUpdate(
        &a_, [&](float) { calls.push_back("A"); }, false);
    play(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"B", "c", "A"}));
}

TEST_F(SchedulerTest, PerFrameUpdatesGetTheFrameTime) {
    std::vector<float> times;
    scheduler_.scheduleUpdate(
        &a_, [&](float dt) { times.push_back(dt); }, false);
    play(1, 0.02f);
    play(1, 0.5f);
    EXPECT_EQ(times, (std::vector<float>{0.02f, 0.5f}));
}

// `repeat` counts the calls after the first, so 2 means three calls. A nonzero `delay` is the time
// of the first call and takes the place of the first interval; with 0 the first call comes after
// one full interval.
struct TimerCase {
    std::string name;
    float interval;
    unsigned repeat;
    float delay;
    float dt;
    int frames;
    std::vector<int> calls;  // the frame of each call; a frame appears once per call in it
};

class TimerTest : public SchedulerTest, public ::testing::WithParamInterface<TimerCase> {};

TEST_P(TimerTest, CallsOnTime) {
    const TimerCase& c = GetParam();
    std::vector<int> calls;
    scheduler_.schedule(recordInto(calls), &a_, c.interval, c.repeat, c.delay, false, "timer");
    play(c.frames, c.dt);
    EXPECT_EQ(calls, c.calls);
    // A timer with a limited count must be gone by the end, so `frames` has to be long enough for
    // its last call; an endless one must still be there.
    bool endless = c.repeat == Scheduler::kRepeatForever;
    EXPECT_EQ(scheduler_.isScheduled("timer", &a_), endless);
}

constexpr unsigned kForever = Scheduler::kRepeatForever;

// Long frames are caught up with one call for each interval that ended in them. At 0.35 s a frame
// and 0.1 s an interval, the frames end at 0.35, 0.7 and 1.05 s, giving 3, 4 and 3 calls. With a
// delay of 0.15 the calls are due at 0.15, 0.25, 0.35 and 0.45 s, all in one frame of 0.5 s. An
// interval of 0 has nothing to catch up and means one call a frame. The lambda at the end names
// each test after its case, so the names must be unique and hold no spaces.
INSTANTIATE_TEST_SUITE_P(
    Timers, TimerTest,
    ::testing::Values(
        TimerCase{"EveryTenthForever", 0.1f, kForever, 0, kFrame, 30, {6, 12, 18, 24, 30}},
        TimerCase{"ThreeCallsInAll", 0.1f, 2, 0, kFrame, 60, {6, 12, 18}},
        TimerCase{"DelayThenInterval", 0.1f, 2, 0.5f, kFrame, 60, {30, 36, 42}},
        TimerCase{"Once", 0, 0, 0.25f, kFrame, 60, {15}},
        TimerCase{"OnceNextFrame", 0, 0, 0, kFrame, 10, {1}},
        TimerCase{"EveryFrame", 0, kForever, 0, kFrame, 4, {1, 2, 3, 4}},
        TimerCase{"EveryFrameAfterDelay", 0, kForever, 0.05f, kFrame, 6, {3, 4, 5, 6}},
        TimerCase{
            "CatchUpOncePerInterval", 0.1f, kForever, 0, 0.35f, 3, {1, 1, 1, 2, 2, 2, 2, 3, 3, 3}},
        TimerCase{"CatchUpStopsAtTheLastCall", 0.1f, 1, 0, 1.0f, 3, {1, 1}},
        TimerCase{"CatchUpOverTheDelay", 0.1f, 3, 0.15f, 0.5f, 2, {1, 1, 1, 1}},
        TimerCase{
            "ThunderThirtyStrikes", 0.1f, 29, 0, kFrame, 300, {6,   12,  18,  24,  30,  36,
                                                               42,  48,  54,  60,  66,  72,
                                                               78,  84,  90,  96,  102, 108,
                                                               114, 120, 126, 132, 138, 144,
                                                               150, 156, 162, 168, 174, 180}}),
    [](const ::testing::TestParamInfo<TimerCase>& param) { return param.param.name; });

TEST_F(SchedulerTest, ACallGetsTheTimeItStandsFor) {
    std::vector<float> times;
    auto note = [&](float dt) { times.push_back(dt); };
    scheduler_.schedule(note, &a_, 0.1f, 1, 0.5f, false, "delayed");
    play(1, 0.75f);
    // One frame of 0.75 s covers the delay and one interval (0.6 s), and each call gets its own
    // share, not 0.75. A timer with interval 0 gets the frame time instead, as the second half
    // shows.
    EXPECT_EQ(times, (std::vector<float>{0.5f, 0.1f}));
    times.clear();
    scheduler_.schedule(note, &a_, 0, kForever, 0, false, "frames");
    play(1, 0.03f);
    EXPECT_EQ(times, (std::vector<float>{0.03f}));
}

TEST_F(SchedulerTest, UnscheduleByKeyDuringItsOwnCallback) {
    int calls = 0;
    scheduler_.schedule(
        [&](float) {
            ++calls;
            // The callback removes the entry that is calling it, with nine more calls still due in
            // this frame. The catch-up loop has to notice the removal after each call.
            scheduler_.unschedule("self", &a_);
        },
        &a_, 0.1f, kForever, 0, false, "self");
    play(1, 1.0f);  // ten intervals in one frame: it still ends after its first call
    play(5, 1.0f);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(scheduler_.isScheduled("self", &a_));
}

TEST_F(SchedulerTest, ACallbackMaySchedulItsOwnKeyAgain) {
    std::vector<int> calls;
    // The function names itself, so it captures its own variable by reference; that variable must
    // live until the last call. A one-shot timer that has just fired is on its way out, and
    // removing it must not take the new entry under the same key along. Each new delay counts from
    // the frame of the call, hence 6, 12 and 18.
    std::function<void(float)> again = [&](float) {
        calls.push_back(frame());
        if (calls.size() < 3) {
            scheduler_.schedule(again, &a_, 0, 0, 0.1f, false, "again");
        }
    };
    scheduler_.schedule(again, &a_, 0, 0, 0.1f, false, "again");
    play(60);
    EXPECT_EQ(calls, (std::vector<int>{6, 12, 18}));
    EXPECT_FALSE(scheduler_.isScheduled("again", &a_));
}

TEST_F(SchedulerTest, SchedulingALiveKeyAgainRestartsItInItsPlace) {
    std::vector<std::string> calls;
    scheduler_.schedule([&](float) { calls.push_back("a"); }, &a_, 0.1f, kForever, 0, false, "k");
    scheduler_.schedule([&](float) { calls.push_back("b"); }, &b_, 0.1f, kForever, 0, false, "k");
    play(3);
    // Eleven frames run in all. The new timer starts from zero after frame 3 and fires in frames 6
    // and 9; "b" kept its time and fires in frame 6, with its second call not due until frame 12.
    // Had the change moved the entry to the end, frame 6 would give "b" before "A".
    scheduler_.schedule([&](float) { calls.push_back("A"); }, &a_, 0.05f, 1, 0, false, "k");
    play(8);  // 0.13 s after the change: twice "A", once "b" (whose first call comes after "A")
    EXPECT_EQ(calls, (std::vector<std::string>{"A", "b", "A"}));
    EXPECT_FALSE(scheduler_.isScheduled("k", &a_));
    EXPECT_TRUE(scheduler_.isScheduled("k", &b_));
}

TEST_F(SchedulerTest, WhatACallbackSchedulesOrUnschedulesTakesEffectAtOnceButRunsNextFrame) {
    std::vector<std::string> calls;
    scheduler_.scheduleUpdate(
        &a_,
        [&, noteA = noteInto(calls, "a")](float dt) {
            noteA(dt);
            // The guard limits the changes to the first frame. The update of `b_` stands later in
            // that same frame and must already be skipped, while the two new entries wait for
            // frame 2. There "c2" precedes "t2" although the timer was asked for first, because
            // updates run before timers.
            if (frame() == 1) {
                scheduler_.unscheduleUpdate(&b_);
                scheduler_.schedule(noteInto(calls, "t"), &a_, 0, kForever, 0, false, "late");
                scheduler_.scheduleUpdate(&c_, noteInto(calls, "c"), false);
            }
        },
        false);
    scheduler_.scheduleUpdate(
        &b_, [&](float) { calls.push_back("b"); }, false);
    play(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"a1", "a2", "c2", "t2"}));
}

TEST_F(SchedulerTest, APausedTargetNeitherRunsNorCountsTime) {
    std::vector<int> aCalls;
    std::vector<int> bCalls;
    int aUpdates = 0;
    scheduler_.schedule(recordInto(aCalls), &a_, 0, 0, 0.5f, false, "once");
    scheduler_.scheduleUpdate(
        &a_, [&](float) { ++aUpdates; }, false);
    scheduler_.schedule(recordInto(bCalls), &b_, 0.25f, kForever, 0, false, "tick");
    // The 0.5 s timer has used 0.3 s by now. The 60 paused frames take the count to 78 without
    // moving it, so after the resume the 0.1 s timer fires in frame 84 and this one in 90.
    play(18);  // 0.3 s
    scheduler_.pauseTarget(&a_);
    EXPECT_TRUE(scheduler_.isTargetPaused(&a_));
    EXPECT_FALSE(scheduler_.isTargetPaused(&b_));
    // New entries of a paused target start paused.
    scheduler_.schedule(recordInto(aCalls), &a_, 0, 0, 0.1f, false, "later");
    play(60);
    EXPECT_TRUE(aCalls.empty());
    EXPECT_EQ(aUpdates, 18);
    EXPECT_EQ(bCalls, (std::vector<int>{15, 30, 45, 60, 75}));
    scheduler_.resumeTarget(&a_);
    play(12);  // the first timer had 0.2 s to go, the new one 0.1 s
    EXPECT_EQ(aCalls, (std::vector<int>{84, 90}));
    // 18 updates before the pause and 12 after it.
    EXPECT_EQ(aUpdates, 30);
}

TEST_F(SchedulerTest, UnscheduleAllForATargetLeavesTheOthers) {
    int aCalls = 0;
    int bCalls = 0;
    scheduler_.scheduleUpdate(
        &a_, [&](float) { ++aCalls; }, false);
    scheduler_.schedule([&](float) { ++aCalls; }, &a_, 0, kForever, 0, false, "x");
    scheduler_.schedule([&](float) { ++aCalls; }, &a_, 0, kForever, 0, false, "y");
    scheduler_.schedule([&](float) { ++bCalls; }, &b_, 0, kForever, 0, false, "x");
    // The key "x" is in use under both targets; removing everything of `a_` must leave the entry
    // of `b_` alone.
    scheduler_.unscheduleAllForTarget(&a_);
    play(3);
    EXPECT_EQ(aCalls, 0);
    EXPECT_EQ(bCalls, 3);
    EXPECT_FALSE(scheduler_.isScheduled("x", &a_));
    EXPECT_TRUE(scheduler_.isScheduled("x", &b_));
    scheduler_.unscheduleAll();
    play(1);
    EXPECT_EQ(bCalls, 3);
}

// One target's callbacks pausing, resuming and unscheduling another's, in the same frame as the
// other's turn: what has not run yet in the frame sees the change at once, and an unscheduled
// target asking again is new (not paused, last in order).
TEST_F(SchedulerTest, ATargetPausedResumedAndUnscheduledFromAnotherTargetsCallback) {
    std::vector<std::string> calls;
    auto note = [&](const std::string& what) { return noteInto(calls, what); };
    scheduler_.scheduleUpdate(
        &a_,
        [&](float) {
            switch (frame()) {
                case 1:
                    scheduler_.pauseTarget(&b_);
                    EXPECT_TRUE(scheduler_.isTargetPaused(&b_));
                    break;
                case 2:
                    scheduler_.resumeTarget(&b_);
                    break;
                case 3:
                    scheduler_.unscheduleAllForTarget(&b_);
                    EXPECT_FALSE(scheduler_.isScheduled("t", &b_));
                    EXPECT_FALSE(scheduler_.isTargetPaused(&b_));
                    // Asked for during frame 3, so it first runs in frame 4, and after "c" since
                    // the old place was given up with the old entry.
                    scheduler_.scheduleUpdate(&b_, note("B"), false);
                    break;
                default:
                    break;
            }
        },
        false);
    scheduler_.scheduleUpdate(&b_, note("b"), false);
    scheduler_.scheduleUpdate(&c_, note("c"), false);
    scheduler_.schedule(note("bt"), &b_, 0, kForever, 0, false, "t");
    scheduler_.schedule(note("ct"), &c_, 0, kForever, 0, false, "t");
    play(5);
    EXPECT_EQ(calls, (std::vector<std::string>{"c1", "ct1",               // b paused
                                               "b2", "c2", "bt2", "ct2",  // b resumed
                                               "c3", "ct3",               // b gone
                                               "c4", "B4", "ct4", "c5", "B5", "ct5"}));
}

// A removed callback is deleted at once outside a frame, and after the frame when removed from
// inside one, so that what it holds lives exactly as long as it may still run. Its deletion may
// itself unschedule other targets (a node held by a callback cleaning up when let go).
TEST_F(SchedulerTest, RemovedCallbacksAreDeletedWhenNothingCanStillCallThem) {
    auto held = std::make_shared<int>(0);
    std::weak_ptr<int> watch = held;
    scheduler_.scheduleUpdate(
        &a_, [held](float) {}, false);
    scheduler_.scheduleUpdate(
        &a_, [](float) {}, false);  // replaced outside a frame
    // The test's own pointer still keeps the value alive here. Once that is let go, the value
    // expires only if the scheduler has dropped the replaced callback too.
    EXPECT_FALSE(watch.expired());
    held.reset();
    EXPECT_TRUE(watch.expired());

    held = std::make_shared<int>(0);
    watch = held;
    bool heldDuringFrame = false;
    scheduler_.schedule(
        [this, held, &heldDuringFrame, &watch](float) {
            // The callback removes itself and then goes on using its captures. Were it deleted on
            // the spot, the next lines would read a destroyed closure; `watch` shows that the
            // captured value is still there.
            scheduler_.unschedule("self", &a_);
            scheduler_.unscheduleUpdate(&a_);
            heldDuringFrame = !watch.expired();
        },
        &a_, 0, kForever, 0, false, "self");
    // Leaves the scheduled callback as the sole owner, so that `watch` follows the callback's life
    // and not the test's.
    held.reset();
    play(1);
    EXPECT_TRUE(heldDuringFrame);
    EXPECT_TRUE(watch.expired());

    // Letting go of b's callback unschedules c from inside the removal.
    struct CleansUp {
        Scheduler& scheduler;
        void* other;
        ~CleansUp() { scheduler.unscheduleAllForTarget(other); }
    };
    // Held through a shared pointer because a callback may be copied: the copies share one object,
    // and its destructor runs once, when the last of them goes. Held by value, each destroyed copy
    // would unschedule `c_`.
    std::shared_ptr<CleansUp> cleaner(new CleansUp{scheduler_, &c_});
    int cCalls = 0;
    scheduler_.scheduleUpdate(
        &c_, [&](float) { ++cCalls; }, false);
    scheduler_.schedule([cleaner](float) {}, &b_, 0.1f, kForever, 0, false, "k");
    cleaner.reset();
    // Destroys the callback, whose destructor calls back into the scheduler while this removal is
    // still under way. The update of `c_` must be gone afterwards, so it never runs in the three
    // frames that follow.
    scheduler_.unscheduleAllForTarget(&b_);
    play(3);
    EXPECT_EQ(cCalls, 0);
    EXPECT_FALSE(scheduler_.isScheduled("k", &b_));
}

// --- Through nodes and the Director's frame ---

class NodeSchedulingTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene_ = ng::Scene::create();
        runScene(scene_);
    }
    ng::Scene* scene_ = nullptr;
};

// A node whose per-frame update notes the frames it ran in.
class CountingNode : public ng::Node {
public:
    // The new node goes to the autorelease pool, so a caller that wants to keep it outside a
    // parent holds it in a RefPtr.
    static CountingNode* create() {
        auto* node = new CountingNode();
        node->autorelease();
        return node;
    }
    void update(float) override { ++updates; }
    int updates = 0;
};

TEST_F(NodeSchedulingTest, AFrameRunsActionsThenUpdatesThenTimers) {
    std::vector<std::string> order;
    ng::Node* node = ng::Node::create();
    scene_->addChild(node);
    // Asked for in the reverse of the expected order, so the result cannot come from the order of
    // asking.
    node->schedule([&](float) { order.push_back("timer"); }, "timer");
    ng::Director::getInstance()->getScheduler()->scheduleUpdate(
        node, [&](float) { order.push_back("update"); }, false);
    node->runAction(ng::CallFunc::create([&] { order.push_back("action"); }));
    runFrames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"action", "update", "timer"}));
}

TEST_F(NodeSchedulingTest, ANodeOutsideTheSceneWaitsAndCleanUpEndsItsTimers) {
    // The reference keeps the node alive while it has no parent, both before it is added and after
    // it is removed.
    ng::RefPtr<CountingNode> node = CountingNode::create();
    int ticks = 0;
    node->scheduleUpdate();
    node->schedule([&](float) { ++ticks; }, 0.1f, "tick");
    runFrames(30);
    EXPECT_EQ(node->updates, 0);
    EXPECT_EQ(ticks, 0);
    scene_->addChild(node.get());
    // The 30 frames outside the scene counted for nothing: from here 30 frames, or 0.5 s, give 30
    // updates and 5 ticks.
    runFrames(30);
    EXPECT_EQ(node->updates, 30);
    EXPECT_EQ(ticks, 5);
    EXPECT_TRUE(node->isScheduled("tick"));
    node->removeFromParent();
    EXPECT_FALSE(node->isScheduled("tick"));
    // Being back in the scene does not revive the entries. Removal ended them instead of pausing
    // them, so both counts stay.
    scene_->addChild(node.get());
    runFrames(30);
    EXPECT_EQ(node->updates, 30);
    EXPECT_EQ(ticks, 5);
}

TEST_F(NodeSchedulingTest, ScheduleOnceFromANode) {
    ng::Node* node = ng::Node::create();
    scene_->addChild(node);
    int calls = 0;
    node->scheduleOnce([&](float) { ++calls; }, 0.5f, "later");
    // 0.5 s is 30 frames, so the call belongs to the 30th and not the 29th.
    runFrames(29);
    EXPECT_EQ(calls, 0);
    runFrames(1);
    EXPECT_EQ(calls, 1);
    runFrames(60);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(node->isScheduled("later"));
}

}  // namespace

}  // namespace nestguard

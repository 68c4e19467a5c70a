/*
 * Checks that a TouchReplayer reads recorded touches from text or a file and queues them in their
 * frames, up to a full round trip through a TouchRecorder. ListeningApp stands in for the game:
 * its scene claims every touch and notes each one with a frame counted from the start of its own
 * run. Runs are driven either by hand with runFrames or by runFor, which uses the headless runner
 * and queues touches just before each frame. Recordings carry the Director's frame numbers, which
 * go on counting from one run to the next, so a replay in a later run has to shift them.
 */
#include "app/TouchReplayer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/TouchRecorder.h"
#include "engine/director/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/input/Touch.h"
#include "engine/platform/ApplicationDelegate.h"
#include "engine/platform/HeadlessRunner.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "support/EngineTest.h"
#include "support/ScratchFolder.h"

namespace nestguard {

namespace {

using ng::TouchPhase;

ng::EventDispatcher& dispatcher() {
    return *ng::Director::getInstance()->getEventDispatcher();
}

// What a listener heard, with the frame it heard it in (counted from the start of its run).
struct Heard {
    long frame;
    TouchPhase phase;
    int id;
    ng::Vec2 at;
    // The defaulted comparison covers all four fields, positions included, with no tolerance for
    // rounding.
    bool operator==(const Heard&) const = default;
};

// Starts a scene whose field claims every touch and writes down what it hears.
class ListeningApp : public ng::ApplicationDelegate {
public:
    bool applicationDidFinishLaunching() override {
        // The frames run so far plus one. If the count is 12 at launch, firstFrame_ is 13, and a
        // touch heard at count 16 is noted as frame 16 - 13 + 1 = 4.
        firstFrame_ = ng::Director::getInstance()->getFrameCount() + 1;
        ng::Scene* scene = ng::Scene::create();
        ng::Node* field = ng::Node::create();
        scene->addChild(field);
        auto* listener = ng::EventListenerTouchOneByOne::create();
        // Makes a handler for one phase. The phase is copied into the inner lambda, because the
        // outer call has returned by the time a touch arrives; the app itself is captured by
        // pointer and must outlive the listener's use.
        auto note = [this](TouchPhase phase) {
            return [this, phase](ng::Touch* touch, ng::Event*) {
                long frame = ng::Director::getInstance()->getFrameCount() - firstFrame_ + 1;
                heard.push_back({frame, phase, touch->getId(), touch->getLocation()});
            };
        };
        // Began needs a wrapper of its own, since its handler must also return whether the touch
        // is claimed. Claiming is what lets this listener hear the later moves and the end of the
        // same touch.
        listener->onTouchBegan = [note](ng::Touch* touch, ng::Event* event) {
            note(TouchPhase::Began)(touch, event);
            return true;
        };
        listener->onTouchMoved = note(TouchPhase::Moved);
        listener->onTouchEnded = note(TouchPhase::Ended);
        listener->onTouchCancelled = note(TouchPhase::Cancelled);
        dispatcher().addEventListenerWithSceneGraphPriority(listener, field);
        ng::Director::getInstance()->runWithScene(scene);
        return true;
    }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}

    // The Director's count of this run's first frame.
    long firstFrame() const { return firstFrame_; }

    std::vector<Heard> heard;

private:
    long firstFrame_ = 1;
};

// Runs the app headless for the given number of frames and returns the runner's exit status, which
// the tests expect to be 0. The hook is called with the Director's frame number, not one that
// restarts with each run, so callers subtract their own starting point.
int runFor(long frames, ng::ApplicationDelegate& app, std::function<void(long)> beforeFrame) {
    ng::HeadlessRunner::Config config;
    config.limits.frames = frames;
    config.beforeFrame = std::move(beforeFrame);
    return ng::HeadlessRunner(config).run(app);
}

class TouchReplayerTest : public EngineTest {};

// A bad line is dropped on its own and reading goes on: the line for frame 2 is skipped because
// frame 3 came before it, yet frame 9 after it is kept. Two touches in the same frame are not a
// step back.
TEST_F(TouchReplayerTest, SkipsBrokenLinesAndLinesThatGoBackInTime) {
    std::unique_ptr<TouchReplayer> replayer = TouchReplayer::fromText(
        "# header\n"
        "3 began 0 10 20\n"
        "3 ended 0 10 20\n"
        "not a touch\n"
        "2 began 1 5 5\n"  // earlier than the line before
        "\n"
        "9 moved 1 7.5 8\n",
        "test");
    ASSERT_TRUE(replayer);
    std::vector<RecordedTouch> expected = {{3, TouchPhase::Began, 0, {10, 20}},
                                           {3, TouchPhase::Ended, 0, {10, 20}},
                                           {9, TouchPhase::Moved, 1, {7.5f, 8}}};
    EXPECT_EQ(replayer->getTouches(), expected);
}

TEST_F(TouchReplayerTest, AFileThatCannotBeReadGivesNoReplayer) {
    ScratchFolder scratch;
    std::filesystem::path missing = scratch / "no_such.txt";
    EXPECT_FALSE(TouchReplayer::load(missing.string()));
}

TEST_F(TouchReplayerTest, QueuesEachFrameItsOwnTouchesInOrderAndDropsFramesPassedOver) {
    std::unique_ptr<TouchReplayer> replayer = TouchReplayer::fromText(
        "2 began 0 1 1\n4 began 1 2 2\n4 moved 1 3 3\n6 ended 1 4 4\n8 ended 0 5 5\n", "test");
    ASSERT_TRUE(replayer);
    ListeningApp app;
    // Called directly instead of through the runner, so that the loop below can decide for each
    // frame whether the replayer is asked.
    app.applicationDidFinishLaunching();
    // Frames 1-4, then 5 and 6 without the replayer, then 7 and 8: the touch of frame 6 is
    // never queued.
    for (long frame = 1; frame <= 8; ++frame) {
        if (frame != 5 && frame != 6) {
            // Must come before runFrames, which delivers what is queued. The call for frame 7
            // finds the touch of frame 6 overdue and passes over it without queueing it late.
            replayer->queueFrame(frame, dispatcher());
        }
        runFrames(1);
    }
    // The touch that was passed over counts as done too; otherwise the replayer would never
    // finish.
    EXPECT_TRUE(replayer->isFinished());
    std::vector<Heard> expected = {{2, TouchPhase::Began, 0, {1, 1}},
                                   {4, TouchPhase::Began, 1, {2, 2}},
                                   {4, TouchPhase::Moved, 1, {3, 3}},
                                   {8, TouchPhase::Ended, 0, {5, 5}}};
    EXPECT_EQ(app.heard, expected);
}

// A run with scripted touches is recorded; its recording played back into a second run makes
// the game hear the same touches in the same frames.
TEST_F(TouchReplayerTest, ARecordedRunPlayedBackDeliversTheSameTouchesInTheSameFrames) {
    ScratchFolder scratch;
    std::filesystem::path path = scratch / "roundtrip.txt";
    struct Scripted {
        long frame;
        TouchPhase phase;
        int id;
        ng::Vec2 at;
    };
    // Covers several touches in one frame, two fingers down at once, a cancelled touch, and values
    // such as 0.1f and 2.0f / 3 that survive the text file only if enough digits are written.
    // Frames count from 1 at the start of the run.
    const std::vector<Scripted> script = {
        {1, TouchPhase::Began, 0, {100, 100}},     {1, TouchPhase::Ended, 0, {100, 100}},
        {4, TouchPhase::Began, 1, {0.1f, 639.9f}}, {5, TouchPhase::Moved, 1, {2.0f / 3, 600}},
        {5, TouchPhase::Began, 2, {1135, 1}},      {9, TouchPhase::Ended, 1, {3, 3}},
        {9, TouchPhase::Cancelled, 2, {1135, 1}},
    };
    constexpr long kFrames = 12;

    ListeningApp recorded;
    {
        // The recorder lives in this block so that it is gone before its file is loaded and before
        // the second run, whose touches would otherwise be recorded as well.
        std::unique_ptr<TouchRecorder> recorder = TouchRecorder::open(path.string(), dispatcher());
        ASSERT_TRUE(recorder);
        long start = ng::Director::getInstance()->getFrameCount();
        ASSERT_EQ(runFor(kFrames, recorded,
                         [&](long frame) {
                             for (const Scripted& touch : script) {
                                 // The script's frame 1 is the first frame after start: with start
                                 // at 12, it is queued when the hook is called with 13.
                                 if (touch.frame == frame - start) {
                                     dispatcher().queueTouch(touch.phase, touch.id, touch.at);
                                 }
                             }
                         }),
                  0);
    }
    // Makes sure the first run really heard the script, in the right frames; without this, two
    // runs that both heard nothing would compare as equal.
    ASSERT_EQ(recorded.heard.size(), script.size());
    for (std::size_t i = 0; i < script.size(); ++i) {
        EXPECT_EQ(recorded.heard[i].frame, script[i].frame) << i;
    }

    // The recording names the Director's frames; this run starts later, so shift them.
    std::unique_ptr<TouchReplayer> replayer = TouchReplayer::load(path.string());
    ASSERT_TRUE(replayer);
    // The number of frames between the starts of the two runs. If the first began at count 0 and
    // ran 12 frames, the shift is 12 - (1 - 1) = 12, and the second run's first frame, 13, asks
    // the replayer for frame 1.
    long shift = ng::Director::getInstance()->getFrameCount() - (recorded.firstFrame() - 1);
    ListeningApp replayed;
    ASSERT_EQ(runFor(kFrames, replayed,
                     [&](long frame) { replayer->queueFrame(frame - shift, dispatcher()); }),
              0);
    EXPECT_EQ(replayed.heard, recorded.heard);
    EXPECT_TRUE(replayer->isFinished());
}

}  // namespace

}  // namespace nestguard

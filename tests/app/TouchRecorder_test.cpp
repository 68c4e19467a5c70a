/*
 * Checks that a TouchRecorder writes the touches the dispatcher delivers to a text file, one line
 * each after a header line, and stops when it is destroyed. Touches are queued on the Director's
 * dispatcher and delivered when the next frame runs, so each test queues first and then calls
 * runFrames. The lines are read back with parseRecordedTouch and compared with what was queued.
 * The recorder's lifetime matters: it records from open until its unique_ptr lets go.
 */
#include "app/TouchRecorder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/LineFields.h"
#include "app/RecordedTouch.h"
#include "engine/director/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/input/Touch.h"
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

// Opens the file afresh on each call, so it sees what has reached the disk at that moment. A file
// that cannot be opened gives an empty list.
std::vector<std::string> readLines(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

class TouchRecorderTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // A field that claims only touches on its left half, so that some go unclaimed.
        ng::Scene* scene = ng::Scene::create();
        ng::Node* field = ng::Node::create();
        scene->addChild(field);
        auto* listener = ng::EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [](ng::Touch* touch, ng::Event*) {
            // With the border at 568, the touches below at x = 100.25 and 110 are claimed and the
            // one at x = 900 is not.
            return touch->getLocation().x < 568;
        };
        dispatcher().addEventListenerWithSceneGraphPriority(listener, field);
        runScene(scene);
    }

    ScratchFolder scratch_;
    std::filesystem::path path_ = scratch_ / "recorder.txt";
};

TEST_F(TouchRecorderTest, WritesEveryDeliveredTouchWithTheFrameItWasDeliveredIn) {
    std::vector<RecordedTouch> expected;
    {
        std::unique_ptr<TouchRecorder> recorder = TouchRecorder::open(path_.string(), dispatcher());
        ASSERT_TRUE(recorder);
        // The count before anything is queued. A touch queued now is delivered in the following
        // frame, hence frame + 1 in the helper below; the counter has to be moved on by hand after
        // each runFrames.
        long frame = ng::Director::getInstance()->getFrameCount();
        auto queue = [&](TouchPhase phase, int id, ng::Vec2 at) {
            dispatcher().queueTouch(phase, id, at);
            expected.push_back({frame + 1, phase, id, at});
        };
        queue(TouchPhase::Began, 0, {100.25f, 200});
        queue(TouchPhase::Began, 1, {900, 300.5f});  // nobody claims it: still recorded
        runFrames(1);
        ++frame;
        runFrames(2);  // frames without touches write nothing
        frame += 2;
        // One third has no exact decimal form, so the comparison at the end holds only if the file
        // keeps enough digits to give back the same float. If the count started at 0, these three
        // touches are expected in frame 4: one frame with touches and two idle ones have passed.
        queue(TouchPhase::Moved, 0, {110, 1.0f / 3});
        queue(TouchPhase::Ended, 0, {110, 1.0f / 3});
        queue(TouchPhase::Cancelled, 1, {900, 300.5f});
        runFrames(1);
        EXPECT_EQ(recorder->getTouchCount(), 5);
    }
    // Once the recorder is gone nothing more is written.
    dispatcher().queueTouch(TouchPhase::Began, 0, {5, 5});
    runFrames(1);

    std::vector<std::string> lines = readLines(path_);
    // One line more than the touches, for the header. The touch queued after the recorder was
    // destroyed would make it two more.
    ASSERT_EQ(lines.size(), expected.size() + 1);
    EXPECT_TRUE(isCommentLine(lines[0])) << lines[0];
    for (std::size_t i = 0; i < expected.size(); ++i) {
        std::optional<RecordedTouch> touch = parseRecordedTouch(lines[i + 1]);
        ASSERT_TRUE(touch) << lines[i + 1];
        EXPECT_EQ(*touch, expected[i]) << lines[i + 1];
    }
}

TEST_F(TouchRecorderTest, EachLineIsOnDiskAsSoonAsItsTouchIsDelivered) {
    std::unique_ptr<TouchRecorder> recorder = TouchRecorder::open(path_.string(), dispatcher());
    ASSERT_TRUE(recorder);
    dispatcher().queueTouch(TouchPhase::Began, 0, {10, 10});
    runFrames(1);
    EXPECT_EQ(readLines(path_).size(), 2u);  // header and the touch, recorder still open
}

TEST_F(TouchRecorderTest, AFileThatCannotBeWrittenGivesNoRecorder) {
    // The parent folder does not exist, and opening a file for writing does not create folders.
    std::filesystem::path nowhere = path_.parent_path() / "no such folder" / "touches.txt";
    EXPECT_FALSE(TouchRecorder::open(nowhere.string(), dispatcher()));
    // And the dispatcher is left without an observer to call.
    dispatcher().queueTouch(TouchPhase::Began, 0, {10, 10});
    // Delivery happens here, so this frame is what would call an observer left behind by the
    // failed open.
    runFrames(1);
}

}  // namespace

}  // namespace nestguard

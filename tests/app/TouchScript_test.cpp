/*
 * Checks touch scripts from their text to the touches they cause. The parsing tests feed lines and
 * whole scripts to the parser and compare the steps, or the exact refusal text, so a reworded
 * message fails here too. The playing tests use a fixture that queues one script frame, then runs
 * one engine frame, while listeners note what arrives under the script's frame number. Finger ids
 * and long drags are instead checked against a bare dispatcher with an observer, where frames can
 * be skipped at will. In both, a frame has to be queued before the dispatcher delivers it.
 */
#include "app/TouchScript.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/director/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/input/Touch.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "support/EngineTest.h"
#include "support/ScratchFolder.h"
#include "support/Vec2Near.h"

namespace nestguard {

namespace {

using ng::TouchPhase;
using ng::Vec2;

// The director's dispatcher, the one that listeners in the running scene are registered with.
// handOver hides this function behind a local dispatcher of the same name.
ng::EventDispatcher& dispatcher() {
    return *ng::Director::getInstance()->getEventDispatcher();
}

// The expected steps list frame, kind, name, start point, end point and drag length; what a kind
// does not use stays empty or zero. Leading blanks, a tab between words and a trailing carriage
// return are accepted, so a script with CRLF line ends reads the same. A numeric target such as
// 10016 stays text in the step.
TEST(ScriptStep, ReadsTheThreeKindsOfStep) {
    using Kind = ScriptStep::Kind;
    struct Case {
        const char* line;
        ScriptStep step;
    };
    const Case cases[] = {
        {"12 tap start", {12, Kind::Tap, "start", {}, {}, 0}},
        {"  3\ttap 10016\r", {3, Kind::Tap, "10016", {}, {}, 0}},
        {"7 touch 568 320.5", {7, Kind::Touch, "", {568, 320.5f}, {}, 0}},
        {"9 drag 100 200 300 -40 15", {9, Kind::Drag, "", {100, 200}, {300, -40}, 15}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        std::optional<ScriptStep> step = parseScriptStep(c.line);
        ASSERT_TRUE(step);
        EXPECT_EQ(*step, c.step);
    }
}

// Each line breaks one rule: a frame is a whole number from 1 up, the kind is known, the count of
// words fits the kind exactly, coordinates are finite numbers, and a drag lasts a whole number of
// frames, at least 1. "5 tap a b" fails because a name is a single word.
TEST(ScriptStep, RefusesLinesThatAreNoStep) {
    for (const char* line : {"tap start", "0 tap start", "-4 touch 1 2", "5", "5 tap", "5 tap a b",
                             "5 press start", "5 touch 1", "5 touch 1 2 3", "5 touch x 2",
                             "5 touch 1 nan", "5 touch inf 2", "5 drag 1 2 3 4", "5 drag 1 2 3 4 0",
                             "5 drag 1 2 3 4 2.5", "5 drag 1 2 3 4 5 6", "5.5 touch 1 2"}) {
        SCOPED_TRACE(line);
        EXPECT_FALSE(parseScriptStep(line));
    }
}

TEST(TouchScriptText, ABrokenLineOrOneGoingBackRefusesTheScriptNamingTheLine) {
    struct Case {
        const char* text;
        const char* reason;
    };
    const Case cases[] = {
        {"# taps\n5 tap start\n\n6 tap stat rt\n",
         "the touch script s.txt line 4 is not a step (FRAME tap NAME, FRAME touch X Y or FRAME "
         "drag X1 Y1 X2 Y2 FRAMES): \"6 tap stat rt\""},
        {"5 tap start\n4 touch 1 1\n",
         "the touch script s.txt line 2 goes back to frame 4 after frame 5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        EXPECT_FALSE(TouchScript::fromText(c.text, "s.txt", error));
        EXPECT_EQ(error, c.reason);
    }
}

// A refusal names the line and what is wrong with it in one line a terminal shows as text.
TEST(TouchScriptText, ARefusalQuotesAShortExcerptOfTheLineWithControlsEscaped) {
    const std::string longName(5000, 'n');
    struct Case {
        std::string text;
        std::string quoted;
    };
    // The excerpt holds 80 characters of the line: "5 tap " takes 6, which leaves 74 of the long
    // name. Only the control bytes are escaped, so "[2J" stays readable. Well-formed UTF-8 such as
    // c3 a4 passes through, while c2 9b, a control character in two bytes, and the stray ff are
    // written as hex. Quotes and backslashes get a backslash, so the end of the quotation is
    // unambiguous.
    const Case cases[] = {
        {"5 tap a b\x1b[2J\x07", "\"5 tap a b\\x1b[2J\\x07\""},
        {std::string("5 tap ").append(longName).append(" x"),
         std::string("\"5 tap ").append(longName, 0, 74).append("\"...")},
        {"5 t\xc3\xa4p \xc2\x9b\xff \"q\" \\", "\"5 t\xc3\xa4p \\xc2\\x9b\\xff \\\"q\\\" \\\\\""},
        // Cut after 80 characters, not inside the 81st.
        {std::string(78, '1').append(" \xe4\xb8\x80\xe4\xb8\x80"),
         std::string("\"").append(78, '1').append(" \xe4\xb8\x80\"...")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.quoted);
        std::string error;
        EXPECT_FALSE(TouchScript::fromText(c.text, "s.txt", error));
        EXPECT_EQ(error,
                  "the touch script s.txt line 1 is not a step (FRAME tap NAME, FRAME touch X Y or "
                  "FRAME drag X1 Y1 X2 Y2 FRAMES): " +
                      c.quoted);
    }
}

// `count` touches at (1, 1) in `frame`.
std::string touches(std::size_t count, long frame) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i) {
        text += std::to_string(frame) + " touch 1 1\n";
    }
    return text;
}

// Tests both sides of each bound: what just fits is accepted, and one more is refused with the
// line that went over.
TEST(TouchScriptText, AStepPastABoundRefusesTheScript) {
    // One touch per frame, so this script reaches the limit on steps without coming near the limit
    // on fingers.
    std::string steps;
    for (std::size_t i = 1; i <= TouchScript::kMaxSteps; ++i) {
        steps += std::to_string(i) + " touch 1 1\n";
    }
    // A drag's finger is down until the frame after its last move.
    const std::string fingers =
        "1 drag 0 0 1 1 10\n" + touches(TouchScript::kMaxFingersDown - 1, 11);
    std::string error;
    // The drag starts in frame 1 and makes its last move in frame 11, where 999 touches join it:
    // 1000 fingers, just allowed. By frame 12 they have all lifted, so one more touch fits there,
    // while the same touch in frame 11 is refused below.
    for (const std::string& text : {steps, fingers + "12 touch 1 1\n"}) {
        EXPECT_TRUE(TouchScript::fromText(text, "s.txt", error)) << error;
    }
    struct Case {
        std::string text;
        std::string reason;
    };
    const Case cases[] = {
        {"10000000 touch 1 1\n10000001 touch 1 1\n",
         "line 2 names frame 10000001, past the last a script may name (10000000)"},
        {"9223372036854775806 touch 1 1\n",
         "line 1 names frame 9223372036854775806, past the last a script may name (10000000)"},
        {"1 drag 1 1 2 2 10000000\n60 drag 1 1 2 2 100000000\n",
         "line 2 drags over 100000000 frames, more than a drag may last (10000000)"},
        {steps + "100000 tap go\n", "line 100001 is one step more than a script may hold (100000)"},
        {touches(TouchScript::kMaxFingersDown + 1, 3),
         "line 1001 puts down a finger in frame 3 while 1000 are down, the most a script may hold"},
        {fingers + "11 touch 1 1\n",
         "line 1001 puts down a finger in frame 11 while 1000 are down, the most a script may "
         "hold"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        EXPECT_FALSE(TouchScript::fromText(c.text, "s.txt", error));
        EXPECT_EQ(error, "the touch script s.txt " + c.reason);
    }
}

TEST(TouchScriptText, AFileThatCannotBeReadGivesNoScript) {
    ScratchFolder scratch;
    // The second path is the scratch folder itself: it exists, but a folder has to be refused with
    // the same message as a missing file.
    for (const std::filesystem::path& path : {(scratch / "no_such_script.txt"), scratch.path()}) {
        std::string error;
        EXPECT_FALSE(TouchScript::load(path.string(), error));
        EXPECT_EQ(error,
                  "cannot read the touch script " + path.string() + " (not a readable file)");
    }
}

TEST(TouchScriptText, ReadsAScriptFile) {
    ScratchFolder scratch;
    std::filesystem::path path = (scratch / "script.txt");
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // load opens the file.
    std::ofstream(path) << "2 touch 1 2\n3 tap go\n";
    std::string error;
    std::unique_ptr<TouchScript> script = TouchScript::load(path.string(), error);
    ASSERT_TRUE(script) << error;
    EXPECT_EQ(script->getSteps().size(), 2u);
}

// What a listener heard, in the script's frames.
struct Heard {
    long frame;
    TouchPhase phase;
    int id;
    Vec2 at;
    // Lets whole lists be compared with EXPECT_EQ, so the order of the entries counts as well as
    // their contents.
    bool operator==(const Heard&) const = default;
};

// A running scene with buttons and plain nodes to tap, and a field behind them that hears
// every touch nobody else claims.
class TouchScriptTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene_ = ng::Scene::create();
        field_ = ng::Node::create();
        field_->setContentSize({1136, 640});
        // Order -1 puts the field behind the buttons, which are added at the default order, so a
        // button gets a touch first and the field hears only what is left over.
        scene_->addChild(field_, -1);
        listen(field_, false);
        runScene(scene_);
    }

    // A 100 x 40 button centred at `at`, counting the taps it reports.
    ng::Button* addButton(const std::string& name, Vec2 at, ng::Node* parent = nullptr) {
        ng::Button* button = ng::Button::create("button.png");
        button->setContentSize({100, 40});
        button->setAnchorPoint({0.5f, 0.5f});
        button->setPosition(at);
        button->setName(name);
        // The name is captured by value because the callback runs long after this call has
        // returned. Only Ended counts, so a press is recorded when the finger lifts, not when it
        // lands.
        button->addTouchEventListener([this, name](ng::Ref*, ng::TouchEventType type) {
            if (type == ng::TouchEventType::Ended) {
                pressed_.push_back(name);
            }
        });
        (parent != nullptr ? parent : scene_)->addChild(button);
        return button;
    }

    // Writes down, in the script's frames, what reaches `node` (which claims only touches
    // inside its box when `inside` is set).
    void listen(ng::Node* node, bool inside) {
        auto* listener = ng::EventListenerTouchOneByOne::create();
        // A claimed touch goes no further, so one touch is not noted both by a node in front and
        // by the field behind it.
        listener->setSwallowTouches(true);
        auto note = [this](TouchPhase phase, ng::Touch* touch) {
            heard_.push_back({frame_, phase, touch->getId(), touch->getLocation()});
        };
        listener->onTouchBegan = [note, node, inside](ng::Touch* touch, ng::Event*) {
            // The box test is done in the node's own space, so it holds wherever the node sits:
            // for a 40 x 40 pad at (580, 200), a touch at (600, 220) becomes (20, 20), which is
            // inside. Returning false leaves the touch to the listeners behind.
            Vec2 local = node->convertToNodeSpace(touch->getLocation());
            ng::Size size = node->getContentSize();
            if (inside && !ng::Rect(0, 0, size.width, size.height).containsPoint(local)) {
                return false;
            }
            note(TouchPhase::Began, touch);
            return true;
        };
        listener->onTouchMoved = [note](ng::Touch* t, ng::Event*) { note(TouchPhase::Moved, t); };
        listener->onTouchEnded = [note](ng::Touch* t, ng::Event*) { note(TouchPhase::Ended, t); };
        dispatcher().addEventListenerWithSceneGraphPriority(listener, node);
    }

    // Plays `text` for `frames` frames; the reason of a stop lands in error_.
    bool play(const std::string& text, long frames) {
        std::unique_ptr<TouchScript> script = TouchScript::fromText(text, "test", error_);
        EXPECT_TRUE(script) << error_;
        bool going = true;
        // The member frame_ is the loop counter because the listeners stamp their notes with it.
        for (frame_ = 1; script && frame_ <= frames; ++frame_) {
            // The touches are queued before the frame runs, so they arrive in that very frame.
            // After a failed step the short circuit keeps the script from being asked again, but
            // the remaining frames still run, which would bring out any touch wrongly left in the
            // queue.
            going = going && script->queueFrame(frame_, dispatcher(), error_);
            runFrames(1);
        }
        return going;
    }

    std::vector<std::string> tapNames() const {
        std::vector<std::string> names;
        for (const nlohmann::json& event : events("tap")) {
            names.push_back(event.value("name", ""));
        }
        return names;
    }

    ng::Scene* scene_ = nullptr;
    ng::Node* field_ = nullptr;
    long frame_ = 0;
    std::vector<Heard> heard_;
    std::vector<std::string> pressed_;
    std::string error_;
};

TEST_F(TouchScriptTest, TapsANamedButtonAtItsCentreThroughTheDispatcher) {
    ng::Node* panel = ng::Node::create();
    panel->setPosition(200, 100);
    panel->setScale(2);
    scene_->addChild(panel);
    addButton("start", {150, 100}, panel);  // on screen: centred at (500, 300), 200 x 80
    EXPECT_TRUE(play("3 tap start\n", 6));
    EXPECT_EQ(pressed_, std::vector<std::string>{"start"});
    EXPECT_EQ(tapNames(), std::vector<std::string>{"start"});
    EXPECT_EQ(events("tap").front()["frame"], 3) << "logged in the frame the finger lands in";
    EXPECT_TRUE(heard_.empty()) << "the button swallowed the touch";
}

TEST_F(TouchScriptTest, AFingerGoesDownInItsFrameAndUpInTheNext) {
    ng::Node* pad = ng::Node::create();
    pad->setContentSize({40, 40});
    pad->setPosition(580, 200);
    pad->setTag(77);
    scene_->addChild(pad);
    listen(pad, true);
    // The pad is found by its tag and tapped at its centre, (580 + 20, 200 + 20). The drag covers
    // (300, 600) in 3 frames, so it moves by (100, 200) in each of frames 7 to 9 and lifts in
    // frame 10. Id 100 is used again once its finger is up; the touch in frame 7 gets 101 because
    // the drag still holds 100.
    EXPECT_TRUE(play("2 touch 10 20\n4 tap 77\n6 drag 100 100 400 700 3\n7 touch 30 30\n", 12));
    std::vector<Heard> expected = {
        {2, TouchPhase::Began, 100, {10, 20}},
        {3, TouchPhase::Ended, 100, {10, 20}},
        {4, TouchPhase::Began, 100, {600, 220}},
        {5, TouchPhase::Ended, 100, {600, 220}},
        {6, TouchPhase::Began, 100, {100, 100}},
        {7, TouchPhase::Moved, 100, {200, 300}},
        // A second finger while the drag goes on.
        {7, TouchPhase::Began, 101, {30, 30}},
        {8, TouchPhase::Moved, 100, {300, 500}},
        {8, TouchPhase::Ended, 101, {30, 30}},
        {9, TouchPhase::Moved, 100, {400, 700}},
        {10, TouchPhase::Ended, 100, {400, 700}},
    };
    EXPECT_EQ(heard_, expected);
    EXPECT_EQ(tapNames(), std::vector<std::string>{"77"});
}

// The touches a script hands a dispatcher of its own, frame by frame, no scene running.
struct Handed {
    long frame;
    TouchPhase phase;
    int id;
    Vec2 at;
    bool operator==(const Handed&) const = default;
};

// Plays only the listed frames, which may leave gaps. The list has to reach the frame in which the
// last finger lifts, or the closing isFinished check fails. Scripts given here hold touches and
// drags, which need no scene to find a target in.
std::vector<Handed> handOver(const std::string& text, const std::vector<long>& frames) {
    std::string error;
    std::unique_ptr<TouchScript> script = TouchScript::fromText(text, "test", error);
    EXPECT_TRUE(script) << error;
    std::vector<Handed> handed;
    ng::EventDispatcher dispatcher;
    long frame = 0;
    dispatcher.setTouchObserver([&](TouchPhase phase, int id, Vec2 at) {
        handed.push_back({frame, phase, id, at});
    });
    for (long each : frames) {
        // The observer reads this variable by reference, so it is set before anything is queued or
        // dispatched for the frame.
        frame = each;
        EXPECT_TRUE(script && script->queueFrame(frame, dispatcher, error)) << error;
        dispatcher.dispatchQueued();
        // The touches the dispatcher made, as a frame of the game would let them go.
        ng::AutoreleasePool::getInstance().clear();
    }
    EXPECT_TRUE(script && script->isFinished());
    return handed;
}

// The longest drag a script may ask is moved frame by frame as its frames come; frames the
// runner passes over move the finger straight to where it is due.
TEST(TouchScriptFingers, ADragIsMovedAsItsFramesComeAndCatchesUpOnFramesPassedOver) {
    const long last = 2 + TouchScript::kMaxDragFrames;
    // One frame of this drag moves the finger by 1000 / 10000000 = 0.0001. Frame last / 2 + 1 is
    // 5000002, which is 5000000 frames after the start and so exactly halfway. Frame 1 comes
    // before the drag and hands over nothing; the lift, due in last + 1, comes in the next frame
    // asked for, last + 5.
    const std::vector<Handed> handed =
        handOver("2 drag 0 0 1000 -1000 10000000\n", {1, 2, 3, 4, last / 2 + 1, last, last + 5});
    const std::vector<Handed> expected = {
        {2, TouchPhase::Began, 100, {0, 0}},
        {3, TouchPhase::Moved, 100, {0.0001f, -0.0001f}},
        {4, TouchPhase::Moved, 100, {0.0002f, -0.0002f}},
        {last / 2 + 1, TouchPhase::Moved, 100, {500, -500}},
        {last, TouchPhase::Moved, 100, {1000, -1000}},
        {last + 5, TouchPhase::Ended, 100, {1000, -1000}},
    };
    // Stops the test on a wrong count, since the loop below indexes both lists. The fields are
    // compared one by one because the interpolated positions are only near the expected ones.
    ASSERT_EQ(handed.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(handed[i].frame, expected[i].frame);
        EXPECT_EQ(handed[i].phase, expected[i].phase);
        EXPECT_EQ(handed[i].id, expected[i].id);
        EXPECT_THAT(handed[i].at, Vec2Near(expected[i].at));
    }
}

// As many fingers as a script may hold, put down in one frame, take the ids from
// kFirstFingerId up, one each; once they lift, the next step's finger takes the lowest id
// again, and one that lifts later keeps its id meanwhile.
TEST(TouchScriptFingers, FingersTakeTheLowestFreeIds) {
    const std::size_t most = TouchScript::kMaxFingersDown;
    std::string text;
    for (std::size_t i = 0; i + 1 < most; ++i) {
        text += "3 touch " + std::to_string(i) + " 0\n";
    }
    text += "3 drag 9 9 9 9 1\n4 touch 5 5\n";
    const std::vector<Handed> handed = handOver(text, {1, 2, 3, 4, 5, 6});
    // With most at 1000, frame 3 gives 1000 landings, frame 4 gives 999 lifts, the drag's move and
    // the new finger's landing, and frame 5 gives two lifts: 2003 in all.
    ASSERT_EQ(handed.size(), 2 * most + 3);
    const int last = TouchScript::kFirstFingerId + static_cast<int>(most) - 1;
    for (std::size_t i = 0; i + 1 < most; ++i) {
        const int id = TouchScript::kFirstFingerId + static_cast<int>(i);
        ASSERT_EQ(handed[i], (Handed{3, TouchPhase::Began, id, {static_cast<float>(i), 0}}));
        ASSERT_EQ(handed[most + i], (Handed{4, TouchPhase::Ended, id, {static_cast<float>(i), 0}}));
    }
    EXPECT_EQ(handed[most - 1], (Handed{3, TouchPhase::Began, last, {9, 9}}));
    // The last four entries follow the 999 lifts. The lifts come before the new landing in frame
    // 4, which is what frees the first id for it. The drag still reports a move although it starts
    // and ends at (9, 9).
    const std::vector<Handed> after(handed.end() - 4, handed.end());
    EXPECT_EQ(after,
              (std::vector<Handed>{{4, TouchPhase::Moved, last, {9, 9}},
                                   {4, TouchPhase::Began, TouchScript::kFirstFingerId, {5, 5}},
                                   {5, TouchPhase::Ended, last, {9, 9}},
                                   {5, TouchPhase::Ended, TouchScript::kFirstFingerId, {5, 5}}}));
}

TEST_F(TouchScriptTest, TakesTheFirstOfANameThatCanBeTapped) {
    addButton("ok", {100, 100})->setVisible(false);
    addButton("ok", {300, 100})->setEnabled(false);
    addButton("ok", {500, 100});
    // A plain node of the name comes after every widget of it.
    ng::Node* plain = ng::Node::create();
    plain->setName("ok");
    plain->setContentSize({10, 10});
    scene_->addChild(plain, -2);
    listen(plain, false);
    // The first button is hidden and the second disabled, so the third is pressed. The plain node
    // listens and could be tapped itself; had it been chosen, the touch would have missed the
    // buttons and left an entry in heard_.
    EXPECT_TRUE(play("1 tap ok\n", 3));
    EXPECT_EQ(pressed_, std::vector<std::string>{"ok"});
    EXPECT_TRUE(heard_.empty());
}

TEST_F(TouchScriptTest, ATapOnNothingThatCanBeTappedStopsTheScript) {
    addButton("hidden", {100, 100})->setVisible(false);
    ng::Node* parent = ng::Node::create();
    parent->setVisible(false);
    scene_->addChild(parent);
    addButton("inHiddenPanel", {200, 100}, parent);
    addButton("disabled", {300, 100})->setEnabled(false);
    addButton("touchOff", {400, 100})->setTouchEnabled(false);
    ng::Node* deaf = ng::Node::create();
    deaf->setName("deaf");
    deaf->setTag(5);
    scene_->addChild(deaf);
    struct Case {
        const char* name;
        const char* reason;
    };
    // "inHiddenPanel" is visible itself but its parent is not. "deaf" lies directly in the scene,
    // not in the field, so the field's listener does not make it tappable; "5" finds the same node
    // by its tag.
    const Case cases[] = {
        {"nowhere", "no widget or node of that name or tag is on screen"},
        {"-1", "no widget or node of that name or tag is on screen"},
        {"hidden", "it is hidden"},
        {"inHiddenPanel", "it is hidden"},
        {"disabled", "it takes no touches (disabled, or nothing listens)"},
        {"touchOff", "it takes no touches (disabled, or nothing listens)"},
        {"deaf", "it takes no touches (disabled, or nothing listens)"},
        {"5", "it takes no touches (disabled, or nothing listens)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        heard_.clear();
        std::string name = c.name;
        // The second step would land on the field, away from the buttons, and be heard there, so
        // an empty heard_ shows that the script really stopped at the failed tap.
        EXPECT_FALSE(play("1 tap " + name + "\n2 touch 50 50\n", 4));
        EXPECT_EQ(error_, "cannot tap \"" + name + "\": " + c.reason);
        EXPECT_TRUE(heard_.empty()) << "nothing after the failed step is played";
    }
    EXPECT_TRUE(pressed_.empty());
    EXPECT_TRUE(tapNames().empty());
}

}  // namespace

}  // namespace nestguard

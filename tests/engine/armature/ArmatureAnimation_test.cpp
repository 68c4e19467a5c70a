/*
 * Drives the playhead of a skeleton's movements and checks the frame index, the pose and the
 * reported events. The fixture builds the "hero" armature in a running scene and records both
 * kinds of callback in lists that the tests compare or count. Movements advance at 30 frames per
 * second times the speed scale, while runFrames moves game time by steps of a chosen length. Tests
 * that run several cases on the one hero clear the lists before play, because play itself leads to
 * a Start event.
 */
#include "engine/armature/ArmatureAnimation.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/armature/Armature.h"
#include "engine/scene/Scene.h"
#include "support/EngineTest.h"
#include "support/HeroSkeleton.h"
#include "support/ScratchFolder.h"

namespace nestguard {

using ng::Armature;
using ng::ArmatureAnimation;
using ng::MovementEventType;

namespace {

// One call of the frame event callback. origin is the frame at which the event is set, current the
// frame the playhead had reached when it was reported. The two differ when a long step passes the
// event.
struct FrameEvent {
    std::string bone;
    std::string name;
    int origin;
    int current;
    bool operator==(const FrameEvent&) const = default;
};

// One call of the movement event callback. The defaulted comparison lets a whole list be checked
// at once, order included.
struct MovementEvent {
    MovementEventType type;
    std::string movement;
    bool operator==(const MovementEvent&) const = default;
};

// GoogleTest finds this operator through the argument's namespace and uses it for failed
// comparisons, printing for example "stepA@5/7 on body" instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const FrameEvent& e) {
    return out << e.name << "@" << e.origin << "/" << e.current << " on " << e.bone;
}

std::ostream& operator<<(std::ostream& out, const MovementEvent& e) {
    return out << static_cast<int>(e.type) << " " << e.movement;
}

// Gives each test a hero in a running scene with nothing playing yet, and records its events. A
// test may replace a callback, after which the matching list is no longer filled by the fixture.
class ArmatureAnimationTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The manager is a singleton and keeps the first data registered under a name, so
        // leftovers have to go before the hero is installed. The hero must be installed before
        // Armature::create can find it by name.
        ng::ArmatureDataManager::getInstance()->removeAll();
        installHero(assets_);
        scene_ = ng::Scene::create();
        hero_ = Armature::create("hero");
        scene_->addChild(hero_);
        runScene(scene_);
        animation_ = hero_->getAnimation();
        // Both callbacks capture the fixture, so they must not be called after the test object is
        // gone.
        animation_->setFrameEventCallFunc(
            [this](ng::Bone* bone, const std::string& name, int origin, int current) {
                frameEvents_.push_back({bone->getName(), name, origin, current});
            });
        animation_->setMovementEventCallFunc(
            [this](Armature* armature, MovementEventType type, const std::string& movement) {
                EXPECT_EQ(armature, hero_);
                movementEvents_.push_back({type, movement});
            });
    }
    void TearDown() override {
        EngineTest::TearDown();
        // Empties the shared manager again so that no skeleton is carried over into the next test.
        ng::ArmatureDataManager::getInstance()->removeAll();
    }

    // Counts by event name alone, whichever bone reported it. The overload below counts movement
    // events by type.
    int count(const std::string& eventName) const {
        int n = 0;
        for (const auto& e : frameEvents_) {
            n += e.name == eventName ? 1 : 0;
        }
        return n;
    }
    int count(MovementEventType type) const {
        int n = 0;
        for (const auto& e : movementEvents_) {
            n += e.type == type ? 1 : 0;
        }
        return n;
    }
    // Maps the bone's own origin into the armature's space, so the result shows the pose including
    // the fraction between two frames, which the whole-numbered frame index hides.
    float bodyX() const {
        return hero_->getBone("body")->getBoneToArmatureTransform().apply({0, 0}).x;
    }

    ScratchFolder assets_{ScratchFolder::kAssets};
    ng::Scene* scene_ = nullptr;
    Armature* hero_ = nullptr;
    ArmatureAnimation* animation_ = nullptr;
    std::vector<FrameEvent> frameEvents_;
    std::vector<MovementEvent> movementEvents_;
};

TEST_F(ArmatureAnimationTest, PlaysAMovementByNameAtThirtyFramesPerSecond) {
    EXPECT_EQ(animation_->getCurrentMovementID(), "");
    EXPECT_FALSE(animation_->isPlaying());
    animation_->play("walk");
    EXPECT_EQ(animation_->getCurrentMovementID(), "walk");
    EXPECT_TRUE(animation_->isPlaying());
    runFrames(7);  // 3.5 frames at 60 frames per second of the game
    // 7 / 60 s * 30 = 3.5 frames. The index drops the fraction, while the pose lies between the
    // keys and keeps it.
    EXPECT_EQ(animation_->getCurrentFrameIndex(), 3);
    EXPECT_NEAR(bodyX(), 3.5f, 1e-3f);

    animation_->play("no such movement");
    EXPECT_EQ(animation_->getCurrentMovementID(), "walk") << "an unknown name changes nothing";
    animation_->playWithIndex(3);
    EXPECT_EQ(animation_->getCurrentMovementID(), "attack");
    // An index past the last movement is ignored just as an unknown name is, and "attack" goes on.
    animation_->playWithIndex(99);
    EXPECT_EQ(animation_->getCurrentMovementID(), "attack");
    EXPECT_EQ(animation_->getCurrentFrameIndex(), 0);
}

TEST_F(ArmatureAnimationTest, SpeedScaleMultipliesTheRate) {
    struct Case {
        float scale;
        int frameAfterQuarterSecond;  // 7.5 frames at speed 1
    };
    const float kInfinity = std::numeric_limits<float>::infinity();
    const float kNan = std::numeric_limits<float>::quiet_NaN();
    // The index is 7.5 times the scale, rounded down: 0.5 gives 3.75 and so 3, and 2 gives 15, the
    // last frame of "attack". Scales that are negative, infinite or not a number must hold the
    // playhead at 0.
    for (Case c : {Case{1, 7}, Case{2, 15}, Case{0.5f, 3}, Case{0, 0}, Case{-1, 0},
                   Case{kInfinity, 0}, Case{kNan, 0}}) {
        SCOPED_TRACE(c.scale);
        // Starts again from frame 0, since the case before has moved the playhead. It keeps the
        // last speed, so the scale is set anew each time.
        animation_->play("attack");
        animation_->setSpeedScale(c.scale);
        runFrames(1, 0.25f);
        EXPECT_EQ(animation_->getCurrentFrameIndex(), c.frameAfterQuarterSecond);
    }
    EXPECT_EQ(animation_->getSpeedScale(), 0) << "a negative or endless scale is taken as 0";
    animation_->setSpeedScale(1);
    animation_->play("walk");
    EXPECT_EQ(animation_->getSpeedScale(), 1) << "playing keeps the speed";
}

TEST_F(ArmatureAnimationTest, GoToAFrameAndPlayOn) {
    animation_->play("attack");
    runFrames(1, 0.1f);
    // The playhead stood at 3. The jump sets it to 6 without any time passing, and 0.125 s then
    // adds 3.75 frames, giving 9.75.
    animation_->gotoAndPlay(6);
    EXPECT_EQ(animation_->getCurrentFrameIndex(), 6);
    runFrames(1, 0.125f);
    EXPECT_EQ(animation_->getCurrentFrameIndex(), 9) << "6 + 3.75";

    animation_->play("walk");
    animation_->gotoAndPlay(4);
    EXPECT_NEAR(bodyX(), 4, 1e-3f) << "the pose follows the jump at once";
    animation_->gotoAndPause(7);
    // Time that passes while paused must not be saved up: after resume, 0.05 s adds only 1.5
    // frames, from 7 to 8.5.
    runFrames(5);
    EXPECT_EQ(animation_->getCurrentFrameIndex(), 7);
    EXPECT_FALSE(animation_->isPlaying());
    animation_->resume();
    runFrames(1, 0.05f);
    EXPECT_EQ(animation_->getCurrentFrameIndex(), 8);

    animation_->gotoAndPlay(500);
    EXPECT_EQ(animation_->getCurrentFrameIndex(), 10) << "clamped to the movement's end";
    // Jumps are limited to the range from 0 to the movement's length, here 10.
    animation_->gotoAndPlay(-3);
    EXPECT_EQ(animation_->getCurrentFrameIndex(), 0);
}

TEST_F(ArmatureAnimationTest, GoToFrameIsFrameAccurateForStretchedLoops) {
    // A skill animation repeats frames 6..15 of a 20-frame movement: reaching frame 6 at speed
    // 1 takes 6/30 s, then at speed 0.75 each pass of 9 frames takes 0.4 s.
    assets_.write("skill.ExportJson", R"({ "armatures": [ { "name": "skill", "bones": [
        { "name": "b" } ], "movements": [ { "name": "012", "frames": 20,
        "events": [ { "frame": 6, "name": "loopStart" }, { "frame": 16, "name": "closing" } ] }
        ] } ] })");
    ASSERT_TRUE(ng::ArmatureDataManager::getInstance()->addArmatureFileInfo("skill.ExportJson"));
    Armature* skill = Armature::create("skill");
    scene_->addChild(skill);
    ArmatureAnimation* animation = skill->getAnimation();
    std::vector<std::pair<std::string, int>> seen;
    animation->setFrameEventCallFunc([&](ng::Bone*, const std::string& name, int, int current) {
        seen.emplace_back(name, current);
    });
    animation->play("012");
    runFrames(1, 0.2f);
    EXPECT_EQ(animation->getCurrentFrameIndex(), 6);
    // 9 frames in 0.4 s are 22.5 frames per second, which is 0.75 of the normal 30.
    animation->setSpeedScale(9.0f / 30 / 0.4f);
    for (int pass = 0; pass < 2; ++pass) {
        // Four steps of 2.25 frames lead from 6 to 15, one short of "closing" at 16. Jumping back
        // here keeps that event from being reported while the loop repeats.
        runFrames(4, 0.1f);
        EXPECT_EQ(animation->getCurrentFrameIndex(), 15);
        animation->gotoAndPlay(6);
    }
    // Leaves the loop in the middle, at frame 10.5. The jump to 16 reports nothing by itself;
    // "closing" follows with the next step, which moves only 0.3 frames.
    runFrames(2, 0.1f);
    animation->gotoAndPlay(16);
    animation->setSpeedScale(1);
    runFrames(1, 0.01f);
    EXPECT_EQ(animation->getCurrentFrameIndex(), 16);
    using Seen = std::vector<std::pair<std::string, int>>;
    // After a jump to frame 6 the next frame plays 2.25 frames on: the event at frame 6 is
    // reported from frame 8.
    EXPECT_EQ(seen, (Seen{{"loopStart", 6}, {"loopStart", 8}, {"loopStart", 8}, {"closing", 16}}))
        << "each restart at frame 6 passes the loop start again";
}

TEST_F(ArmatureAnimationTest, MovementLengthInFrames) {
    EXPECT_EQ(animation_->getMovementDuration("attack"), 15);
    EXPECT_EQ(animation_->getMovementDuration("walk"), 10);
    // An unknown name has length 0 and is not an error.
    EXPECT_EQ(animation_->getMovementDuration("missing"), 0);
    EXPECT_EQ(animation_->getMovementCount(), 5);
    animation_->play("shoot");
    ASSERT_NE(animation_->getCurrentMovementData(), nullptr);
    EXPECT_EQ(animation_->getCurrentMovementData()->getRawDuration(), 6);
}

TEST_F(ArmatureAnimationTest, FrameEventsFireOncePerPassWhateverTheFrameTime) {
    // 1.1 s is 33 frames: three whole passes of "walk" and three frames into a fourth.
    struct Case {
        float dt;
        int steps;
    };
    // Every case adds up to 1.1 s, from 66 small steps to a single one that has to run through
    // three loop ends by itself. The counts must not depend on how the time is cut.
    for (Case c : {Case{1.0f / 60, 66}, Case{1.0f / 30, 33}, Case{0.1f, 11}, Case{0.275f, 4},
                   Case{0.55f, 2}, Case{1.1f, 1}}) {
        SCOPED_TRACE(c.dt);
        frameEvents_.clear();
        movementEvents_.clear();
        animation_->play("walk");
        runFrames(c.steps, c.dt);
        // "step0" lies on frame 0 and so fires at frames 0, 10, 20 and 30. The others lie later in
        // the movement, and the fourth pass has only come to frame 3.
        EXPECT_EQ(count("step0"), 4);
        EXPECT_EQ(count("stepA"), 3);
        EXPECT_EQ(count("stepB"), 3);
        EXPECT_EQ(count("late"), 3);
        EXPECT_EQ(count(MovementEventType::LoopComplete), 3);
        EXPECT_EQ(count(MovementEventType::Start), 1);
        EXPECT_EQ(count(MovementEventType::Complete), 0);
        EXPECT_EQ(animation_->getCurrentFrameIndex(), 3);
    }
}

TEST_F(ArmatureAnimationTest, AnAbsurdSpeedCannotHangTheFrame) {
    animation_->play("walk");
    animation_->setSpeedScale(1e30f);
    runFrames(1);
    EXPECT_TRUE(animation_->isPlaying());
    // One update plays at most this many passes. Time beyond that is dropped and not carried over,
    // so the playhead still ends inside the movement.
    EXPECT_EQ(count(MovementEventType::LoopComplete), ArmatureAnimation::kMaxPassesPerUpdate);
    EXPECT_EQ(count("stepA"), ArmatureAnimation::kMaxPassesPerUpdate);
    EXPECT_LT(animation_->getCurrentFrameIndex(), 10);
}

TEST_F(ArmatureAnimationTest, ALongFrameReportsTheOriginAndTheCurrentFrame) {
    animation_->play("walk");
    runFrames(1, 0.25f);  // to frame 7.5 in one step
    using Events = std::vector<FrameEvent>;
    EXPECT_EQ(frameEvents_,
              (Events{{"body", "step0", 0, 7}, {"body", "stepA", 5, 7}, {"body", "stepB", 5, 7}}));
    frameEvents_.clear();
    runFrames(1, 0.25f);  // to frame 15, i.e. 5 of the second pass
    // "late" belongs to the pass that is ending, so its current frame is the end, 10, while the
    // events of the new pass report 5. An event exactly on the frame reached, as here at 5, counts
    // as passed.
    EXPECT_EQ(frameEvents_, (Events{{"gun", "late", 9, 10},
                                    {"body", "step0", 0, 5},
                                    {"body", "stepA", 5, 5},
                                    {"body", "stepB", 5, 5}}));
}

TEST_F(ArmatureAnimationTest, OnceStopsAtTheEndAndLoopWraps) {
    struct Case {
        const char* movement;
        int loop;
        bool loops;
    };
    // The third argument of play decides about looping: -1 takes the movement's own setting, 0
    // plays once and 1 loops. "walk" loops by itself and "shoot" does not, so both settings are
    // overridden once.
    for (Case c : {Case{"shoot", -1, false}, Case{"walk", -1, true}, Case{"walk", 0, false},
                   Case{"shoot", 1, true}}) {
        SCOPED_TRACE(std::string(c.movement) + " loop " + std::to_string(c.loop));
        frameEvents_.clear();
        movementEvents_.clear();
        animation_->play(c.movement, -1, c.loop);
        int frames = animation_->getMovementDuration(c.movement);
        // The extra thousandth makes sure that rounding does not leave the last pass just short of
        // its end: 30 steps give 30.03 frames for "walk".
        runFrames(3 * frames, 1.0f / 30 * 1.001f);  // three passes and a little more
        using Events = std::vector<MovementEvent>;
        if (c.loops) {
            EXPECT_TRUE(animation_->isPlaying());
            EXPECT_FALSE(animation_->isComplete());
            EXPECT_EQ(movementEvents_, (Events{{MovementEventType::Start, c.movement},
                                               {MovementEventType::LoopComplete, c.movement},
                                               {MovementEventType::LoopComplete, c.movement},
                                               {MovementEventType::LoopComplete, c.movement}}));
        } else {
            EXPECT_FALSE(animation_->isPlaying());
            EXPECT_TRUE(animation_->isComplete());
            EXPECT_EQ(animation_->getCurrentFrameIndex(), frames) << "stays at its end";
            // Two more lengths of the movement pass after its end, yet Complete is reported just
            // once and LoopComplete not at all.
            EXPECT_EQ(movementEvents_, (Events{{MovementEventType::Start, c.movement},
                                               {MovementEventType::Complete, c.movement}}));
        }
    }
}

TEST_F(ArmatureAnimationTest, PauseResumeAndStop) {
    animation_->play("attack");
    runFrames(1, 0.1f);
    animation_->pause();
    EXPECT_TRUE(animation_->isPaused());
    // These 0.3 s would be 9 frames; the playhead has to stay at 3.
    runFrames(3, 0.1f);
    EXPECT_EQ(animation_->getCurrentFrameIndex(), 3);
    animation_->resume();
    runFrames(1, 0.1f);
    EXPECT_EQ(animation_->getCurrentFrameIndex(), 6);
    // Stopping keeps the frame and the name of the movement, as the checks below show. Unlike a
    // pause, it takes a new play to get going again.
    animation_->stop();
    animation_->resume();
    runFrames(3, 0.1f);
    EXPECT_EQ(animation_->getCurrentFrameIndex(), 6) << "resume does not undo a stop";
    EXPECT_FALSE(animation_->isPlaying());
    EXPECT_EQ(animation_->getCurrentMovementID(), "attack");
    animation_->play("attack");
    EXPECT_TRUE(animation_->isPlaying()) << "playing again after a stop";
}

TEST_F(ArmatureAnimationTest, BlendingEasesThePoseWithoutDelayingTheMovement) {
    animation_->play("attack");
    runFrames(1, 0.1f);
    animation_->play("pose");  // its own blend: 10 frames, towards body x 20
    // The blend begins at the pose shown when play was called, with the body at 0, so nothing
    // jumps in this frame.
    EXPECT_NEAR(bodyX(), 0, 1e-3f);
    runFrames(1, 1.0f / 6);  // 5 frames
    // Half of the 10 blend frames have passed, so the body is half way from 0 to 20.
    EXPECT_NEAR(bodyX(), 10, 1e-3f);
    EXPECT_EQ(animation_->getCurrentFrameIndex(), 5) << "the clock runs during the blend";
    runFrames(1, 1.0f / 6);
    EXPECT_NEAR(bodyX(), 20, 1e-3f);

    animation_->play("attack");
    // The second argument replaces the movement's own 10 blend frames.
    animation_->play("pose", 0);
    EXPECT_NEAR(bodyX(), 20, 1e-3f) << "a blend of 0 frames jumps";
}

TEST_F(ArmatureAnimationTest, CallbacksMayTakeOverThePlayhead) {
    // Replaces the fixture's recorder and plays a new movement from inside the update that is
    // still reporting events of the old one.
    animation_->setFrameEventCallFunc([this](ng::Bone*, const std::string& name, int, int) {
        frameEvents_.push_back({"", name, 0, 0});
        if (name == "stepA") {
            animation_->play("attack");
        }
    });
    animation_->play("walk");
    runFrames(1, 0.3f);  // frame 9: step0, stepA, then the callback plays "attack"
    ASSERT_EQ(frameEvents_.size(), 2u);
    EXPECT_EQ(frameEvents_[1].name, "stepA");
    // "stepB" lies on the same frame as "stepA" but comes after it, so it would have been next.
    EXPECT_EQ(count("stepB"), 0) << "the old movement's remaining events are dropped";
    EXPECT_EQ(animation_->getCurrentMovementID(), "attack");
    // The time left in the step that called back is not given to the new movement. It would have
    // had about 4 frames if time after frame 5 had been passed on.
    EXPECT_EQ(animation_->getCurrentFrameIndex(), 0);
    runFrames(1, 0.1f);
    EXPECT_EQ(animation_->getCurrentFrameIndex(), 3) << "the new movement starts from frame 0";
}

TEST_F(ArmatureAnimationTest, ACallbackMayRemoveTheArmature) {
    hero_->getAnimation()->setMovementEventCallFunc(
        [](Armature* armature, MovementEventType type, const std::string&) {
            if (type == MovementEventType::Complete) {
                // Takes the armature out of the scene while its own animation is still updating.
                // That update must cope with losing what may be the last reference to it.
                armature->removeFromParent();
            }
        });
    hero_->getAnimation()->play("shoot");
    runFrames(1, 1.0f);
    EXPECT_EQ(scene_->getChildrenCount(), 0u);
    // Later frames must not reach the removed armature. hero_ is not used from here on, since the
    // object may no longer exist.
    runFrames(2);
}

// Before the first play there is no movement to clamp a frame to, so jumps, pause and resume must
// leave the playhead at 0 and start nothing.
TEST_F(ArmatureAnimationTest, GoToWithoutAMovementDoesNothing) {
    animation_->gotoAndPlay(3);
    animation_->gotoAndPause(3);
    animation_->pause();
    animation_->resume();
    runFrames(2);
    EXPECT_FALSE(animation_->isPlaying());
    EXPECT_EQ(animation_->getCurrentFrameIndex(), 0);
    EXPECT_TRUE(frameEvents_.empty());
}

}  // namespace

}  // namespace nestguard

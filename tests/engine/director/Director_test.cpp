#include "engine/director/Director.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/action/MoveBy.h"
#include "engine/action/RepeatForever.h"
#include "engine/action/Sequence.h"
#include "engine/base/Create.h"
#include "engine/base/Letterbox.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/render/NullRenderer.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneContext.h"
#include "support/EngineTest.h"
#include "support/Vec2Near.h"

namespace nestguard {

using ng::Director;
using ng::Vec2;

namespace {

// Counts the frames it is asked to draw.
class CountingRenderer : public ng::NullRenderer {
public:
    void beginFrame(ng::Color4B) override { ++frames; }
    int frames = 0;
};

// A node that lives every way a node can: a per-frame update, a 0.05 s timer, a running
// action and a touch listener that claims every touch.
class Busy : public ng::Node {
public:
    static Busy* create() { return ng::createInitialized<Busy>(); }
    bool init() override {
        scheduleUpdate();
        schedule([this](float) { ++timerCalls; }, 0.05f, "timer");
        runAction(ng::RepeatForever::create(
            ng::Sequence::create(ng::MoveBy::create(1, {60, 0}), ng::MoveBy::create(1, {-60, 0}))));
        auto* listener = ng::EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [this](ng::Touch*, ng::Event*) {
            ++touches;
            return true;
        };
        Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
            listener, this);
        return true;
    }
    void update(float) override {
        ++updates;
        if (onUpdate) {
            std::exchange(onUpdate, nullptr)();
        }
    }

    int updates = 0;
    std::function<void()> onUpdate;  // once, at the next update
    int timerCalls = 0;
    int touches = 0;

    // Everything that moves, as one comparable value.
    std::vector<float> state() const {
        // The order matters to the tests, which index into it: 0 updates, 1 timer calls, 2
        // touches, 3 the x position.
        return {static_cast<float>(updates), static_cast<float>(timerCalls),
                static_cast<float>(touches), getPositionX()};
    }
};

// This layer and BattleLayer add nothing but a class name, which lets the tests tell by describe()
// and by the scene events which scene is running.
class TitleLayer : public ng::Layer {
public:
    static TitleLayer* create() { return ng::createInitialized<TitleLayer>(); }
};

class BattleLayer : public ng::Layer {
public:
    static BattleLayer* create() { return ng::createInitialized<BattleLayer>(); }
};

template <typename MainLayer>
ng::Scene* sceneWith() {
    ng::Scene* scene = ng::Scene::create();
    scene->addChild(MainLayer::create());
    return scene;
}

// The scene owns the node. The pointer handed back through busy holds no reference, so it may be
// used only while that scene is alive.
ng::Scene* sceneWithBusy(Busy** busy) {
    ng::Scene* scene = ng::Scene::create();
    *busy = Busy::create();
    scene->addChild(*busy);
    return scene;
}

std::vector<std::string> sceneNames(const std::vector<nlohmann::json>& events) {
    std::vector<std::string> names;
    for (const auto& event : events) {
        // An event without a name becomes "?", which shows up as a mismatch in the compared list.
        names.push_back(event.value("name", "?"));
    }
    return names;
}

class DirectorTest : public EngineTest {
protected:
    Director& director() { return *Director::getInstance(); }
};

// The design screen is fitted whole and centred: the height fills a screen at least as wide as
// 1136:640 (equal bars left and right), the width fills a narrower one (equal bars above and
// below). Touches come back through the same box, and the visible size never changes, so a
// screen laid out before a resize is still right after it.
TEST_F(DirectorTest, TheDesignScreenIsCentredWholeOnEveryShapeAndTouchesMapThroughIt) {
    struct Case {
        float frameW, frameH;
        int x, y, w, h;  // the design screen's box on the frame, in pixels from the top left
        float scale;
    };
    const Case cases[] = {
        {1136, 640, 0, 0, 1136, 640, 1},
        {2272, 1280, 0, 0, 2272, 1280, 2},
        {1920, 1080, 1, 0, 1917, 1080, 1.6875f},
        {1280, 400, 285, 0, 710, 400, 0.625f},     // wide: bars left and right
        {1280, 800, 0, 39, 1280, 721, 1.12676f},   // a maximised window on 1280 x 800
        {600, 1000, 0, 331, 600, 338, 0.528169f},  // tall: bars above and below
        {1024, 768, 0, 95, 1024, 577, 0.901408f},
        {640, 640, 0, 139, 640, 361, 0.56338f},  // square
        {0, 0, 0, 0, 1136, 640, 1},              // no frame yet: the design screen itself
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frameW << "x" << c.frameH);
        director().setFrameSize(c.frameW, c.frameH);
        EXPECT_EQ(director().getVisibleSize(), ng::Size(1136, 640));
        EXPECT_EQ(director().getVisibleOrigin(), Vec2(0, 0));
        EXPECT_NEAR(director().getDesignScale(), c.scale, 1e-4);
        const ng::Letterbox& box = ng::SceneContext::current().getLetterbox();
        EXPECT_EQ((std::array{box.x, box.y, box.width, box.height}),
                  (std::array{c.x, c.y, c.w, c.h}));
        // The bars are equal to a pixel.
        if (c.frameW > 0) {
            EXPECT_LE(std::abs((c.frameW - c.x - c.w) - c.x), 1);
            EXPECT_LE(std::abs((c.frameH - c.y - c.h) - c.y), 1);
        }
        // The box's corners are the design screen's (pixels from the top left, design points
        // from the bottom left), within the box's rounding to whole pixels.
        auto pixel = [](int px, int py) {
            return Vec2(static_cast<float>(px), static_cast<float>(py));
        };
        EXPECT_THAT(director().frameToDesign(pixel(c.x, c.y + c.h)), Vec2Near({0, 0}, 1e-3f));
        EXPECT_THAT(director().frameToDesign(pixel(c.x + c.w, c.y)), Vec2Near({1136, 640}, 1.5f));
        EXPECT_THAT(director().frameToDesign(pixel(c.x + c.w / 2, c.y + c.h / 2)),
                    Vec2Near({568, 320}, 1.5f));
        // A touch in a bar lands outside the design screen, on nothing drawn.
        Vec2 inBar = director().frameToDesign({0, 0});
        if (c.x > 0) {
            EXPECT_LT(inBar.x, 0);
        }
        if (c.y > 0) {
            EXPECT_GT(inBar.y, 640);
        }
    }
}

TEST_F(DirectorTest, APushedOverSceneStandsStillUntilItIsOnTopAgain) {
    Busy* busy = nullptr;
    runScene(sceneWithBusy(&busy));
    runFrames(10);
    tap({5, 5});
    // Taken after the tap, so the touch it counts is already in the baseline, and the tap made
    // while the node is covered must leave all four values as they are.
    std::vector<float> before = busy->state();
    EXPECT_EQ(before[2], 1);

    director().pushScene(ng::Scene::create());
    runFrames(30);
    tap({5, 5});
    EXPECT_EQ(busy->state(), before);

    director().popScene();
    runFrames(10);
    tap({5, 5});
    std::vector<float> after = busy->state();
    EXPECT_GT(after[0], before[0]);
    EXPECT_GT(after[1], before[1]);
    EXPECT_EQ(after[2], before[2] + 1);
    EXPECT_NE(after[3], before[3]);
}

// Scene changes asked for within one frame take effect together at the start of the next; the
// scene that was running is cleaned up only when the stack no longer holds it.
TEST_F(DirectorTest, ASceneStillOnTheStackAfterChangesWithinAFrameRunsAgainOnThePop) {
    struct Case {
        const char* name;
        void (*replace)(ng::Scene*);
    };
    const Case cases[] = {
        {"replace", [](ng::Scene* scene) { Director::getInstance()->replaceScene(scene); }},
        {"fade",
         [](ng::Scene* scene) { Director::getInstance()->replaceSceneWithFade(scene, 0.5f); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both cases share one director, so the stack left by the case before has to be emptied
        // first.
        director().reset();
        Busy* busy = nullptr;
        runScene(sceneWithBusy(&busy));
        runFrames(10);
        // No frame runs between the push and the replacement. The stack goes from the Busy scene
        // alone to Busy and Title, then to Busy and Battle, so the Busy scene is still held and
        // must keep its timers, action and listener.
        director().pushScene(sceneWith<TitleLayer>());
        c.replace(sceneWith<BattleLayer>());
        runFrames(45);  // past the fade
        ASSERT_EQ(director().getRunningScene()->describe(), "BattleLayer");
        ASSERT_EQ(director().getSceneStackSize(), 2u);
        std::vector<float> before = busy->state();

        director().popScene();
        runFrames(10);
        tap({5, 5});
        EXPECT_EQ(director().getRunningScene()->describe(), "Busy");
        std::vector<float> after = busy->state();
        EXPECT_GT(after[0], before[0]) << "updates";
        EXPECT_GT(after[1], before[1]) << "timers";
        EXPECT_EQ(after[2], before[2] + 1) << "touches";
        EXPECT_NE(after[3], before[3]) << "actions";
    }
}

TEST_F(DirectorTest, ASceneReplacedAndThenPushedOverWithinAFrameIsFreed) {
    Busy* busy = nullptr;
    runScene(sceneWithBusy(&busy));
    runFrames(10);
    // Here the replacement comes first: Title takes the Busy scene's place and Battle goes on top
    // of Title. Nothing holds the Busy scene any more, so it has to be freed although it was the
    // one running when the frame began.
    director().replaceScene(sceneWith<TitleLayer>());
    director().pushScene(sceneWith<BattleLayer>());
    runFrames(1);
    EXPECT_EQ(director().getRunningScene()->describe(), "BattleLayer");
    EXPECT_EQ(ng::Ref::liveCount(), baselineRefs() + 4) << "two scenes and their layers";
    EXPECT_EQ(director().getEventDispatcher()->getListenerCount(), 0u);

    director().popScene();
    runFrames(1);
    EXPECT_EQ(director().getRunningScene()->describe(), "TitleLayer");
}

TEST_F(DirectorTest, ReplacingASceneFreesEverythingItMade) {
    ng::Scene* old = ng::Scene::create();
    for (int i = 0; i < 20; ++i) {
        ng::Node* group = ng::Node::create();
        group->addChild(Busy::create());
        // The second argument runs through -1, 0 and 1, so the old scene holds children added with
        // different orders.
        group->addChild(Busy::create(), i % 3 - 1);
        old->addChild(group);
    }
    runScene(old);
    runFrames(20);
    touch(ng::TouchPhase::Began, {3, 3});  // a finger still down on the old scene
    // The scene, 20 groups and 40 Busy nodes make 61 objects before listeners and actions are
    // counted. This makes sure there is something to free.
    ASSERT_GT(ng::Ref::liveCount(), baselineRefs() + 60);

    director().replaceScene(ng::Scene::create());
    runFrames(1);
    EXPECT_EQ(ng::Ref::liveCount(), baselineRefs() + 1);  // the new scene alone
    EXPECT_EQ(director().getEventDispatcher()->getListenerCount(), 0u);
    // The finger lifts after the node that claimed it is gone, so the dispatcher must not pass
    // this on to the freed listener.
    touch(ng::TouchPhase::Ended, {3, 3});
}

TEST_F(DirectorTest, AFadeHandsOverOnceAndFreesTheOldScene) {
    Busy* busy = nullptr;
    runScene(sceneWithBusy(&busy));
    director().replaceSceneWithFade(sceneWith<BattleLayer>(), 0.5f);
    runFrames(45);  // 0.75 s: the fade is over
    EXPECT_EQ(director().getRunningScene()->describe(), "BattleLayer");
    // The list is exact: the fade itself must not report a scene of its own, nor the new scene be
    // reported twice.
    EXPECT_EQ(sceneNames(events("scene")), (std::vector<std::string>{"Busy", "BattleLayer"}));
    // The new scene and its layer.
    EXPECT_EQ(ng::Ref::liveCount(), baselineRefs() + 2);
}

TEST_F(DirectorTest, PausingStopsTimeWhileInputAndDrawingGoOn) {
    CountingRenderer renderer;
    director().setRenderer(&renderer);
    Busy* busy = nullptr;
    runScene(sceneWithBusy(&busy));
    runFrames(5);
    std::vector<float> before = busy->state();

    director().pause();
    EXPECT_TRUE(director().isPaused());
    int drawn = renderer.frames;
    runFrames(30);
    tap({5, 5});
    // The 30 frames plus the two that a tap takes are all drawn although time stands still.
    EXPECT_EQ(renderer.frames, drawn + 32);
    std::vector<float> paused = busy->state();
    EXPECT_EQ(paused[2], before[2] + 1);  // the touch was heard
    // The touch count is set back so that one comparison covers the other three values.
    paused[2] = before[2];
    EXPECT_EQ(paused, before);  // nothing else moved

    director().resume();
    runFrames(5);
    EXPECT_GT(busy->updates, before[0]);
    // The renderer lives on this test's stack, so the director must let go of it before the test
    // returns. A failing ASSERT placed above would skip this line; the checks here are EXPECTs.
    director().setRenderer(nullptr);
}

TEST_F(DirectorTest, AStoppedLoopRunsNothingUntilStartedAgain) {
    CountingRenderer renderer;
    director().setRenderer(&renderer);
    Busy* busy = nullptr;
    runScene(sceneWithBusy(&busy));
    std::vector<float> before = busy->state();
    long frame = director().getFrameCount();
    int drawn = renderer.frames;

    director().stopAnimation();
    // Queued straight with the dispatcher, so it stays waiting while the loop is stopped.
    director().getEventDispatcher()->queueTouch(ng::TouchPhase::Began, 0, {5, 5});
    runFrames(20);
    EXPECT_EQ(busy->state(), before);
    EXPECT_EQ(director().getFrameCount(), frame);
    EXPECT_EQ(renderer.frames, drawn);

    director().startAnimation();
    runFrames(1);
    EXPECT_EQ(busy->touches, before[2] + 1);  // the touch waited for the loop
    // Exactly one update: the 20 frames asked for during the stop are not made up for.
    EXPECT_EQ(busy->updates, before[0] + 1);
    EXPECT_EQ(director().getFrameCount(), frame + 1);
    director().setRenderer(nullptr);
}

// A scene given two steps a frame goes through the same steps as one given one, twice as fast:
// its updates, timers and actions land where the slow scene's land after twice the frames.
TEST_F(DirectorTest, StepsPerFrameRunTheSameStepsFaster) {
    Busy* slow = nullptr;
    runScene(sceneWithBusy(&slow));
    runFrames(45);
    std::vector<float> slowState = slow->state();
    director().reset();

    Busy* fast = nullptr;
    ng::Scene* scene = sceneWithBusy(&fast);
    scene->setStepsPerFrame(2);
    runScene(scene);
    runFrames(22);
    EXPECT_EQ(fast->updates, 46);
    EXPECT_EQ(fast->state(), slowState);
}

// Whatever stops the scene during a step (a scene pushed over it, a pause, the end) stops the
// frame's further steps too, as it would stop the next frame at one step.
TEST_F(DirectorTest, WhatStopsTheSceneInAStepStopsTheFramesFurtherSteps) {
    struct Case {
        const char* name;
        std::function<void()> stop;
    };
    const Case cases[] = {
        {"push", [] { Director::getInstance()->pushScene(ng::Scene::create()); }},
        {"pause", [] { Director::getInstance()->pause(); }},
        {"end", [] { Director::getInstance()->end(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Busy* busy = nullptr;
        ng::Scene* scene = sceneWithBusy(&busy);
        scene->setStepsPerFrame(3);
        runScene(scene);
        int before = busy->updates;
        busy->onUpdate = c.stop;
        runFrames(1);
        EXPECT_EQ(busy->updates, before + 1);
        director().reset();
    }
}

TEST_F(DirectorTest, StepsPerFrameStayWithinTheirBounds) {
    ng::Scene* scene = ng::Scene::create();
    EXPECT_EQ(scene->getStepsPerFrame(), 1);
    scene->setStepsPerFrame(0);
    EXPECT_EQ(scene->getStepsPerFrame(), 1);
    scene->setStepsPerFrame(99);
    EXPECT_EQ(scene->getStepsPerFrame(), ng::Scene::kMaxStepsPerFrame);
}

TEST_F(DirectorTest, SceneEventsNameTheMainLayersClass) {
    runScene(sceneWith<TitleLayer>());
    director().replaceScene(sceneWith<BattleLayer>());
    // A frame runs after each change, because changes asked for within one frame are applied
    // together.
    runFrames(1);
    ng::Scene* bare = ng::Scene::create();
    director().pushScene(bare);
    runFrames(1);
    director().popScene();
    runFrames(1);
    EXPECT_EQ(sceneNames(events("scene")),
              (std::vector<std::string>{"TitleLayer", "BattleLayer", "Scene", "BattleLayer"}));
    for (const auto& event : events("scene")) {
        // The default of 0 makes an event without a frame number fail too.
        EXPECT_GE(event.value("frame", 0), 1);
    }
}

TEST_F(DirectorTest, PoppingTheLastSceneEndsTheProgram) {
    runScene(ng::Scene::create());
    EXPECT_FALSE(director().isEnding());
    // No frame is run here: the pop of the last scene sets the ending state at once.
    director().popScene();
    EXPECT_TRUE(director().isEnding());
}

}  // namespace

}  // namespace nestguard

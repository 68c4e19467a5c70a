#include "engine/platform/DesktopRunner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Letterbox.h"
#include "engine/director/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerKeyboard.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/input/Touch.h"
#include "engine/platform/ApplicationDelegate.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneContext.h"
#include "engine/scene/Sprite.h"
#include "support/EngineTest.h"
#include "support/RenderTestKit.h"
#include "support/ScratchFolder.h"

namespace nestguard {

using Strings = std::vector<std::string>;

namespace {

// Writes down the lifecycle hooks it is called with; its start-up runs `launch`.
class RecordingApp : public ng::ApplicationDelegate {
public:
    // Succeeds unless a test replaces it. Replacements capture test locals by reference, which
    // holds because `run` comes back before those locals go out of scope.
    std::function<bool()> launch = [] { return true; };
    Strings calls;

    bool applicationDidFinishLaunching() override {
        // Noted before `launch` runs, so "launched" comes first whatever start-up does, and is
        // there even when start-up fails.
        calls.push_back("launched");
        return launch();
    }
    // Stops the director as well as noting the call; the foreground hook starts it again. The two
    // belong together: without the second, a restored application would stay stopped.
    void applicationDidEnterBackground() override {
        calls.push_back("background");
        ng::Director::getInstance()->stopAnimation();
    }
    void applicationWillEnterForeground() override {
        calls.push_back("foreground");
        ng::Director::getInstance()->startAnimation();
    }
};

// Only queues the event. SDL copies it, so the local may die here, and the runner meets it when it
// next reads the queue.
void pushWindowEvent(Uint8 what) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = what;
    SDL_PushEvent(&event);
}

void pushEvent(SDL_Event event) {
    SDL_PushEvent(&event);
}

// The window at `width` x `height` (in SDL's mouse coordinates), as a window manager resizes it.
void resizeWindow(SDL_Window* window, int width, int height) {
    SDL_SetWindowSize(window, width, height);
    pushWindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED);
}

void pushMouseButton(Uint32 type, int x, int y) {
    SDL_Event press{};
    press.button.type = type;
    press.button.button = SDL_BUTTON_LEFT;
    press.button.x = x;
    press.button.y = y;
    pushEvent(press);
}

// The window comes from SDL's dummy video driver in the test environment.
class DesktopRunnerTest : public EngineTest {
protected:
    int run(long frames, std::function<void(long)> beforeFrame = nullptr) {
        ng::DesktopRunner::Config config;
        config.limits.frames = frames;
        config.beforeFrame = std::move(beforeFrame);
        ng::DesktopRunner runner(config);
        // Set before the run and cleared after it, because `runner` lives on this stack frame and
        // the pointer would dangle once `run` returns.
        runner_ = &runner;
        int status = runner.run(app_);
        runner_ = nullptr;
        return status;
    }

    RecordingApp app_;
    ng::DesktopRunner* runner_ = nullptr;
};

// The dummy video driver's display is 1024 x 768: the window opens smaller than the design
// size, at its shape, inside the display's usable area.
TEST_F(DesktopRunnerTest, OpensTheWindowToFitTheDisplayAndRunsTheFrames) {
    ng::Size frameSize;
    std::string title;
    SDL_Rect usable{};
    app_.launch = [&] {
        frameSize = ng::Director::getInstance()->getFrameSize();
        SDL_Window* window = runner_->getWindow();
        title = window != nullptr ? SDL_GetWindowTitle(window) : "";
        SDL_GetDisplayUsableBounds(0, &usable);
        return true;
    };
    long before = ng::Director::getInstance()->getFrameCount();
    EXPECT_EQ(run(3), 0);
    ASSERT_GT(usable.w, 0);
    EXPECT_LE(frameSize.width, std::min<float>(1136, usable.w));
    EXPECT_LE(frameSize.height, std::min<float>(640, usable.h));
    EXPECT_NEAR(frameSize.width / frameSize.height, 1136.0f / 640, 0.01f);
    EXPECT_EQ(title, "Nestguard");
    EXPECT_EQ(ng::Director::getInstance()->getFrameCount(), before + 3);
    EXPECT_EQ(ng::Director::getInstance()->getRenderer(), nullptr);
    ASSERT_EQ(events("window").size(), 1u) << "the first frame reports the window";
    EXPECT_EQ(events("window")[0].value("width", 0), static_cast<int>(frameSize.width));
}

// A size change takes effect at once: the frame size, the design screen's box and the touch
// mapping follow the window, the next frame reports it, and the design screen's layout (the
// visible size) stays the same.
TEST_F(DesktopRunnerTest, EveryChangeOfTheWindowsSizeIsTheFrameSizeAtOnce) {
    Strings heard;
    app_.launch = [&] {
        ng::Scene* scene = ng::Scene::create();
        auto* touches = ng::EventListenerTouchOneByOne::create();
        touches->onTouchBegan = [&](ng::Touch* t, ng::Event*) {
            heard.push_back(std::to_string(std::lround(t->getLocation().x)) + "," +
                            std::to_string(std::lround(t->getLocation().y)));
            return true;
        };
        ng::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
            touches, scene);
        ng::Director::getInstance()->runWithScene(scene);
        return true;
    };
    std::vector<ng::Size> frames;
    auto step = [&](long frame) {
        frames.push_back(ng::Director::getInstance()->getFrameSize());
        if (frame == 2) {
            resizeWindow(runner_->getWindow(), 600, 1000);
            pushMouseButton(SDL_MOUSEBUTTONDOWN, 300, 500);
        }
    };
    EXPECT_EQ(run(4, step), 0);
    ASSERT_EQ(frames.size(), 4u);
    EXPECT_EQ(frames[3], ng::Size(600, 1000));
    EXPECT_EQ(ng::Director::getInstance()->getVisibleSize(), ng::Size(1136, 640));
    EXPECT_EQ(heard, (Strings{"568,320"})) << "the middle of the window is the design screen's";
    std::vector<nlohmann::json> reports = events("window");
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[1].value("width", 0), 600);
    EXPECT_EQ(reports[1].value("height", 0), 1000);
    EXPECT_EQ(reports[1]["viewport"], nlohmann::json::parse("[0, 331, 600, 338]"));
}

TEST_F(DesktopRunnerTest, MinimisingAndRestoringCallTheLifecycleHooksOnce) {
    // The four events are queued before the first frame. The first enters the background and the
    // third leaves it, while the second and fourth find the application already in that state, so
    // four events give two hook calls.
    app_.launch = [] {
        pushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
        pushWindowEvent(SDL_WINDOWEVENT_HIDDEN);  // already in the background
        pushWindowEvent(SDL_WINDOWEVENT_RESTORED);
        pushWindowEvent(SDL_WINDOWEVENT_SHOWN);  // already back
        return true;
    };
    EXPECT_EQ(run(2), 0);
    EXPECT_EQ(app_.calls, (Strings{"launched", "background", "foreground"}));
}

TEST_F(DesktopRunnerTest, TheMouseAndEscapeReachTheRunningScene) {
    Strings heard;
    app_.launch = [&] {
        ng::Scene* scene = ng::Scene::create();
        auto* touches = ng::EventListenerTouchOneByOne::create();
        touches->onTouchBegan = [&](ng::Touch* t, ng::Event*) {
            heard.push_back("began " + std::to_string(static_cast<int>(t->getLocation().x)) + "," +
                            std::to_string(static_cast<int>(t->getLocation().y)));
            return true;
        };
        touches->onTouchEnded = [&](ng::Touch*, ng::Event*) { heard.push_back("ended"); };
        auto* keys = ng::EventListenerKeyboard::create();
        keys->onKeyReleased = [&](ng::KeyCode key, ng::Event*) {
            heard.push_back(key == ng::KeyCode::Back ? "back" : "other key");
        };
        auto* dispatcher = ng::Director::getInstance()->getEventDispatcher();
        dispatcher->addEventListenerWithSceneGraphPriority(touches, scene);
        dispatcher->addEventListenerWithSceneGraphPriority(keys, scene);
        ng::Director::getInstance()->runWithScene(scene);

        // The window at the design size, so that window pixels are design points.
        resizeWindow(runner_->getWindow(), 1136, 640);
        pushMouseButton(SDL_MOUSEBUTTONDOWN, 100, 40);
        pushMouseButton(SDL_MOUSEBUTTONUP, 100, 40);
        SDL_Event key{};
        key.key.type = SDL_KEYUP;
        key.key.keysym.sym = SDLK_ESCAPE;
        pushEvent(key);
        return true;
    };
    EXPECT_EQ(run(2), 0);
    EXPECT_EQ(heard, (Strings{"began 100,600", "ended", "back"}));
}

TEST_F(DesktopRunnerTest, ClosingTheWindowEndsTheRun) {
    app_.launch = [] {
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        pushEvent(quit);
        return true;
    };
    // The quit event is waiting before the loop starts, so none of the 100 frames is counted, yet
    // the run ends with status 0 like a normal one.
    long before = ng::Director::getInstance()->getFrameCount();
    EXPECT_EQ(run(100), 0);
    EXPECT_EQ(ng::Director::getInstance()->getFrameCount(), before);
}

// Without OpenGL (as under the dummy video driver) SDL's software renderer draws the window,
// a screen-sized picture included.
TEST_F(DesktopRunnerTest, SdlsSoftwareRendererDrawsAScreenSizedPictureIntoTheWindow) {
    ScratchFolder folder{ScratchFolder::kAssets};
    folder.picture("field.png", 1136, 640, rendertest::kRed, rendertest::kBlue);
    std::string renderer;
    app_.launch = [&] {
        ng::Scene* scene = ng::Scene::create();
        ng::Sprite* field = ng::Sprite::create("field.png");
        field->setAnchorPoint({0, 0});
        scene->addChild(field);
        ng::Director::getInstance()->runWithScene(scene);
        SDL_RendererInfo info{};
        SDL_GetRendererInfo(SDL_GetRenderer(runner_->getWindow()), &info);
        renderer = info.name;
        return true;
    };
    int frames = 0;
    int wrong = -1;
    auto look = [&](long) {
        // Before the third frame the window shows the second: in the design screen's box the
        // picture's top-left quarter blue, the rest red; black bars beside it (the window fits
        // the dummy display's 1024 x 768, not quite at the design screen's shape).
        SDL_Surface* window = SDL_GetWindowSurface(runner_->getWindow());
        if (++frames < 3 || window == nullptr) {
            return;
        }
        const ng::Letterbox& box = ng::SceneContext::current().getLetterbox();
        wrong = 0;
        for (int y = 0; y < window->h; ++y) {
            const auto* row = reinterpret_cast<const Uint32*>(
                static_cast<const Uint8*>(window->pixels) + y * window->pitch);
            for (int x = 0; x < window->w; ++x) {
                ng::Color4B c;
                SDL_GetRGBA(row[x], window->format, &c.r, &c.g, &c.b, &c.a);
                bool inside =
                    x >= box.x && x < box.x + box.width && y >= box.y && y < box.y + box.height;
                // By the pixel's top-left corner, as the copy's edges fall on whole pixels.
                ng::Vec2 at = box.toDesign({static_cast<float>(x), static_cast<float>(y)});
                bool blue = at.x < 568 && at.y > 320;
                ng::Color4B expected = !inside ? rendertest::kBlack
                                       : blue  ? rendertest::kBlue
                                               : rendertest::kRed;
                wrong += rendertest::near(c, expected) ? 0 : 1;
            }
        }
    };
    EXPECT_EQ(run(3, look), 0);
    EXPECT_EQ(renderer, "software");
    EXPECT_EQ(wrong, 0);
}

TEST_F(DesktopRunnerTest, AFailedStartUpFails) {
    app_.launch = [] { return false; };
    EXPECT_EQ(run(5), 1);
}

}  // namespace

}  // namespace nestguard

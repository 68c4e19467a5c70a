/*
 * Runs a scripted application through the desktop runner on SDL's event queue and checks what the
 * application, the director and the window saw. A test puts its set-up in `app_.launch`, which the
 * runner calls at start-up, so events pushed there are already waiting when the frame loop begins.
 * `run` builds a runner with a frame limit, publishes it through `runner_` for as long as the run
 * lasts, and returns its status. Callbacks reach the window through `runner_`, so they work only
 * inside `run`.
 */
#include "engine/platform/DesktopRunner.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/director/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerKeyboard.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/input/Touch.h"
#include "engine/platform/ApplicationDelegate.h"
#include "engine/scene/Scene.h"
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

TEST_F(DesktopRunnerTest, OpensTheWindowAtTheDesignSizeAndRunsTheFrames) {
    ng::Size frameSize;
    std::string title;
    // The size and title are read during start-up, while `runner_` is set; after the run there is
    // no runner left to ask for its window.
    app_.launch = [&] {
        frameSize = ng::Director::getInstance()->getFrameSize();
        SDL_Window* window = runner_->getWindow();
        title = window != nullptr ? SDL_GetWindowTitle(window) : "";
        return true;
    };
    // The director is shared between tests, so its counter need not be at 0; the test compares
    // against the value from before the run.
    long before = ng::Director::getInstance()->getFrameCount();
    EXPECT_EQ(run(3), 0);
    EXPECT_EQ(frameSize.width, 1136);
    EXPECT_EQ(frameSize.height, 640);
    EXPECT_EQ(title, "Nestguard");
    EXPECT_EQ(ng::Director::getInstance()->getFrameCount(), before + 3);
    EXPECT_EQ(ng::Director::getInstance()->getRenderer(), nullptr);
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
            // Cut to whole numbers, so the notes can be compared as exact strings.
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

        SDL_Event press{};
        press.button.type = SDL_MOUSEBUTTONDOWN;
        press.button.button = SDL_BUTTON_LEFT;
        press.button.x = 100;
        press.button.y = 40;
        pushEvent(press);
        // Only the type changes, so the release carries the same button and position as the press.
        press.button.type = SDL_MOUSEBUTTONUP;
        pushEvent(press);
        SDL_Event key{};
        key.key.type = SDL_KEYUP;
        key.key.keysym.sym = SDLK_ESCAPE;
        pushEvent(key);
        return true;
    };
    EXPECT_EQ(run(2), 0);
    // SDL counts y from the top and the scene from the bottom: in a window 640 high, y 40 is heard
    // as 640 - 40 = 600, while x stays 100. Escape is heard as the Back key.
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
        // Anchored at its bottom-left corner, the 1136 x 640 picture covers the window exactly. A
        // centred anchor would leave three quarters of it outside.
        field->setAnchorPoint({0, 0});
        scene->addChild(field);
        ng::Director::getInstance()->runWithScene(scene);
        SDL_RendererInfo info{};
        SDL_GetRendererInfo(SDL_GetRenderer(runner_->getWindow()), &info);
        renderer = info.name;
        return true;
    };
    int frames = 0;
    // Starts at -1, so a run in which the pixels were never looked at fails the last check instead
    // of passing with 0.
    int wrong = -1;
    auto look = [&](long) {
        // Before the third frame the window shows the second: the picture's top-left quarter
        // blue, the rest red.
        SDL_Surface* window = SDL_GetWindowSurface(runner_->getWindow());
        // The count goes up on each call, before the surface is tested. A null surface leaves
        // `wrong` untouched.
        if (++frames < 3 || window == nullptr) {
            return;
        }
        wrong = 0;
        for (int y = 0; y < window->h; ++y) {
            // Rows are stepped by `pitch`, in bytes, since a surface may pad its rows beyond the
            // visible pixels. Reading `Uint32` values relies on a window format of four bytes per
            // pixel.
            const auto* row = reinterpret_cast<const Uint32*>(
                static_cast<const Uint8*>(window->pixels) + y * window->pitch);
            for (int x = 0; x < window->w; ++x) {
                ng::Color4B c;
                SDL_GetRGBA(row[x], window->format, &c.r, &c.g, &c.b, &c.a);
                // At 1136 x 640 the blue quarter is x 0 to 567 and y 0 to 319.
                bool blue = x < window->w / 2 && y < window->h / 2;
                wrong += rendertest::near(c, blue ? rendertest::kBlue : rendertest::kRed) ? 0 : 1;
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

/*
 * Runs small scripted applications through HeadlessRunner and checks how long a run lasts, what it
 * returns and what it leaves behind. Each test puts its scene into app_.launch, fills in a Config
 * and calls the fixture's run, which collects the printed event lines as JSON. Scenes come mostly
 * from sceneCalling, whose callback gets its own frame number starting at 1. The director's frame
 * count is not assumed to start at zero, so the tests compare it with the value read before the
 * run.
 */
#include "engine/platform/HeadlessRunner.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/SilentBackend.h"
#include "engine/base/EventLog.h"
#include "engine/director/Director.h"
#include "engine/platform/ApplicationDelegate.h"
#include "engine/render/Texture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "support/EngineTest.h"
#include "support/ScratchFolder.h"

namespace nestguard {

namespace {

// An application whose start-up is whatever the test says.
class ScriptedApp : public ng::ApplicationDelegate {
public:
    std::function<bool()> launch = [] { return true; };
    bool applicationDidFinishLaunching() override { return launch(); }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
};

// A scene that calls `onFrame` with the frame number (1, 2, ...) in every update.
ng::Scene* sceneCalling(std::function<void(int frame)> onFrame) {
    ng::Scene* scene = ng::Scene::create();
    // The counter is shared because a std::function may be copied: all copies of the callback then
    // go on counting together. It is raised before the call, so the first update reports 1.
    auto frame = std::make_shared<int>(0);
    scene->schedule([frame, onFrame](float) { onFrame(++*frame); }, "frame");
    return scene;
}

class HeadlessRunnerTest : public EngineTest {
protected:
    // Runs `app` with `config`, collecting the printed event lines.
    int run(ng::HeadlessRunner::Config config) {
        // Replaces any print callback the caller set. A line that is not valid JSON makes parse
        // throw, which fails the test.
        config.print = [this](const std::string& line) {
            printed_.push_back(nlohmann::json::parse(line));
        };
        return ng::HeadlessRunner(config).run(app_);
    }

    ScratchFolder scratch_;
    ScriptedApp app_;
    std::vector<nlohmann::json> printed_;
};

TEST_F(HeadlessRunnerTest, RunsTheAskedFramesWithSilentAudioThenDropsTheScenes) {
    std::vector<int> frames;
    bool silent = false;
    app_.launch = [&] {
        // The cast gives null for any other backend. Asking during start-up shows that the silent
        // backend is in place before the application launches.
        silent = dynamic_cast<ng::SilentBackend*>(ng::AudioEngine::getInstance()->getBackend());
        ng::Director::getInstance()->runWithScene(sceneCalling([&](int f) {
            frames.push_back(f);
            ng::EventLog::getInstance().emit("tick", {{"n", f}});
        }));
        return true;
    };
    long before = ng::Director::getInstance()->getFrameCount();
    ng::HeadlessRunner::Config config;
    config.limits.frames = 3;
    EXPECT_EQ(run(config), 0);

    EXPECT_TRUE(silent);
    EXPECT_EQ(frames, (std::vector{1, 2, 3}));
    EXPECT_EQ(ng::Director::getInstance()->getFrameCount(), before + 3);
    EXPECT_EQ(ng::Director::getInstance()->getRunningScene(), nullptr);
    EXPECT_EQ(ng::Director::getInstance()->getRenderer(), nullptr);
    std::vector<nlohmann::json> ticks;
    for (const auto& line : printed_) {
        if (line["event"] == "tick") {
            ticks.push_back(line);
        }
    }
    ASSERT_EQ(ticks.size(), 3u);
    // The line carries two numbers: "frame" follows the director's running count, here before + 3,
    // while "n" is the scene's own count, 3.
    EXPECT_EQ(ticks[2]["frame"], before + 3);
    EXPECT_EQ(ticks[2]["n"], 3);
}

TEST_F(HeadlessRunnerTest, StopsAfterTheFrameOfTheAwaitedEventOrWhenTheGameEnds) {
    struct Case {
        const char* name;
        std::function<void(int frame)> onFrame;
        int expectedFrames;
    };
    // With a limit of 10 frames, the first case emits "other" in frames 1 to 3 and the awaited
    // name in frame 4, so it stops at 4. The last case meets neither condition and uses up the
    // limit.
    const Case cases[] = {
        {"awaited event at frame 4",
         [](int f) { ng::EventLog::getInstance().emit(f == 4 ? "battle_end" : "other"); }, 4},
        {"game ends at frame 2",
         [](int f) { f == 2 ? ng::Director::getInstance()->end() : void(); }, 2},
        {"nothing happens", [](int) {}, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int frames = 0;
        // Captures this iteration's locals by reference, which holds because launch is replaced
        // before the next run.
        app_.launch = [&] {
            ng::Director::getInstance()->runWithScene(sceneCalling([&](int f) {
                frames = f;
                c.onFrame(f);
            }));
            return true;
        };
        ng::HeadlessRunner::Config config;
        config.limits = {10, "battle_end"};
        EXPECT_EQ(run(config), 0);
        EXPECT_EQ(frames, c.expectedFrames);
    }
}

TEST_F(HeadlessRunnerTest, AFailedStartUpRunsNoFrameAndFails) {
    app_.launch = [] { return false; };
    // No frame may run after a refused start-up, so the count must not move at all.
    long before = ng::Director::getInstance()->getFrameCount();
    ng::HeadlessRunner::Config config;
    config.limits.frames = 5;
    EXPECT_EQ(run(config), 1);
    EXPECT_EQ(ng::Director::getInstance()->getFrameCount(), before);
}

TEST_F(HeadlessRunnerTest, WritesTheScreenshotOfTheAskedFrame) {
    std::filesystem::path shot = scratch_ / "headless_shot.png";
    // Removes any leftover, so that the picture loaded below can only come from this run.
    std::filesystem::remove(shot);
    app_.launch = [] {
        ng::Director::getInstance()->runWithScene(sceneCalling([](int f) {
            // Red up to frame 2, then green: the picture must be of frame 2.
            ng::Director::getInstance()->setClearColor(f < 3 ? ng::Color4B{255, 0, 0, 255}
                                                             : ng::Color4B{0, 255, 0, 255});
        }));
        return true;
    };
    ng::HeadlessRunner::Config config;
    config.screenshotPath = shot.string();
    config.screenshotFrame = 2;
    EXPECT_EQ(run(config), 0);
    // The scene changed the director's clear colour, so black is set again for whatever uses this
    // director next.
    ng::Director::getInstance()->setClearColor({0, 0, 0, 255});

    SDL_Surface* picture = IMG_Load(shot.c_str());
    ASSERT_NE(picture, nullptr) << IMG_GetError();
    // A loaded PNG can have one of several pixel layouts; RGBA32 fixes the byte order as red,
    // green, blue, alpha, so the first bytes can be read directly.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(picture, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(picture);
    ASSERT_NE(rgba, nullptr);
    EXPECT_EQ(rgba->w, ng::HeadlessRunner::kWidth);
    EXPECT_EQ(rgba->h, ng::HeadlessRunner::kHeight);
    const auto* pixel = static_cast<const Uint8*>(rgba->pixels);
    // The scene has nothing in it but the clear colour, so the top-left pixel is enough to tell
    // which frame was captured.
    EXPECT_EQ((std::vector<int>{pixel[0], pixel[1], pixel[2]}), (std::vector<int>{255, 0, 0}));
    SDL_FreeSurface(rgba);
}

TEST_F(HeadlessRunnerTest, OnlyARunWithAScreenshotDrawsAndDecodesItsPictures) {
    for (bool screenshot : {false, true}) {
        SCOPED_TRACE(screenshot ? "with a screenshot" : "without");
        ScratchFolder assets{ScratchFolder::kAssets};
        assets.picture("shown.png", 16, 16);
        std::shared_ptr<ng::Texture> picture;
        bool drewWithARenderer = false;
        app_.launch = [&] {
            ng::Scene* scene = sceneCalling([&](int) {
                // Looked up during an update, because the renderer exists at most while the run
                // lasts.
                drewWithARenderer = ng::Director::getInstance()->getRenderer() != nullptr;
            });
            ng::Sprite* sprite = ng::Sprite::create("shown.png");
            sprite->setPosition(100, 100);
            scene->addChild(sprite);
            // Holding the texture here keeps it alive after the run has dropped the scene, so
            // isDecoded can still be asked.
            picture = sprite->getTexture();
            ng::Director::getInstance()->runWithScene(scene);
            return true;
        };
        ng::HeadlessRunner::Config config;
        config.limits.frames = 3;
        if (screenshot) {
            config.screenshotPath = (scratch_ / "shot.png").string();
            config.screenshotFrame = 3;
        }
        EXPECT_EQ(run(config), 0);
        ASSERT_NE(picture, nullptr);
        // The size must be known in both runs, even in the one that never decodes the pixels.
        EXPECT_EQ(picture->getContentSize(), (ng::Size{16, 16}));
        EXPECT_EQ(drewWithARenderer, screenshot);
        EXPECT_EQ(picture->isDecoded(), screenshot);
    }
}

TEST_F(HeadlessRunnerTest, AScreenshotThatCannotBeMadeFailsTheRun) {
    struct Case {
        const char* name;
        std::string path;
        long frames;
        long at;
    };
    // The first case reaches its frame but has no folder to write into; the second stops after
    // frame 3, so frame 5 never comes. Both have to return 1 and leave no file.
    const Case cases[] = {
        {"folder does not exist", (scratch_ / "no/such/folder/shot.png").string(), 0, 1},
        {"run ends before the frame", (scratch_ / "late_shot.png").string(), 3, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ng::HeadlessRunner::Config config;
        config.limits.frames = c.frames;
        config.screenshotPath = c.path;
        config.screenshotFrame = c.at;
        EXPECT_EQ(run(config), 1);
        EXPECT_FALSE(std::filesystem::exists(c.path));
    }
}

}  // namespace

}  // namespace nestguard

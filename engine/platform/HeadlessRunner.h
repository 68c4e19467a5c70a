#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/base/DesignSize.h"
#include "engine/platform/RunWatch.h"

namespace ng {

class ApplicationDelegate;
class Renderer;
class SdlRenderer;

// Runs the game without a window: fixed 1/60 s frames, silent audio, and no renderer, so that
// nothing is drawn or decoded, unless a screenshot is asked for (then every frame is drawn by
// SDL's software renderer into a picture of the design size, as the window would show it).
// Input comes only through the dispatcher's queue.
class HeadlessRunner {
public:
    static constexpr float kFrameTime = 1.0f / 60;
    static constexpr int kWidth = static_cast<int>(kDesignSize.width);
    static constexpr int kHeight = static_cast<int>(kDesignSize.height);

    struct Config {
        RunWatch::Limits limits;
        // Event log lines go here (standard output in the program); null: not printed.
        RunWatch::Printer print;
        // A PNG written after frame `screenshotFrame` (counted from 1); "": none. Without a
        // frame limit or an awaited event the run ends with the screenshot.
        std::string screenshotPath;
        long screenshotFrame = 1;
        // Called before each frame with that frame's number (the Director's count, the first
        // frame is 1): input queued here is delivered in that frame. Null: none.
        std::function<void(long frame)> beforeFrame;
    };

    explicit HeadlessRunner(Config config);
    ~HeadlessRunner();
    HeadlessRunner(const HeadlessRunner&) = delete;
    HeadlessRunner& operator=(const HeadlessRunner&) = delete;

    // Starts `app` and runs frames until the limits say stop or the game ends; then drops
    // every scene. Returns the exit status: 0, or 1 when the start-up fails or the screenshot
    // cannot be made.
    int run(ApplicationDelegate& app);

private:
    bool setUpRenderer();
    bool takeScreenshot() const;
    void tearDown();

    Config config_;
    // Null when nothing is drawn.
    std::unique_ptr<Renderer> renderer_;
    // The same renderer when it draws pictures for a screenshot.
    SdlRenderer* screenshotRenderer_ = nullptr;
};

}  // namespace ng

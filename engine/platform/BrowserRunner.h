#pragma once

#include <SDL.h>

#include <functional>
#include <optional>

#include "engine/base/DesignSize.h"
#include "engine/platform/RunWatch.h"
#include "engine/platform/SdlWindow.h"
#include "engine/platform/SdlWindowEvents.h"

namespace ng {

class ApplicationDelegate;

// Runs the game in a web page: SDL's window is the page's canvas, drawn through WebGL at the
// design size (the page letterboxes it to the browser window), and the browser's animation
// frames drive the frame loop with the real frame time (at most 0.1 s a frame). The mouse and
// the page's touches come in as on the desktop. Browsers let sound start only after the
// player touched the page, so audio is silent until the first touch and plays from then on.
// A hidden page is the game in the background. Every event-log line goes to the page's
// console. When the game ends or the limits say so, the loop stops and the page is told
// (`Module.onGameEnded(status)` when the page has it).
class BrowserRunner {
public:
    static constexpr float kMaxFrameTime = 0.1f;
    static constexpr int kWidth = static_cast<int>(kDesignSize.width);
    static constexpr int kHeight = static_cast<int>(kDesignSize.height);

    struct Config {
        RunWatch::Limits limits;
        // Called before each frame that runs, after the page's input has been queued, with
        // that frame's number (the Director's count, the first frame is 1). Null: none.
        std::function<void(long frame)> beforeFrame;
    };

    explicit BrowserRunner(Config config);
    ~BrowserRunner();
    BrowserRunner(const BrowserRunner&) = delete;
    BrowserRunner& operator=(const BrowserRunner&) = delete;

    // Starts `app` and hands the frame loop to the browser: it does not return while the loop
    // runs (neither this runner nor the caller's objects go away). Returns 1 at once when
    // there is no canvas or the start-up fails.
    int run(ApplicationDelegate& app);

private:
    static void runFrame(void* runner);
    void frame();
    bool openWindow();
    void updateFrameSize();
    void startAudio();
    void finish(int status);

    Config config_;
    ApplicationDelegate* app_ = nullptr;
    SdlWindow window_;
    SdlWindowEvents events_;
    std::optional<RunWatch> watch_;
    double lastFrameMs_ = 0;
    bool audioStarted_ = false;
};

}  // namespace ng

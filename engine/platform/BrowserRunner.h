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

// Runs the game in a web page: SDL's window is the page's canvas, drawn through WebGL, and the
// browser's animation frames drive the frame loop with the real frame time (at most 0.1 s a
// frame). The page sets the canvas's size on the screen; the canvas draws at the screen's own
// pixel density (that size times the device pixel ratio, within kMaxBackingStore), and the
// screen is laid out again whenever either changes. The mouse and the page's touches come in
// as on the desktop. Browsers let sound start only after the player touched the page, so
// audio is silent until the first touch and plays from then on. A hidden page, or a phone held
// upright (the page says so in `Module.nestguardScreen.upright` and shows its hint), is the
// game in the background. Every event-log line goes to the page's console. When the game ends
// or the limits say so, the loop stops and the page is told (`Module.onGameEnded(status)`
// when the page has it).
class BrowserRunner {
public:
    static constexpr float kMaxFrameTime = 0.1f;
    static constexpr int kWidth = static_cast<int>(kDesignSize.width);
    static constexpr int kHeight = static_cast<int>(kDesignSize.height);
    // The largest canvas drawn through WebGL, twice the design size: the pictures are drawn
    // for the design size, so past this only the text would get sharper, while a phone's GPU
    // fills every pixel each frame (1136 x 640 CSS pixels at 3x would be 6.5 million pixels).
    static constexpr Size kMaxBackingStore{2 * kDesignSize.width, 2 * kDesignSize.height};
    // Where SDL draws the pixels itself (no WebGL), every pixel costs the page's own time: the
    // canvas is at most the design size.
    static constexpr Size kMaxSoftwareBackingStore = kDesignSize;

    // The canvas's pixel size for its size on the page (CSS pixels) at `pixelRatio`: the
    // larger it gets past `largest`, the more it is scaled down, keeping its shape; never
    // below one pixel.
    static Size backingStoreSize(Size cssSize, float pixelRatio, Size largest);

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
    void followPage();
    void startAudio();
    void finish(int status);

    Config config_;
    ApplicationDelegate* app_ = nullptr;
    SdlWindow window_;
    SdlWindowEvents events_;
    std::optional<RunWatch> watch_;
    double lastFrameMs_ = 0;
    bool audioStarted_ = false;
    bool upright_ = false;
    Size largestCanvas_ = kMaxBackingStore;
};

}  // namespace ng

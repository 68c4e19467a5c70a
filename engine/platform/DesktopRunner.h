#pragma once

#include <SDL.h>

#include <functional>
#include <optional>
#include <utility>

#include "engine/base/DesignSize.h"
#include "engine/platform/RunWatch.h"
#include "engine/platform/SdlWindow.h"
#include "engine/platform/SdlWindowEvents.h"

namespace ng {

class ApplicationDelegate;

// Runs the game in a resizable SDL window ("Nestguard", the design size at start, smaller where
// the display's usable area is) at up to 60 frames per second with the real frame time (at
// most 0.1 s a frame, so a stall does not throw the game forward). The mouse is touch 0, a
// touch screen's fingers are touches of their own; Escape is the back key; F11 and Alt+Enter
// toggle desktop fullscreen. Minimising or hiding the window sends the game to the
// background, restoring or showing it brings it back; the window's size is the Director's
// frame size, set again on every change of it (a resize, a maximise, fullscreen, another
// display), and the frame after each change logs a "window" event with the new size and where
// the design screen lies in it. Ends when the window is closed, the game ends, or the limits
// say so. The GPU
// draws the window; where there is none (OpenGL missing or drawn by the CPU) SDL's software
// renderer does. SDL_RENDER_DRIVER, when set, names the renderer.
class DesktopRunner {
public:
    static constexpr float kMaxFrameTime = 0.1f;

    struct Config {
        RunWatch::Limits limits;
        // Called before each frame that runs, after the window's input has been queued, with
        // that frame's number (the Director's count, the first frame is 1). Null: none.
        std::function<void(long frame)> beforeFrame;
        // Hears every event-log line. Null: the log stays off unless the limits watch it.
        RunWatch::Printer print;
    };

    explicit DesktopRunner(Config config);
    ~DesktopRunner();
    DesktopRunner(const DesktopRunner&) = delete;
    DesktopRunner& operator=(const DesktopRunner&) = delete;

    // Returns the exit status: 0, or 1 when there is no window or the start-up fails.
    int run(ApplicationDelegate& app);
    // The window while `run` runs; null before and after.
    SDL_Window* getWindow() const { return window_.window(); }

private:
    bool openWindow();
    void updateFrameSize();
    bool isFullscreen() const;
    void toggleFullscreen();
    void setFullscreen(bool full);
    // Logs the "window" event once after each change of size.
    void reportSize();
    // Waits out the rest of the frame interval when vertical sync did not.
    void pace(Uint64 frameStart) const;

    Config config_;
    SdlWindow window_;
    SdlWindowEvents events_;
    bool sizeToReport_ = false;
    // The frame size and fullscreen state the last "window" event gave.
    std::optional<std::pair<Size, bool>> reported_;
};

}  // namespace ng

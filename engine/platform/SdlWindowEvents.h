#pragma once

#include <SDL.h>

#include <functional>

#include "engine/platform/SdlInput.h"

namespace ng {

class ApplicationDelegate;
class EventDispatcher;

// What SDL queues for a window, as a runner needs it: input to the dispatcher, size changes
// and moves to another display to `onResize`, the fullscreen keys (F11, Alt+Enter) to
// `onFullscreenKey`, and the app's trips to the background and back (minimised or hidden, restored
// or shown, or the platform's own background events) to the application delegate, once each way.
// Leaving the foreground cancels every touch still down. A fullscreen key is the window's, not the
// game's: its release is not passed on either.
class SdlWindowEvents {
public:
    SdlWindowEvents(EventDispatcher& dispatcher, std::function<void()> onResize,
                    std::function<void()> onFullscreenKey = nullptr);

    // F11, or Enter with Alt held.
    static bool isFullscreenKey(const SDL_KeyboardEvent& key);

    SdlInput& input() { return input_; }

    // Handles everything SDL has queued; false once the window was closed.
    bool poll(ApplicationDelegate& app);
    // True once after the app came back to the foreground: the time away is not game time.
    bool takeFrameClockReset();
    // True once after a touch (a mouse press or a finger) went down.
    bool takeTouchDown();

private:
    void handleWindowEvent(const SDL_WindowEvent& event, ApplicationDelegate& app);
    // True when `key` was a fullscreen key's press or release, handled here.
    bool handleFullscreenKey(const SDL_KeyboardEvent& key);
    void enterBackground(ApplicationDelegate& app);
    void enterForeground(ApplicationDelegate& app);

    SdlInput input_;
    std::function<void()> onResize_;
    std::function<void()> onFullscreenKey_;
    // The fullscreen key that went down, whose release is the window's too (0: none).
    SDL_Keycode heldFullscreenKey_ = 0;
    bool inBackground_ = false;
    bool resetFrameClock_ = false;
    bool touchDown_ = false;
};

}  // namespace ng

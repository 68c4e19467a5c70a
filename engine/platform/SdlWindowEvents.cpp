/*
 * Drains SDL's event queue once per poll and sends each event down one route: window state,
 * background trips, fullscreen keys or game input. Foreground returns and touches are latched in
 * flags that outlive the poll, until the matching take call reads and clears them.
 */
#include "engine/platform/SdlWindowEvents.h"

#include <utility>

#include "engine/platform/ApplicationDelegate.h"

namespace ng {

SdlWindowEvents::SdlWindowEvents(EventDispatcher& dispatcher, std::function<void()> onResize,
                                 std::function<void()> onFullscreenKey)
    : input_(dispatcher),
      onResize_(std::move(onResize)),
      onFullscreenKey_(std::move(onFullscreenKey)) {}

bool SdlWindowEvents::isFullscreenKey(const SDL_KeyboardEvent& key) {
    SDL_Keycode sym = key.keysym.sym;
    return sym == SDLK_F11 ||
           ((sym == SDLK_RETURN || sym == SDLK_KP_ENTER) && (key.keysym.mod & KMOD_ALT) != 0);
}

// Without a callback these keys fall through to the game as ordinary input.
bool SdlWindowEvents::handleFullscreenKey(const SDL_KeyboardEvent& key) {
    if (!onFullscreenKey_) {
        return false;
    }
    if (key.type == SDL_KEYUP) {
        // Alt may have been let go first: the release of the key that toggled is still ours.
        if (heldFullscreenKey_ != 0 && key.keysym.sym == heldFullscreenKey_) {
            // Alt+Enter stores Enter's key code; if Alt is released first, Enter's release no
            // longer carries the modifier but still matches here.
            heldFullscreenKey_ = 0;
            return true;
        }
        return false;
    }
    if (!isFullscreenKey(key)) {
        return false;
    }
    heldFullscreenKey_ = key.keysym.sym;
    // Holding the key down sends repeats, which are swallowed but toggle nothing; otherwise the
    // window would flip back and forth.
    if (key.repeat == 0) {
        onFullscreenKey_();
    }
    return true;
}

bool SdlWindowEvents::poll(ApplicationDelegate& app) {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        if (event.type == SDL_QUIT) {
            // Events queued behind the quit stay unread.
            return false;
        }
        if (event.type == SDL_WINDOWEVENT) {
            handleWindowEvent(event.window, app);
        } else if (event.type == SDL_APP_WILLENTERBACKGROUND) {
            enterBackground(app);
        } else if (event.type == SDL_APP_DIDENTERFOREGROUND) {
            enterForeground(app);
        } else if ((event.type == SDL_KEYDOWN || event.type == SDL_KEYUP) &&
                   handleFullscreenKey(event.key)) {
            continue;
        } else {
            // Or-ed with the old value, so a later event in the same poll cannot erase an earlier
            // press. Any mouse button counts.
            touchDown_ =
                touchDown_ || event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_FINGERDOWN;
            input_.handle(event);
        }
    }
    return true;
}

bool SdlWindowEvents::takeFrameClockReset() {
    // Reads and clears in one step, so a second call answers false until the next return to the
    // foreground.
    return std::exchange(resetFrameClock_, false);
}

bool SdlWindowEvents::takeTouchDown() {
    return std::exchange(touchDown_, false);
}

void SdlWindowEvents::handleWindowEvent(const SDL_WindowEvent& event, ApplicationDelegate& app) {
    switch (event.event) {
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            enterBackground(app);
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
            enterForeground(app);
            break;
        // On another display the same window may have another number of pixels.
        case SDL_WINDOWEVENT_DISPLAY_CHANGED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            if (onResize_) {
                onResize_();
            }
            break;
        default:
            break;
    }
}

void SdlWindowEvents::enterBackground(ApplicationDelegate& app) {
    // Minimising and hiding can both be reported for one trip; only the first gets past this
    // check.
    if (inBackground_) {
        return;
    }
    inBackground_ = true;
    // Touches are cancelled before the app hears of the change, since their releases may never
    // arrive while it is away.
    input_.cancelAll();
    app.applicationDidEnterBackground();
}

void SdlWindowEvents::enterForeground(ApplicationDelegate& app) {
    // A window's first SHOWN event arrives with no trip to the background before it, and must
    // neither reset the clock nor notify the app.
    if (!inBackground_) {
        return;
    }
    inBackground_ = false;
    resetFrameClock_ = true;
    app.applicationWillEnterForeground();
}

}  // namespace ng

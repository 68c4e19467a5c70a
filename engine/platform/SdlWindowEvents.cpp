/*
 * Drains SDL's event queue and sorts each event into a window change, a trip to or from the
 * background, or input. Two latches, resetFrameClock_ and touchDown_, outlive the poll that sets
 * them until a take call reads and clears them, so several events of one kind count once.
 */
#include "engine/platform/SdlWindowEvents.h"

#include <utility>

#include "engine/platform/ApplicationDelegate.h"

namespace ng {

SdlWindowEvents::SdlWindowEvents(EventDispatcher& dispatcher, std::function<void()> onResize)
    : input_(dispatcher), onResize_(std::move(onResize)) {}

bool SdlWindowEvents::poll(ApplicationDelegate& app) {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        if (event.type == SDL_QUIT) {
            // Events behind the quit stay queued.
            return false;
        }
        if (event.type == SDL_WINDOWEVENT) {
            handleWindowEvent(event.window, app);
        } else if (event.type == SDL_APP_WILLENTERBACKGROUND) {
            enterBackground(app);
        } else if (event.type == SDL_APP_DIDENTERFOREGROUND) {
            enterForeground(app);
        } else {
            // Sticky across the loop: a release or move later in the same poll does not clear a
            // press.
            touchDown_ =
                touchDown_ || event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_FINGERDOWN;
            input_.handle(event);
        }
    }
    return true;
}

bool SdlWindowEvents::takeFrameClockReset() {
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
    // A minimise followed by a hide reaches this twice; the flag lets only the first through.
    if (inBackground_) {
        return;
    }
    inBackground_ = true;
    // Cancelled first, so that no touch is still held when the delegate is told.
    input_.cancelAll();
    app.applicationDidEnterBackground();
}

void SdlWindowEvents::enterForeground(ApplicationDelegate& app) {
    if (!inBackground_) {
        return;
    }
    inBackground_ = false;
    resetFrameClock_ = true;
    app.applicationWillEnterForeground();
}

}  // namespace ng

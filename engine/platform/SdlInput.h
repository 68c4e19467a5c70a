#pragma once

#include <SDL.h>

#include <map>

#include "engine/base/DesignSize.h"
#include "engine/base/Size.h"
#include "engine/base/Vec2.h"
#include "engine/input/KeyCode.h"

namespace ng {

class EventDispatcher;

// Turns SDL's input events into the dispatcher's queue. The mouse's left button is touch 0;
// each finger of a touch screen is its own touch (ids 1 and up, reused once lifted); SDL's
// mouse events synthesised from fingers are dropped so that a finger is not heard twice. Key
// releases are passed on, Escape (and a phone's back key) as KeyCode::Back.
class SdlInput {
public:
    explicit SdlInput(EventDispatcher& dispatcher) : dispatcher_(dispatcher) {}

    // Window size in SDL's mouse coordinates and the drawable's size in pixels; they differ
    // on high-density screens. Both default to the design size.
    void setWindowSize(Size windowSize, Size drawableSize);

    // Queues what `event` means for the game; false when it is not an input event.
    bool handle(const SDL_Event& event);
    // Every touch still down is cancelled (the window lost the foreground).
    void cancelAll();

    static KeyCode keyCodeFor(SDL_Keycode key);

private:
    Vec2 windowToDesign(float x, float y) const;
    Vec2 fingerToDesign(float x, float y) const;
    void handleMouseButton(const SDL_MouseButtonEvent& button);
    void handleFinger(const SDL_TouchFingerEvent& finger, Uint32 type);
    int idForNewFinger(SDL_FingerID finger);

    EventDispatcher& dispatcher_;
    Size windowSize_ = kDesignSize;
    Size drawableSize_ = kDesignSize;

    bool mouseDown_ = false;
    Vec2 mouseAt_;
    // Fingers down: SDL's id -> our touch id, and where each was last.
    std::map<SDL_FingerID, int> fingers_;
    std::map<int, Vec2> fingerAt_;
};

}  // namespace ng

/*
 * Converts SDL's mouse, finger and key events into queued touches and key releases, with positions
 * in design coordinates. Mouse and finger positions arrive in different units, so each has its own
 * conversion before the Director maps frame pixels to the design. The press state and the two
 * finger maps pair each Began with one later Ended or Cancelled, and events that would break the
 * pairing are dropped.
 */
#include "engine/platform/SdlInput.h"

#include "engine/director/Director.h"
#include "engine/input/EventDispatcher.h"

namespace ng {

namespace {
constexpr int kMouseTouchId = 0;
}

void SdlInput::setWindowSize(Size windowSize, Size drawableSize) {
    windowSize_ = windowSize;
    drawableSize_ = drawableSize;
}

// Scales mouse coordinates to drawable pixels first: in a window 640 wide with a drawable 1280
// wide, sx is 2 and x 100 becomes 200. A window size of zero falls back to a scale of 1 instead of
// dividing by zero.
Vec2 SdlInput::windowToDesign(float x, float y) const {
    float sx = windowSize_.width > 0 ? drawableSize_.width / windowSize_.width : 1.0f;
    float sy = windowSize_.height > 0 ? drawableSize_.height / windowSize_.height : 1.0f;
    return Director::getInstance()->frameToDesign({x * sx, y * sy});
}

// SDL reports fingers as fractions of the window, so 0.5 on a drawable 1280 wide is pixel 640.
Vec2 SdlInput::fingerToDesign(float x, float y) const {
    return Director::getInstance()->frameToDesign(
        {x * drawableSize_.width, y * drawableSize_.height});
}

bool SdlInput::handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT) {
                handleMouseButton(event.button);
            }
            // True even for other buttons and synthesised events: they are input, just not input
            // the game hears.
            return true;
        case SDL_MOUSEMOTION:
            // Motion counts only while the left button is held, since a touch has no hovering.
            if (event.motion.which != SDL_TOUCH_MOUSEID && mouseDown_) {
                mouseAt_ = windowToDesign(static_cast<float>(event.motion.x),
                                          static_cast<float>(event.motion.y));
                dispatcher_.queueTouch(TouchPhase::Moved, kMouseTouchId, mouseAt_);
            }
            return true;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            handleFinger(event.tfinger, event.type);
            return true;
        case SDL_KEYUP:
            dispatcher_.queueKeyReleased(keyCodeFor(event.key.keysym.sym));
            return true;
        default:
            return false;
    }
}

void SdlInput::handleMouseButton(const SDL_MouseButtonEvent& button) {
    bool down = button.type == SDL_MOUSEBUTTONDOWN;
    if (down == mouseDown_) {
        return;  // a press or release we did not see the other half of
    }
    mouseDown_ = down;
    mouseAt_ = windowToDesign(static_cast<float>(button.x), static_cast<float>(button.y));
    dispatcher_.queueTouch(down ? TouchPhase::Began : TouchPhase::Ended, kMouseTouchId, mouseAt_);
}

// Takes the lowest free id: with 1, 2 and 3 down and 2 lifted, the next finger gets 2. An id
// counts as taken through fingerAt_, so the caller must store the position there before another
// finger asks.
int SdlInput::idForNewFinger(SDL_FingerID finger) {
    int id = kMouseTouchId + 1;
    while (fingerAt_.count(id) != 0) {
        ++id;
    }
    fingers_[finger] = id;
    return id;
}

void SdlInput::handleFinger(const SDL_TouchFingerEvent& finger, Uint32 type) {
    Vec2 at = fingerToDesign(finger.x, finger.y);
    auto known = fingers_.find(finger.fingerId);
    if (type == SDL_FINGERDOWN) {
        if (known != fingers_.end()) {
            return;  // already down
        }
        int id = idForNewFinger(finger.fingerId);
        fingerAt_[id] = at;
        dispatcher_.queueTouch(TouchPhase::Began, id, at);
        return;
    }
    if (known == fingers_.end()) {
        return;  // went down before we were listening, or was cancelled
    }
    int id = known->second;
    if (type == SDL_FINGERMOTION) {
        fingerAt_[id] = at;
        dispatcher_.queueTouch(TouchPhase::Moved, id, at);
        return;
    }
    fingers_.erase(known);
    fingerAt_.erase(id);
    dispatcher_.queueTouch(TouchPhase::Ended, id, at);
}

// Uses the last known positions, as no event brings new ones. With the state cleared, a later
// motion or release of the same touches finds no match and is ignored.
void SdlInput::cancelAll() {
    if (mouseDown_) {
        mouseDown_ = false;
        dispatcher_.queueTouch(TouchPhase::Cancelled, kMouseTouchId, mouseAt_);
    }
    for (const auto& [id, at] : fingerAt_) {
        dispatcher_.queueTouch(TouchPhase::Cancelled, id, at);
    }
    fingers_.clear();
    fingerAt_.clear();
}

KeyCode SdlInput::keyCodeFor(SDL_Keycode key) {
    switch (key) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return KeyCode::Back;
        case SDLK_MENU:
            return KeyCode::Menu;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return KeyCode::Enter;
        case SDLK_SPACE:
            return KeyCode::Space;
        default:
            return KeyCode::Other;
    }
}

}  // namespace ng

#include "game/foundation/ButtonFeel.h"

#include <algorithm>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/base/WeakHandle.h"
#include "engine/director/Director.h"
#include "game/foundation/PlayerProfile.h"
#include "game/foundation/SoundFiles.h"

namespace nestguard {

namespace {

constexpr float kPressedScale = 0.9f;

// The scale each held button had before it shrank. Dividing by 0.9 on release would not give
// it back exactly (0.75 returns as 0.74999994), and the error grows with every press.
struct HeldButton {
    ng::WeakHandle<ng::Node> button;
    float formerScale;
};

std::vector<HeldButton>& heldButtons() {
    static std::vector<HeldButton> held;
    return held;
}

// A second finger on a button already held leaves it as it is.
void shrink(ng::Node* button) {
    auto& held = heldButtons();
    std::erase_if(held, [](const HeldButton& entry) { return entry.button.expired(); });
    bool alreadyHeld = std::any_of(held.begin(), held.end(), [button](const HeldButton& entry) {
        return entry.button.get() == button;
    });
    if (alreadyHeld) {
        return;
    }
    held.push_back({ng::WeakHandle<ng::Node>(button), button->getScaleX()});
    button->setScale(button->getScaleX() * kPressedScale);
}

// Fingers let go together on one button make one press: a purchase is made once.
bool actedThisFrame(ng::Node* button) {
    static ng::WeakHandle<ng::Node> lastButton;
    static long lastFrame = -1;
    long frame = ng::Director::getInstance()->getFrameCount();
    if (lastButton.get() == button && lastFrame == frame) {
        return true;
    }
    lastButton = ng::WeakHandle<ng::Node>(button);
    lastFrame = frame;
    return false;
}

// A button let go without having shrunk keeps the scale it has.
void restore(ng::Node* button) {
    auto& held = heldButtons();
    auto entry = std::find_if(held.begin(), held.end(), [button](const HeldButton& candidate) {
        return candidate.button.get() == button;
    });
    if (entry == held.end()) {
        return;
    }
    button->setScale(entry->formerScale);
    held.erase(entry);
}

}  // namespace

void ButtonFeel::playClick() {
    PlayerProfile* resources = PlayerProfile::getInstance();
    if (resources->isSoundOn()) {
        ng::AudioEngine::getInstance()->playEffect(
            SoundFiles::getInstance()->soundsfileshipei("Button30"), false, 1.0f, 0.0f, 1.0f);
    }
}

void ButtonFeel::press(ng::Ref* sender, ng::TouchEventType type, const Action& action) {
    auto* button = dynamic_cast<ng::Node*>(sender);
    if (button == nullptr) {
        return;
    }
    switch (type) {
        case ng::TouchEventType::Began:
            shrink(button);
            playClick();
            break;
        case ng::TouchEventType::Moved:
            break;
        case ng::TouchEventType::Canceled:
            restore(button);
            break;
        case ng::TouchEventType::Ended:
            restore(button);
            if (action && !actedThisFrame(button)) {
                action();
            }
            break;
    }
}

void ButtonFeel::tap(ng::TouchEventType type, const Action& action) {
    if (type != ng::TouchEventType::Ended) {
        return;
    }
    playClick();
    if (action) {
        action();
    }
}

}  // namespace nestguard

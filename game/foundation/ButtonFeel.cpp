#include "game/foundation/ButtonFeel.h"

#include "engine/audio/AudioEngine.h"
#include "game/foundation/GameResources.h"

namespace {

constexpr float kPressedScale = 0.9f;

}  // namespace

void ButtonFeel::playClick() {
    GameResources* resources = GameResources::getInstance();
    if (resources->isSoundOn()) {
        ng::AudioEngine::getInstance()->playEffect(resources->soundsfileshipei("Button30"), false,
                                                   1.0f, 0.0f, 1.0f);
    }
}

void ButtonFeel::press(ng::Ref* sender, ng::TouchEventType type, const Action& action) {
    auto* button = dynamic_cast<ng::Node*>(sender);
    if (button == nullptr) {
        return;
    }
    switch (type) {
        case ng::TouchEventType::Began:
            button->setScale(button->getScaleX() * kPressedScale);
            playClick();
            break;
        case ng::TouchEventType::Moved:
            break;
        case ng::TouchEventType::Canceled:
            button->setScale(button->getScaleX() / kPressedScale);
            break;
        case ng::TouchEventType::Ended:
            button->setScale(button->getScaleX() / kPressedScale);
            if (action) {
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

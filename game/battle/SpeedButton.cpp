#include "game/battle/SpeedButton.h"

#include <algorithm>
#include <string>

#include "engine/base/EventLog.h"
#include "engine/scene/Scene.h"
#include "game/battle/GameScene.h"
#include "game/battle/HudButton.h"
#include "game/foundation/PlayerProfile.h"

namespace nestguard {

namespace {

constexpr float kGap = 8;  // points between the pause button and this one

std::string pictureFor(int speed) {
    return "speed" + std::to_string(speed) + ".png";
}

}  // namespace

SpeedButton::SpeedButton(ng::Node& battle, PlayerProfile& profile, ng::Rect field,
                         float besideWidth, int speed)
    : battle(battle), profile(profile), speed(std::clamp(speed, 1, kFastest)) {
    sprite = ng::Sprite::create(pictureFor(this->speed));
    sprite->setName(kName);
    // Hangs from the top edge as the pause button does, one gap to its right.
    sprite->setAnchorPoint({0, 1.1f});
    sprite->setPosition(field.getMinX() + besideWidth * 1.1f + kGap, field.getMaxY());
    battle.addChild(sprite.get(), GameScene::kHudZ);
    listen();
}

void SpeedButton::listen() {
    HudButton::listen(sprite.get(), [this] {
        if (stopped) {
            return false;
        }
        toggle();
        return true;
    });
}

void SpeedButton::toggle() {
    speed = speed == 1 ? kFastest : 1;
    sprite->setTexture(pictureFor(speed));
    profile.setBattleSpeed(speed);
    ng::EventLog::getInstance().emit("speed", {{"speed", speed}});
    apply();
}

void SpeedButton::apply() {
    setSteps(stopped ? 1 : speed);
}

void SpeedButton::stop() {
    stopped = true;
    apply();
}

void SpeedButton::setSteps(int steps) {
    // The battle's own scene, even while a transition holds it.
    if (auto* scene = dynamic_cast<ng::Scene*>(battle.getParent())) {
        scene->setStepsPerFrame(steps);
    }
}

}  // namespace nestguard

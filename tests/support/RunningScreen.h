#pragma once

#include "engine/director/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace nestguard {

// The screen layer of the running scene, when it is of type `Screen`.
template <typename Screen>
Screen* runningScreen() {
    ng::Scene* scene = ng::Director::getInstance()->getRunningScene();
    if (scene == nullptr || scene->getChildren().empty()) {
        return nullptr;
    }
    return dynamic_cast<Screen*>(scene->getChildren().front());
}

// Where a finger lands on the middle of `node`.
inline ng::Vec2 centreOnScreen(const ng::Node& node) {
    ng::Size size = node.getContentSize();
    return node.convertToWorldSpace({size.width / 2, size.height / 2});
}

}  // namespace nestguard

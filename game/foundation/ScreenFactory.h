#pragma once

#include <utility>

#include "engine/base/Create.h"
#include "engine/scene/Scene.h"

namespace nestguard {

// A new scene holding one freshly created screen layer; null when the layer fails to build.
template <typename Screen, typename... Args>
ng::Scene* createSceneWith(Args&&... args) {
    Screen* screen = Screen::create(std::forward<Args>(args)...);
    if (screen == nullptr) {
        return nullptr;
    }
    ng::Scene* scene = ng::Scene::create();
    scene->addChild(screen);
    return scene;
}

}  // namespace nestguard

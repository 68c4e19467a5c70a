#pragma once

#include "engine/scene/Layer.h"

namespace ng {
class Scene;
}

namespace nestguard {

// The home screen. For now an empty screen that the loading scene hands over to.
class MainScene : public ng::Layer {
public:
    static ng::Scene* createScene();
    static MainScene* create();
    bool init() override;
};

}  // namespace nestguard

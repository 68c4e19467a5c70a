#pragma once

#include "engine/scene/Layer.h"

namespace ng {
class Scene;
}

namespace nestguard {

// The level selection. For now an empty screen that the home screen leads to.
class LevelScene : public ng::Layer {
public:
    static ng::Scene* createScene();
    static LevelScene* create();
    bool init() override;
};

}  // namespace nestguard

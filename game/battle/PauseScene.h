#pragma once

#include "engine/scene/Layer.h"

namespace ng {
class Scene;
}

namespace nestguard {

// The pause screen pushed over the battle: a still picture of the battle as it stood, upright.
// The battle underneath stands still until this scene is popped. For now any touch on it pops
// it and the battle goes on; the pause dialog's buttons take that over once it exists.
class PauseScene : public ng::Layer {
public:
    // A scene holding a snapshot of the running scene (taken now) and this layer.
    static ng::Scene* createScene();
    static PauseScene* create();
    bool init() override;
};

}  // namespace nestguard

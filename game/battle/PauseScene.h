#pragma once

#include "engine/scene/Layer.h"

namespace ng {
class Scene;
}

namespace nestguard {

// The pause screen pushed over the battle: a still picture of the battle as it stood, upright,
// under the pause dialog. The battle underneath stands still until the dialog's "resume" (or
// the back key) pops this scene, or its "quit" leaves the battle.
class PauseScene : public ng::Layer {
public:
    // A scene holding a snapshot of the running scene (taken now) and the pause dialog of the
    // battle of `level`.
    static ng::Scene* createScene(int level);
    static PauseScene* create();
    bool init() override;
};

}  // namespace nestguard

#pragma once

#include "engine/scene/Layer.h"

namespace ng {
class Scene;
}

// The splash: fades the studio picture in, preloads the heavy assets while it is fully shown,
// fades out and hands over to the guided first battle (a fresh profile) or the main scene.
class LoadingScene : public ng::Layer {
public:
    static ng::Scene* createScene();
    static LoadingScene* create();
    // Whether a battle of `level` can be asked for at launch: 0 (endless), the numbered levels
    // 1..60 and the prologue (500). Others have no script and would end at once.
    static bool isLaunchLevel(int level);
    bool init() override;

    // Fills the engine's caches: skeletons, the weapon shop's layout, the two scene files,
    // the crow's call and the explosion effect.
    void loadresources();
    void mainscenecallback();
};

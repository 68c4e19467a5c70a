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
    bool init() override;

    // Fills the engine's caches: skeletons, the weapon shop's layout, the two scene files,
    // the crow's call and the explosion effect.
    void loadresources();
    void mainscenecallback();
};

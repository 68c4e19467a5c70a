#pragma once

#include <optional>
#include "engine/scene/Layer.h"

namespace ng {
class Scene;
}

namespace nestguard {

// The splash: fades the studio picture in, preloads the heavy assets while it is fully shown,
// fades out and hands over to the battle asked for at launch, the guided first battle (a fresh
// profile) or the main scene.
class LoadingScene : public ng::Layer {
public:
    // `launchLevel`: a battle to go to after the preloading (one isLaunchLevel accepts).
    static ng::Scene* createScene(std::optional<int> launchLevel = std::nullopt);
    static LoadingScene* create(std::optional<int> launchLevel = std::nullopt);
    // Whether a battle of `level` can be asked for at launch: 0 (endless), the numbered levels
    // 1..60 and the prologue (500). Others have no script and would end at once.
    static bool isLaunchLevel(int level);
    using ng::Layer::init;
    bool init(std::optional<int> launchLevel);

    // Fills the engine's caches: skeletons, the weapon shop's layout, the two scene files,
    // the crow's call and the explosion effect.
    void loadresources();
    void mainscenecallback();

private:
    std::optional<int> launchLevel;
};

}  // namespace nestguard

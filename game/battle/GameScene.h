#pragma once

#include "engine/core/Layer.h"

namespace ng {
class Scene;
}

// The battle of one level (0 endless, 1-60 the campaign, 500 the guided first battle).
class GameScene : public ng::Layer {
public:
    static ng::Scene* createScene(int level);
    static GameScene* create(int level);
    bool init(int level);

    int getLevel() const { return level; }

private:
    int level = 0;
};

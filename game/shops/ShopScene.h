#pragma once

#include "engine/scene/Layer.h"
#include "engine/ui/Widget.h"

namespace ng {
class Scene;
}

namespace nestguard {

// The weapon shop. For now an empty screen whose "return" button leads back to the home
// screen.
class ShopScene : public ng::Layer {
public:
    static ng::Scene* createScene();
    static ShopScene* create();
    bool init() override;

    void returnCallback(ng::Ref* sender, ng::TouchEventType type);
};

}  // namespace nestguard

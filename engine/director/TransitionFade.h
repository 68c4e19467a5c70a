#pragma once

#include "engine/base/Color4B.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Scene.h"

namespace ng {

// Fades the outgoing scene to a colour over the first half of `duration`, then the incoming
// scene in from that colour, and hands over to it. Both scenes stand still meanwhile; the
// incoming one starts running when the fade is over.
class TransitionFade : public Scene {
public:
    static TransitionFade* create(float duration, Scene* incoming, Color4B color);
    using Scene::init;
    bool init(float duration, Scene* incoming, Color4B color);

    // Called by the Director when the transition takes over.
    void setOutgoing(Scene* outgoing, bool cleanupOutgoing);
    std::string describe() const override;

    void onEnter() override;
    void update(float dt) override;

protected:
    void draw(Renderer& renderer, const AffineTransform& toWorld, std::uint8_t opacity,
              Color3B color) override;

private:
    void dropOutgoing();

    float duration_ = 0;
    float elapsed_ = 0;
    Color4B color_;
    RefPtr<Scene> incoming_;
    RefPtr<Scene> outgoing_;
    bool cleanupOutgoing_ = true;
    bool handedOver_ = false;
};

}  // namespace ng

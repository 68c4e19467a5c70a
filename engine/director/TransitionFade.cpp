/*
 * Acts as a scene of its own that stands between two others, drawing one of them under a coloured
 * overlay. The Director calls setOutgoing() before onEnter(), which stops the outgoing scene;
 * update() then drops that scene at half time and asks the Director for the incoming one at the
 * end.
 */
#include "engine/director/TransitionFade.h"

#include <algorithm>

#include "engine/base/Create.h"
#include "engine/director/Director.h"
#include "engine/render/Renderer.h"

namespace ng {

TransitionFade* TransitionFade::create(float duration, Scene* incoming, Color4B color) {
    return createInitialized<TransitionFade>(duration, incoming, color);
}

bool TransitionFade::init(float duration, Scene* incoming, Color4B color) {
    if (incoming == nullptr || !Scene::init()) {
        return false;
    }
    duration_ = std::max(duration, 0.0f);
    incoming_ = incoming;
    color_ = color;
    return true;
}

void TransitionFade::setOutgoing(Scene* outgoing, bool cleanupOutgoing) {
    outgoing_ = outgoing;
    cleanupOutgoing_ = cleanupOutgoing;
}

std::string TransitionFade::describe() const {
    return incoming_->describe();
}

void TransitionFade::onEnter() {
    Scene::onEnter();
    // The Director skips these exit calls for a transition. Cleanup waits for dropOutgoing(), as
    // the scene is still drawn during the first half.
    if (outgoing_ && outgoing_->isRunning()) {
        outgoing_->onExitTransitionDidStart();
        outgoing_->onExit();
    }
    scheduleUpdate();
}

void TransitionFade::dropOutgoing() {
    // The flag is false when the stack still holds the scene, which must then keep its actions and
    // timers. Later calls find the handle empty and do nothing.
    if (outgoing_ && cleanupOutgoing_) {
        outgoing_->cleanup();
    }
    outgoing_.reset();
}

void TransitionFade::update(float dt) {
    elapsed_ += dt;
    if (elapsed_ >= duration_ / 2) {
        dropOutgoing();
    }
    if (elapsed_ >= duration_ && !handedOver_) {
        handedOver_ = true;
        unscheduleUpdate();
        Director::getInstance()->replaceScene(incoming_.get());
    }
}

void TransitionFade::draw(Renderer& renderer, const AffineTransform& toWorld, std::uint8_t opacity,
                          Color3B color) {
    float half = duration_ / 2;
    bool firstHalf = elapsed_ < half;
    Scene* shown = firstHalf ? outgoing_.get() : incoming_.get();
    if (shown != nullptr) {
        shown->visit(renderer, toWorld, opacity, color);
    }
    // With a duration of 1, elapsed 0.25 gives cover 0.5 and alpha 127 over the outgoing scene;
    // 0.5 gives full cover, and 0.75 gives 127 again over the incoming one. A zero duration starts
    // fully covered.
    float progress = half > 0 ? std::clamp(elapsed_ / half, 0.0f, 2.0f) : 1.0f;
    float cover = firstHalf ? progress : 2.0f - progress;
    Size size = Director::getInstance()->getVisibleSize();
    Vec2 corners[4] = {toWorld.apply({0, 0}), toWorld.apply({size.width, 0}),
                       toWorld.apply({size.width, size.height}), toWorld.apply({0, size.height})};
    Color4B overlay = color_;
    overlay.a = static_cast<std::uint8_t>(std::clamp(cover, 0.0f, 1.0f) * 255);
    renderer.drawSolid(corners, overlay);
}

}  // namespace ng

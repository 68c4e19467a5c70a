/*
 * Plays a list of pictures as one node, choosing the picture from the elapsed time. init() loads a
 * sprite for each frame, update() advances the time while the node is entered, and draw() visits
 * the current sprite directly, as the sprites are not added as children. At the end it loops,
 * removes itself or stays on the last picture.
 */
#include "engine/effect/EffectAnimation.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Create.h"
#include "engine/base/Log.h"

namespace ng {

EffectAnimation::EffectAnimation() = default;

EffectAnimation::~EffectAnimation() {
    unscheduleUpdate();
}

EffectAnimation* EffectAnimation::create(std::shared_ptr<const EffectData> data, Node* owner) {
    return createInitialized<EffectAnimation>(std::move(data), owner);
}

bool EffectAnimation::init(std::shared_ptr<const EffectData> data, Node* owner) {
    // Written as a negated comparison so that a NaN frame rate is refused too. Refusing an empty
    // list keeps the last index from being -1.
    if (!Node::init() || data == nullptr || data->frames.empty() || !(data->frameRate > 0)) {
        log("effect without pictures or with no frame rate; not created");
        return false;
    }
    data_ = std::move(data);
    owner_ = WeakHandle<Node>(owner);
    Size size;
    for (const std::string& picture : data_->frames) {
        RefPtr<Sprite> sprite(Sprite::create(picture));
        if (sprite) {
            const Size& own = sprite->getContentSize();
            // Width and height grow separately: pictures of 40 by 10 and 20 by 30 give 40 by 30.
            size = {std::max(size.width, own.width), std::max(size.height, own.height)};
        }
        // A picture that failed to load is stored as null, which keeps indices in step with
        // data_->frames; draw() shows nothing for it.
        pictures_.push_back(std::move(sprite));
    }
    setContentSize(size);
    setAnchorPoint({0.5f, 0.5f});
    for (auto& sprite : pictures_) {
        if (sprite) {
            sprite->setPosition(size.width / 2, size.height / 2);
        }
    }
    return true;
}

int EffectAnimation::getCurrentFrameIndex() const {
    auto last = static_cast<int>(pictures_.size()) - 1;
    // At 10 frames a second, 0.25 s gives index 2. The cap keeps the index valid once finish() has
    // set the time to the full duration.
    return std::min(static_cast<int>(elapsed_ * data_->frameRate), last);
}

void EffectAnimation::onEnter() {
    Node::onEnter();
    // elapsed_ is not reset, so a node that left and came back carries on where it stopped, and a
    // finished one stays finished.
    if (!done_) {
        scheduleUpdate();
    }
}

void EffectAnimation::onExit() {
    unscheduleUpdate();
    Node::onExit();
}

void EffectAnimation::update(float dt) {
    elapsed_ += dt;
    float duration = data_->duration();
    if (elapsed_ < duration) {
        return;
    }
    if (data_->loop) {
        // Keeps the overshoot so the loop stays in time: 1.3 s into a 0.5 s effect becomes 0.3 s.
        elapsed_ = std::fmod(elapsed_, duration);
        return;
    }
    finish();
}

void EffectAnimation::finish() {
    elapsed_ = data_->duration();
    done_ = true;
    unscheduleUpdate();
    if (data_->removeAtEnd && getParent() != nullptr) {
        // The parent may hold the last reference: nothing of this node is touched afterwards.
        removeFromParentAndCleanup(true);
    }
}

void EffectAnimation::draw(Renderer& renderer, const AffineTransform& toWorld, std::uint8_t opacity,
                           Color3B color) {
    const auto& picture = pictures_[static_cast<std::size_t>(getCurrentFrameIndex())];
    if (picture) {
        picture->visit(renderer, toWorld, opacity, color);
    }
}

}  // namespace ng

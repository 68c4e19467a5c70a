#pragma once

#include <memory>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/base/WeakHandle.h"
#include "engine/effect/EffectData.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

namespace ng {

// A node playing an effect: its pictures one after the other at the effect's frame rate,
// once or for ever. It starts at once and advances in its own per-frame update while it is in
// the running scene. Its content size is that of its largest picture, each picture is drawn
// centred in it, and its anchor point is (0.5, 0.5). Made by EffectReader::createEffect.
class EffectAnimation : public Node {
public:
    // Null when `data` is null or has no pictures.
    static EffectAnimation* create(std::shared_ptr<const EffectData> data, Node* owner = nullptr);
    using Node::init;
    bool init(std::shared_ptr<const EffectData> data, Node* owner);
    ~EffectAnimation() override;

    const EffectData& getEffectData() const { return *data_; }
    // The node the effect was made for, or null when none was given or it is gone.
    Node* getOwner() const { return owner_.get(); }
    // The picture shown now (0 first).
    int getCurrentFrameIndex() const;
    // A non-looping effect has shown its last picture for its full time.
    bool isDone() const { return done_; }

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;

    EffectAnimation();

protected:
    void draw(Renderer& renderer, const AffineTransform& toWorld, std::uint8_t opacity,
              Color3B color) override;

private:
    void finish();

    std::shared_ptr<const EffectData> data_;
    WeakHandle<Node> owner_;
    std::vector<RefPtr<Sprite>> pictures_;
    float elapsed_ = 0;  // seconds into the present pass
    bool done_ = false;
};

}  // namespace ng

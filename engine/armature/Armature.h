#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/armature/ArmatureAnimation.h"
#include "engine/armature/ArmatureData.h"
#include "engine/armature/Bone.h"
#include "engine/scene/Node.h"

namespace ng {

// A skeleton on the scene: the bones of a registered armature, posed by its animation. Its
// content size is the bounding box of the rest pose's pictures and its anchor point is where
// the skeleton's origin lies in that box, so the skeleton's origin sits at the position.
// Opacity and colour of the armature and its parents cascade to every bone's picture. The
// animation advances in the armature's own per-frame update while it is in the running scene.
class Armature : public Node {
public:
    // The armature `name` of a file registered with ArmatureDataManager; null (logged) when no
    // such armature is registered.
    static Armature* create(const std::string& name);
    using Node::init;
    bool init(const std::string& name);
    ~Armature() override;

    ArmatureAnimation* getAnimation() const { return animation_.get(); }
    const ArmatureData& getArmatureData() const { return *data_; }

    // The bone called `name`, or null.
    Bone* getBone(const std::string& name) const;
    // Bones in the file's order (parents before children).
    Bone* getBoneAt(std::size_t index) const;
    std::size_t getBoneCount() const { return bones_.size(); }

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;

    // --- Driven by the animation ---
    // Poses every bone from the animation's playhead.
    void refreshPose();
    // Remembers the present pose as the start of a blend into a new movement.
    void captureBlendPose();

    Armature();

protected:
    void draw(Renderer& renderer, const AffineTransform& toWorld, std::uint8_t opacity,
              Color3B color) override;

private:
    void buildBones();
    void fitContentToRestPose();

    std::shared_ptr<const ArmatureData> data_;
    std::vector<std::unique_ptr<Bone>> bones_;
    std::vector<Bone*> drawOrder_;
    std::vector<BonePose> blendFrom_;
    std::unique_ptr<ArmatureAnimation> animation_;
    // The skeleton's origin in the node's content space.
    Vec2 originInContent_;
    // What the bones were last posed from: the movement (null: the rest pose) and its whole
    // frame, and whether the pose was blended from the one before (not the movement's own).
    const MovementData* posedFrom_ = nullptr;
    int posedFrame_ = 0;
    bool posedBlended_ = false;
};

}  // namespace ng

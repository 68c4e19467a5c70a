#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/armature/BoneData.h"
#include "engine/armature/MovementData.h"
#include "engine/base/AffineTransform.h"
#include "engine/base/Color3B.h"
#include "engine/base/Rect.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Sprite.h"

namespace ng {

class Armature;
class Renderer;

// One bone of an armature: a place in the skeleton that moves with its parent bone and shows
// one of its pictures (displays). Owned by its armature and valid as long as it.
class Bone {
public:
    Bone(Armature* armature, const BoneData& data, Bone* parent);
    Bone(const Bone&) = delete;
    Bone& operator=(const Bone&) = delete;

    const std::string& getName() const { return data_.name; }
    Bone* getParentBone() const { return parent_; }
    Armature* getArmature() const { return armature_; }

    // Shows display `index` (-1 shows nothing). With `force` the choice is pinned: keys of
    // movements no longer change this bone's display until a call without `force`. An index
    // outside the display list is logged and changes nothing.
    void changeDisplayWithIndex(int index, bool force);
    // The display shown, or -1.
    int getDisplayIndex() const { return displayIndex_; }
    bool isDisplayPinned() const { return pinned_; }
    std::size_t getDisplayCount() const { return displays_.size(); }
    // The sprite of the display shown (its position, turn and scale place it in the bone's
    // space), or null when none is shown.
    Sprite* getDisplayRenderNode() const;

    // The bone's own opacity set by the playing movement (0-255); the armature's cascaded
    // opacity is multiplied by it.
    std::uint8_t getOpacity() const;
    // The pose the movement gives the bone now, relative to its rest pose.
    const BonePose& getPose() const { return pose_; }
    // Maps the bone's space to the armature's (skeleton) space, origin at the armature's
    // origin.
    const AffineTransform& getBoneToArmatureTransform() const { return toArmature_; }
    // Drawing order among the armature's bones.
    int getZOrder() const { return data_.z; }

    // --- Driven by the armature ---
    // Sets the pose; the parent bone must already have its pose for this frame.
    void applyPose(const BonePose& pose);
    // A display index asked for by a movement key; ignored while the display is pinned.
    void applyKeyDisplay(int index);
    // The shown picture's box in the armature's space, if a picture is shown; through
    // `armatureTo`, the box it covers in the space that maps the armature's to.
    std::optional<Rect> getDisplayBounds(const AffineTransform& armatureTo = {}) const;
    void draw(Renderer& renderer, const AffineTransform& armatureToWorld, std::uint8_t opacity,
              Color3B color) const;

private:
    bool showDisplay(int index);

    Armature* armature_;
    const BoneData& data_;
    Bone* parent_;
    std::vector<RefPtr<Sprite>> displays_;
    int displayIndex_ = -1;
    bool pinned_ = false;
    BonePose pose_;
    AffineTransform toArmature_;
};

}  // namespace ng

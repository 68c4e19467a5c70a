#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/base/AffineTransform.h"
#include "engine/base/Color3B.h"
#include "engine/base/Rect.h"
#include "engine/base/Vec2.h"

namespace ng {

class Bone;
class Renderer;
class Texture;

// Skeletons drawn as one picture per pose: the bones of one kind of skeleton in one whole frame
// of one movement (with the same pictures shown, at one turn and scale on the output) are drawn
// once into a picture and from then on copied whole, on whole pixels and tinted as the
// skeleton is, wherever a skeleton stands in that pose. A crowd of monsters walking the same
// loop is then one copy each instead of a turned, scaled and tinted copy of every bone, and a
// frame of a movement looks the same all through its 1/30 s, as the pose it was first drawn
// in. The colour is left out of the picture, as a hit's flash changes it in every frame. A pose
// is pictured the second time it is drawn; poses blended between two movements and faded
// skeletons (whose overlapping bones show through one another) are drawn bone by bone.
class PosePictures {
public:
    // Pictures beyond this many bytes of pixels are let go, the longest unused first, down to
    // three quarters of it (each back end that draws one keeps a copy of the same size). The
    // crowded battle of the benchmarks holds 22 MB after 4 s.
    static constexpr std::size_t kBudgetBytes = std::size_t{24} << 20;
    // Poses seen once but not pictured are forgotten beyond this many poses.
    static constexpr std::size_t kMaxPoses = 4096;

    // Which pose: the kind of skeleton (its armature's data), the movement it was posed from
    // (null for the rest pose) and the whole frame of it.
    struct Pose {
        const void* kind = nullptr;
        const void* movement = nullptr;
        int frame = 0;
    };

    // Draws `bones` (in their drawing order, posed as `pose` says; their skeleton's space
    // mapped to design points by `toWorld`) as their pose's picture; false when the caller is
    // to draw the bones itself (first sighting, faded, or a back end that cannot draw into a
    // picture).
    bool draw(const Pose& pose, const std::vector<Bone*>& bones, Renderer& renderer,
              const AffineTransform& toWorld, std::uint8_t opacity, Color3B color);
    void clear();

    std::size_t pictureCount() const;
    std::size_t keptBytes() const { return bytes_; }

private:
    using Key = std::vector<std::int32_t>;
    struct KeyHash {
        std::size_t operator()(const Key& key) const;
    };
    struct Entry {
        std::shared_ptr<Texture> picture;
        // Where the picture stood, in design points, when the skeleton's origin was at `origin`.
        Rect place;
        Vec2 origin;
        std::uint64_t lastUse = 0;
    };
    using Entries = std::unordered_map<Key, Entry, KeyHash>;

    static Key keyOf(const Pose& pose, const std::vector<Bone*>& bones, float scale,
                     const AffineTransform& toWorld);
    bool make(Entry& entry, const std::vector<Bone*>& bones, Renderer& renderer,
              const AffineTransform& toWorld);
    // Forgets the poses seen only once when there are too many, and the pictures over the
    // budget.
    void keepWithinBudget();

    Entries entries_;
    // Counts drawings, to tell which picture was used longest ago.
    std::uint64_t uses_ = 0;
    std::size_t bytes_ = 0;
};

}  // namespace ng

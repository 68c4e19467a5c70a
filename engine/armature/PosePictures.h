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

// Skeletons drawn as one picture per pose: the bones of one kind of skeleton, in one pose, at
// one turn and scale on the output and in one colour, are drawn once into a picture and from
// then on copied whole, on whole pixels, wherever a skeleton stands in that pose. A crowd of
// monsters walking the same loop is then one plain copy each instead of a turned, scaled and
// tinted copy of every bone. A pose is pictured the second time it is drawn, so that a pose
// seen once (a blend between movements) costs nothing more than its bones; faded skeletons
// are drawn bone by bone, as their overlapping bones would show through one another.
class PosePictures {
public:
    // Pictures beyond this many bytes of pixels are let go, the longest unused first (each
    // back end that draws one keeps a copy of the same size).
    static constexpr std::size_t kBudgetBytes = std::size_t{16} << 20;
    // Poses seen once but not pictured are forgotten beyond this many poses.
    static constexpr std::size_t kMaxPoses = 4096;

    // The pictures of every skeleton of the program.
    static PosePictures& shared();

    // Draws `bones` (in their drawing order; their skeleton's space mapped to design points by
    // `toWorld`) as their pose's picture; false when the caller is to draw the bones itself
    // (first sighting, faded, or a back end that cannot draw into a picture). `kind`: what
    // makes two skeletons alike besides their pose (their armature's data).
    bool draw(const void* kind, const std::vector<Bone*>& bones, Renderer& renderer,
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

    static Key keyOf(const void* kind, const std::vector<Bone*>& bones, float scale,
                     const AffineTransform& toWorld, Color3B color);
    bool make(Entry& entry, const std::vector<Bone*>& bones, Renderer& renderer,
              const AffineTransform& toWorld, Color3B color);
    // Forgets the poses seen only once when there are too many, and the pictures over the
    // budget down to half of it.
    void keepWithinBudget();

    Entries entries_;
    // Counts drawings, to tell which picture was used longest ago.
    std::uint64_t uses_ = 0;
    std::size_t bytes_ = 0;
};

}  // namespace ng

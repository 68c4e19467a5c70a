#pragma once

#include <vector>

#include "engine/render/PixelQuad.h"

namespace ng {

// The pixels that drawing has touched, gathered box by box, and given back as boxes that do
// not overlap: whatever is then drawn once per box over them reaches each pixel once.
class DrawnArea {
public:
    void add(const PixelBox& box);
    bool isEmpty() const { return boxes_.empty(); }
    void clear() { boxes_.clear(); }
    // The same pixels as every box added (and nothing else) in boxes that do not overlap,
    // rows of equal spans joined into one box; the area is empty afterwards.
    std::vector<PixelBox> takeDisjoint();

private:
    std::vector<PixelBox> boxes_;
};

}  // namespace ng

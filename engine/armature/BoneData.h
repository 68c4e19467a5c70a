#pragma once

#include <string>
#include <vector>

#include "engine/base/Vec2.h"

namespace ng {

// One picture a bone can show, placed in the bone's space (its centre at `position`).
struct DisplayData {
    // The file name to load: already resolved against the skeleton file's folder when the
    // picture lies there, otherwise the name as written (found through the search paths).
    std::string image;
    Vec2 position;       // points
    float rotation = 0;  // degrees, positive clockwise
    float scaleX = 1;
    float scaleY = 1;
};

// A bone's rest pose and the pictures it can show.
struct BoneData {
    std::string name;
    // Index of the parent bone in the armature's bone list (always lower than this bone's
    // own index), or -1 for a root bone.
    int parent = -1;
    Vec2 position;       // points, in the parent bone's space (root: the armature's)
    float rotation = 0;  // degrees, positive clockwise
    float scaleX = 1;
    float scaleY = 1;
    int z = 0;             // drawing order among the armature's bones; ties keep list order
    int displayIndex = 0;  // shown at rest; -1 shows nothing
    std::vector<DisplayData> displays;
};

}  // namespace ng

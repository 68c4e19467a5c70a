#pragma once

#include <string>
#include <vector>

#include "engine/armature/BoneData.h"
#include "engine/armature/MovementData.h"

namespace ng {

// Everything one armature of a skeleton file describes. Immutable once read; shared between
// the data manager and every armature built from it.
struct ArmatureData {
    std::string name;
    std::vector<BoneData> bones;  // parents before children
    std::vector<MovementData> movements;

    // Index of the bone or movement called `boneName` / `movementName`, or -1.
    int findBone(const std::string& boneName) const;
    int findMovement(const std::string& movementName) const;
};

}  // namespace ng

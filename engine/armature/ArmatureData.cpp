/*
 * Finds bones and movements by a linear search over names, returning positions that callers use as
 * indices.
 */
#include "engine/armature/ArmatureData.h"

#include <algorithm>

namespace ng {

namespace {

template <typename T>
int indexByName(const std::vector<T>& items, const std::string& name) {
    // The search runs from the front, so the first of several equal names wins.
    auto it =
        std::find_if(items.begin(), items.end(), [&](const T& item) { return item.name == name; });
    return it == items.end() ? -1 : static_cast<int>(it - items.begin());
}

}  // namespace

int ArmatureData::findBone(const std::string& boneName) const {
    return indexByName(bones, boneName);
}

int ArmatureData::findMovement(const std::string& movementName) const {
    return indexByName(movements, movementName);
}

}  // namespace ng

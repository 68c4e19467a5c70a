#pragma once

#include <vector>

#include "engine/base/RefPtr.h"

namespace ng {
class Node;
class Touch;
}  // namespace ng

namespace nestguard {

class Enemy;

// What a guide step and the guided first battle's timeline reach of the battle they stand over:
// the layer they picture and draw on, the monsters a guide may point at, and the battle's own
// touch handling for the touch that closes a guide. The battle scene implements it; nothing else
// of the battle is theirs to call.
class GuidedBattle {
public:
    virtual ~GuidedBattle() = default;

    // The battle's layer, in the running scene while the battle lasts.
    virtual ng::Node& getBattleLayer() = 0;
    // The monsters on the field, in the battle's order.
    virtual const std::vector<ng::RefPtr<Enemy>>& getGuidedEnemies() const = 0;
    // Takes `touch` as if it had landed on the battle itself.
    virtual void takeGuideTouch(ng::Touch* touch) = 0;
};

}  // namespace nestguard

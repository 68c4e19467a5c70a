#pragma once

#include "engine/base/Vec2.h"
#include "engine/base/WeakHandle.h"

namespace nestguard {

class Egg;

// One hold-to-fire burst of a machine-gun egg.
struct AutoAttack {
    bool held = true;         // the finger that started the burst is still down
    float interval = 0;       // seconds between shots: the egg's cool-down time
    float timer = 0;          // seconds since the last shot; starts at `interval`
    ng::WeakHandle<Egg> egg;  // the firing egg; null once it has left the field
    bool firing = true;       // the burst goes on
    int minShots = 5;         // shots fired even when the finger is lifted at once
    int shots = 0;            // shots fired so far
    ng::Vec2 touch;           // where the burst aims (design points)
};

}  // namespace nestguard

#pragma once

#include "engine/base/WeakHandle.h"

namespace nestguard {

class Egg;

// A timed event of an egg's skill, played out by the wave scheduler once the battle's
// `elapsed` clock has reached `time`.
struct NormalMessage {
    static constexpr int kSkillEnds = 0;

    float time = 0;           // seconds of `elapsed`
    int kind = kSkillEnds;    // kSkillEnds: the egg's skill ends (`Egg::stopSkill`)
    ng::WeakHandle<Egg> egg;  // not owned; null once it is gone
};

}  // namespace nestguard

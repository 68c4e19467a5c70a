#pragma once

namespace nestguard {

// The battle's clocks, in seconds. They stand still while the battle does (paused, guided, or
// ended).
struct BattleClocks {
    // Since the battle started: the tutorial timeline, the end tests' grace period and the skill
    // queues run on it.
    float elapsed = 0;
    // Advances by `timeScale` x dt; the level script is read against it.
    float scriptTime = 0;
    // 1 normally; 0.5 while the ice horn slows the field.
    float timeScale = 1.0f;

    void advance(float dt) {
        elapsed += dt;
        scriptTime += timeScale * dt;
    }
};

}  // namespace nestguard

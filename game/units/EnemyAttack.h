#pragma once

#include "game/units/EnemyAttackType.h"

namespace nestguard {

class Enemy;

// A monster's part in a catch: the attack animation it plays as it walks into an egg, and what
// it does once the battle reports the catch, by its attack type: a boss stands for a moment
// and walks on, any other monster carries the egg back to where it was born.
class EnemyAttack {
public:
    // Seconds of the fade and the walk back to the birth point after a catch.
    static constexpr float kRetreatTime = 0.8f;
    // Seconds a boss stands after a catch before it walks on.
    static constexpr float kCatchPauseTime = 1.0f;

    // The attacks of `enemy` (not owned: the monster owns them).
    explicit EnemyAttack(Enemy& enemy) : enemy(enemy) {}
    EnemyAttack(const EnemyAttack&) = delete;
    EnemyAttack& operator=(const EnemyAttack&) = delete;

    // The attack animation, timed to end as the monster has walked half its width into the
    // egg. Nothing for the kinds without one.
    void attack();
    // Length of the skeleton's "attack" movement, seconds (0 without one).
    float getAttackTime() const;
    // The battle has reported a catch: no further catch for now; a pause or the retreat.
    void handleCatch();

    bool isAttacking() const { return attacking; }
    // May catch an egg (false from a catch until a boss walks on again). Default true.
    bool getCanAttack() const { return canAttack; }
    EnemyAttackType getAttackType() const { return attackType; }
    void setAttackType(EnemyAttackType value) { attackType = value; }

private:
    void pauseAfterCatch();
    void retreat();

    Enemy& enemy;
    bool attacking = false;
    bool canAttack = true;
    EnemyAttackType attackType = EnemyAttackType::FleeAfterCatch;
};

}  // namespace nestguard

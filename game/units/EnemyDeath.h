#pragma once

#include <vector>

#include "engine/base/Rect.h"
#include "game/foundation/LevelMessage.h"

namespace nestguard {

class Enemy;

// How a killed monster leaves the field: first its death triggers (it paralyses the eggs
// standing near it, and lets out the monsters it carries), then the death effect of its kind,
// which ends with the monster Dead.
class EnemyDeath {
public:
    // Seconds of every death effect.
    static constexpr float kDeathTime = 0.2f;

    // The death of `enemy` (not owned: the monster owns it).
    explicit EnemyDeath(Enemy& enemy) : enemy(enemy) {}
    EnemyDeath(const EnemyDeath&) = delete;
    EnemyDeath& operator=(const EnemyDeath&) = delete;

    // Stops whatever the monster was doing, runs the triggers and starts the effect; the
    // monster is Dying.
    void die();

    bool getPerishPalsy() const { return perishPalsy; }
    void setPerishPalsy(bool value) { perishPalsy = value; }
    // Size factor of the palsy area about the box's centre. Default 1.
    float getPalsyScale() const { return palsyScale; }
    void setPalsyScale(float value) { palsyScale = value; }
    // Seconds a paralysed egg stays so. Default 3.
    float getPalsyTime() const { return palsyTime; }
    void setPalsyTime(float value) { palsyTime = value; }
    bool getPerishPregnent() const { return perishPregnent; }
    void setPerishPregnent(bool value) { perishPregnent = value; }
    const std::vector<LevelMessage>& getPerishPregnentEnemys() const {
        return perishPregnentEnemys;
    }
    void setPerishPregnentEnemys(const std::vector<LevelMessage>& value) {
        perishPregnentEnemys = value;
    }

private:
    void paralyseEggs();
    void releaseOnDeath();
    void startEffect();
    void fade();
    void playDeathAnimation();
    void finish();
    // Rotation of the tip-over: clockwise right of the field's centre (and exactly on it).
    float tipOverAngle() const;

    Enemy& enemy;
    bool perishPalsy = false;
    float palsyScale = 1.0f;
    float palsyTime = 3.0f;
    bool perishPregnent = false;
    std::vector<LevelMessage> perishPregnentEnemys;
};

// `rect` scaled by `factor` about its centre.
ng::Rect scaleRect(const ng::Rect& rect, float factor);

}  // namespace nestguard

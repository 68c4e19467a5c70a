#pragma once

#include <string>

#include "engine/base/Rect.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Vec2.h"
#include "engine/scene/ProgressTimer.h"

namespace ng {
class Node;
class RandomSource;
class Sprite;
}  // namespace ng

namespace nestguard {

// A full-screen overlay from one corner picture: the returned sprite (anchor (0, 0)) and three
// mirrored copies as its children, so that placed at the screen's centre the four fill the
// four quarters symmetrically.
ng::Sprite* createSpriteWithCorner(const std::string& file);

// The battle's small effects: the boss's hit-point bar, floating numbers, hit marks and the
// screen shake. Each effect's nodes remove themselves when their actions end.
class BattleFeedback {
public:
    static constexpr int kHpBarZ = 32;
    static constexpr int kHitZ = 33;
    static constexpr int kNumberZ = 40;
    // The bar's "full": a bar at exactly 100 percent would show no change for the first hits.
    static constexpr float kFullPercent = 99.99f;

    // `layer`: the battle layer the effects are added to (and the one that shakes); `field`: the
    // visible area, whose top-right corner holds the boss bar and whose size sets the shake;
    // `random`: the battle's sequence, which turns each hit mark.
    BattleFeedback(ng::Node& layer, ng::Rect field, ng::RandomSource& random)
        : layer(layer), field(field), random(random) {}

    // A fresh, full bar for a boss of `maxHp` hit points, replacing any earlier one.
    void initHpBar(int maxHp);
    // The bar shows `hp` (negative counts as 0) of the boss's hit points, over 0.1 s.
    void runHpBar(int hp);
    // A floating "%+d" number at `position`, moved in so that it stays whole on the field;
    // nothing for 0.
    void runNumber(ng::Vec2 position, int value, int fontSize);
    void runHit(ng::Vec2 position);
    // `times` jolts of (strength x 1 % + 1 %) of the screen size, each `duration` seconds;
    // the layer ends where it started, (0, 0).
    void shake(int strength, float duration, int times);

    // Null until the first boss.
    ng::ProgressTimer* getHpBar() const { return hpBar.get(); }
    int getBossMaxHp() const { return bossMaxHp; }

private:
    ng::Vec2 insideField(ng::Vec2 position, ng::Size size) const;

    ng::Node& layer;
    ng::Rect field;
    ng::RandomSource& random;
    ng::RefPtr<ng::ProgressTimer> hpBar;
    int bossMaxHp = 0;
};

}  // namespace nestguard

#pragma once

#include <functional>

#include "engine/base/Rect.h"

namespace ng {
class Node;
}

namespace nestguard {

class BattleField;
class CollisionSystem;
class DarkCover;
class PlayerProfile;
class UnitRoster;
class WaveScheduler;
struct BattleState;

// What the five horns do when the player blows one, and how its icon leaves the row:
//   0 (101) summon: an egg of the equipped weapon in a free hole;
//   1 (102) fire: every egg's skill energy full;
//   2 (103) ice: monsters and the level script at half speed for 5 s, with snow;
//   3 (104) light: 30 thunder strikes, one every 0.1 s, each 250 damage on a random area;
//   4 (105) bright: the field lit for 10 s.
// Under the player's less flashing the thunder leaves the field dark and draws at most three
// bolts a second, and every flash's light (bolts, the bright horn's glow) shows at a third.
// A horn that cannot act (summon with every hole taken, ice while ice acts) is not spent.
// The delayed ends and the strikes run as actions and timers of the battle scene, so they stand
// still while the battle is paused.
//
// Reads and writes the state's horn row, time scale and overlays; writes the horn's stock to
// the profile as it is spent; brings eggs in through the roster; sets the monsters' speed
// through the scheduler; strikes through the collisions; adds snow and lightning to the scene.
// Logged: `horn` {id} when a horn takes effect.
class HornEffects {
public:
    // Points between neighbouring icons of the row.
    static constexpr float kIconSpacing = 100;
    // A used icon fades out while rising by kIconRise over this time (seconds); the icons after
    // it slide left into the gap over the same time.
    static constexpr float kIconLeaveTime = 0.5f;
    static constexpr float kIconRise = 100;

    static constexpr float kIceTime = 5;  // seconds
    static constexpr float kIceScale = 0.5f;
    static constexpr int kSnowFlakes = 50;
    static constexpr int kSnowZ = 34;

    static constexpr int kThunderStrikes = 30;
    static constexpr float kThunderInterval = 0.1f;  // seconds
    static constexpr int kThunderDamage = 250;
    // The struck area: this far left of and below the drawn point, this wide and this high.
    static constexpr float kStrikeReach = 100;
    static constexpr float kStrikeWidth = 200;
    static constexpr float kStrikeHeight = 600;
    // The bolt is drawn in the upper half, up to this far above the middle (points).
    static constexpr int kBoltRise = 300;
    static constexpr int kLightningZ = 35;
    static constexpr float kLightTime = 4;    // seconds the field stays lit by the thunder
    static constexpr float kBrightTime = 10;  // seconds

    // `scene`: the battle layer that runs the delayed ends and the strikes and shows snow and
    // lightning; `field`: the visible area, over which they are spread.
    HornEffects(BattleState& state, UnitRoster& roster, WaveScheduler& waves,
                CollisionSystem& collisions, DarkCover& dark, PlayerProfile& profile,
                BattleField& battle, ng::Node& scene, ng::Rect field);

    // Horn `index` (0-4) acts, if it can; then one is spent (its stock written to the profile),
    // its icon leaves and it cannot be blown again in this battle.
    void useBugle(int index);
    // Icon `index` fades and rises, and is gone after kIconLeaveTime; every later icon still
    // usable slides left by kIconSpacing meanwhile, and cannot be touched until it stands.
    void removeBugle(int index);
    // One thunder strike; `dt` is unused. Nothing once the battle has ended.
    void thunderAttack(float dt);

private:
    bool canTakeEffect(int index) const;
    void takeEffect(int index);
    void spend(int index);
    void summon();
    void fillEnergy();
    void freeze();
    void letSnowFall();
    void thunder();
    void brighten();
    // `then` runs `seconds` from now, as an action of the scene.
    void afterDelay(float seconds, std::function<void()> then);
    void play(const char* sound);
    // Whether this strike's bolt is drawn.
    bool drawsBolt();

    BattleState& state;
    UnitRoster& roster;
    WaveScheduler& waves;
    CollisionSystem& collisions;
    DarkCover& dark;
    PlayerProfile& profile;
    BattleField& battle;
    ng::Node& scene;
    ng::Rect field;
    // The strikes of the thunder blown last.
    int strikesDone = 0;
};

}  // namespace nestguard

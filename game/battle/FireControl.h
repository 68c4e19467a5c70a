#pragma once

#include <array>
#include <vector>

#include "engine/base/Vec2.h"
#include "game/battle/AutoAttack.h"
#include "game/foundation/WeaponType.h"
#include "game/units/BulletType.h"

namespace ng {
class RandomSource;
class Touch;
}  // namespace ng

namespace nestguard {

class BattleFeedback;
class Egg;
class DataTables;
class SkillQueue;
class UnitRoster;
struct BattleClocks;
struct WeaponMessage;

// Direction index 0-4 of a shot from `origin` toward `target`: 0 up, 1 upwards, 2 level,
// 3 downwards, 4 down. The weapon does not change it.
int calFireAction(ng::Vec2 target, ng::Vec2 origin, WeaponType weapon = WeaponType::Normal);
// Radians to degrees, with pi written to eight digits as the game always has.
float radToAngle(float radians);
// The muzzle of `kind` for a shot from `origin` toward `target`: origin plus the muzzle
// offset of the shot's direction, mirrored when the target lies to the right.
ng::Vec2 calBulletPosition(ng::Vec2 target, ng::Vec2 origin, BulletType kind);
// The turns (degrees from the aim) of a fan of `count` shots spread over +-`halfAngle`, in
// steps of halfAngle / ((count - 1) / 2) (whole numbers): 5 shots over 30 give -30, -15, 0, 15,
// 30; an even count is lopsided (4 over 30: -30, 0, 30, 60). Fewer than three shots make no
// fan: a single shot straight at the aim (0).
std::vector<float> fanAngles(int count, int halfAngle);
// `target` moved by a whole amount drawn from `random` in [-range, range) on each axis; unmoved
// for a range of 0 or less.
ng::Vec2 scatterPoint(ng::Vec2 target, int range, ng::RandomSource& random);
// `point` turned about `pivot` by `degrees`, counter-clockwise for positive values.
ng::Vec2 getRotateTargetPoint(ng::Vec2 pivot, ng::Vec2 point, float degrees);

// The battle's firing: which egg answers a touch on the field, its shot or skill, and the
// machine-gun bursts held down by a finger. Owns the bursts, the points of single shots whose
// finger is still down, and the player's weapon levels for this battle.
//
// Reads the eggs and `elapsed` (the start of a skill), and the weapon records of the tables;
// brings shots in through the roster, queues the steps of a skill, shakes the field for
// rockets and skills.
class FireControl {
public:
    // By weapon number (`WeaponType`).
    using WeaponLevels = std::array<int, ItemId::kLastWeapon + 1>;

    FireControl(UnitRoster& roster, SkillQueue& skills, BattleFeedback& feedback,
                const BattleClocks& clocks, DataTables& tables, const WeaponLevels& levels)
        : roster(roster),
          skills(skills),
          feedback(feedback),
          clocks(clocks),
          tables(tables),
          weaponLevels(levels) {}

    // A touch on the field (input is on and it touched no horn): the nearest ready egg, unless
    // the touch is right next to it, uses its skill, starts or re-aims a burst, or fires once.
    void onTouchBegan(ng::Touch* touch);
    // A finger lifted: the held burst or the single shot nearest to it lets go.
    void onTouchEnded(ng::Touch* touch);

    Egg* getNearestEgg(ng::Vec2 point) const;
    void eggFire(Egg* egg, ng::Touch* touch);
    void createSkill(Egg* egg, ng::Vec2 target);
    void machineGunUpdate(float dt);

    // 0 for a weapon number outside 0-4.
    int getWeaponLevel(int weapon) const;
    const std::vector<AutoAttack>& getAutoAttacks() const { return autoAttacks; }
    const std::vector<ng::Vec2>& getTapPoints() const { return tapPoints; }

private:
    WeaponMessage weaponRecord(WeaponType weapon) const;
    void startSkill(Egg* egg, ng::Vec2 at);
    void startBurst(Egg* egg, ng::Vec2 at);

    UnitRoster& roster;
    SkillQueue& skills;
    BattleFeedback& feedback;
    const BattleClocks& clocks;
    DataTables& tables;
    WeaponLevels weaponLevels;
    std::vector<AutoAttack> autoAttacks;
    std::vector<ng::Vec2> tapPoints;
};

}  // namespace nestguard

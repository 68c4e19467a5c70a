#pragma once

#include <string>

#include "engine/base/RefPtr.h"
#include "engine/base/Vec2.h"
#include "engine/scene/Sprite.h"
#include "game/foundation/WeaponMessage.h"
#include "game/foundation/WeaponType.h"
#include "game/units/EggGun.h"
#include "game/units/EggSkill.h"
#include "game/units/EggStatus.h"

namespace ng {
class Armature;
class Bone;
class RandomSource;
}  // namespace ng

namespace nestguard {

class BattleField;
struct EggWeaponKind;

// One of the player's eggs: it walks from where it is placed to its home hole, stands there
// firing where the player touches until a monster catches it. The battle owns it, calls
// `update(dt)` once per frame, decides when it fires and makes the bullets; the egg keeps its
// own state, animations, cool-down, cartridge, skill energy and skill timing.
//
// What differs between weapons is read from the weapon's row (EggWeaponKind). The egg keeps
// its state, its walk home and its looks; its gun (EggGun) and its skill (EggSkill) are parts
// of it. It reaches the weapon table and the speakers only through its battle.
//
// Its box (getBoundingBox) is 70 x 80 points centred on its position; the skeleton stands on
// the middle of the box's bottom edge. Times are seconds.
class Egg : public ng::Sprite {
public:
    // Points per second on the way home.
    static constexpr float kWalkSpeed = 200;
    // Seconds between two looks at whether an idle animation should play.
    static constexpr float kIdleInterval = 4;
    // A touch closer than this (points) to the egg that would answer it fires nothing.
    static constexpr float kDeadZone = 80;

    // An egg of `weaponType` at weapon `level`, standing at `bornPosition` and going home to
    // `targetPosition` (may be the same point). `scene` is the battle it fights in (not owned;
    // may be null in tests: the egg then has the default weapon record and makes no sound).
    // Autoreleased; null when it cannot be built.
    static Egg* create(WeaponType weaponType, int level, ng::Vec2 bornPosition,
                       ng::Vec2 targetPosition, BattleField* scene);

    // The box and the skeleton; true.
    bool init() override;
    // The state machine, once per frame (called by the battle, not scheduled by the egg).
    void update(float dt) override;

    // --- State ---
    EggStatus getStatus() const { return status; }
    void setStatus(EggStatus newStatus) { status = newStatus; }
    // True exactly when Ready or Fainted: only such eggs can be caught or paralysed.
    bool canBeAttacked() const;
    // Faints for `seconds` (a new palsy restarts the count with the new time).
    void palsy(float seconds);
    // The birth point of the monster that caught it (kept for the battle).
    void setLeavePosition(ng::Vec2 position) { leavePosition = position; }
    ng::Vec2 getLeavePosition() const { return leavePosition; }
    ng::Vec2 getTargetPosition() const { return targetPosition; }
    ng::Vec2 getBornPosition() const { return bornPosition; }
    WeaponType getWeaponType() const { return weaponType; }
    int getLevel() const { return level; }

    // --- Walk home and looks ---
    // Walks from where it stands to its hole in getMoveTime() seconds, then getHome().
    void goHome();
    // At the hole: an idle animation, light and shadow, a hop; Ready after the hop (0.4 s).
    void getHome();
    // Distance from the birth point to the hole over kWalkSpeed.
    float getMoveTime() const;
    // One of "afraid", "xunshi", "zhuanzhu" at random; nothing while Dying.
    void playRandomAction();
    // The win celebration: "qingzhu" from a random frame, so that eggs jump out of step.
    void beHappy();
    // Faces the other way (skeleton scale x -0.2 instead of 0.2).
    void setMirror(bool mirrored);
    bool isMirror() const { return mirror; }
    // The glow and the hole under a standing egg, added to the egg's parent.
    void addLightAndShadow();
    void removeLightAndShadow();
    // The skeleton's frame events: the end of a machine-gun shot goes back to idle.
    void frameCallBack(ng::Bone* bone, const std::string& eventName, int originFrameIndex,
                       int currentFrameIndex);
    // Plays `name` on the skeleton; nothing without one.
    void playAnimation(const std::string& name);
    // Shows display `index` on the skeleton's weapon bone.
    void showWeaponDisplay(int index);

    // --- Skill energy (nothing for the basic weapon) ---
    // One monster killed by this egg's shots: energy grows by the weapon's "eachMp", capped
    // at needMp; at the cap the powered-up look comes on.
    void killOneEnemy() { skill.killOneEnemy(); }
    void setEnergyFull() { skill.setEnergyFull(); }
    float getEnergy() const { return skill.getEnergy(); }
    float getNeedMp() const { return skill.getNeedMp(); }

    // --- Weapon ---
    bool canFire() const;
    bool machineGunCanFire() const;
    // One shot in `direction` (0 up, 1 upwards, 2 level, 3 downwards, 4 down), facing right
    // when `mirrored`. The battle makes the bullets.
    void fire(int direction, bool mirrored) { gun.fire(direction, mirrored); }
    bool canUseSkill() const { return skill.canUseSkill(); }
    // Starts the skill: `loops` passes (may have a fraction) through the skill animation's
    // loop segment of `loopSeconds` each. Energy goes back to 0.
    void useSkill(int direction, bool mirrored, float loops, float loopSeconds) {
        skill.useSkill(direction, mirrored, loops, loopSeconds);
    }
    // Stretches the skill animation so that frames startFrame..endFrame loop `loops` times,
    // `loopSeconds` a pass, then plays the closing frames from endFrame + 1 at normal speed.
    void addSkillActions(int startFrame, int endFrame, float loops, float loopSeconds) {
        skill.addSkillActions(startFrame, endFrame, loops, loopSeconds);
    }
    bool isUsingSkill() const { return skill.isUsingSkill(); }
    void playSkillSound(float loops, float loopSeconds) {
        skill.playSkillSound(loops, loopSeconds);
    }
    void playSkillSoundSchedule(float dt) { skill.playSkillSoundSchedule(dt); }
    // Ends the skill (called by the battle when its time is up).
    void stopSkill() { skill.stopSkill(); }
    // The weapon's powered-up look on or off.
    void setGunEffect(bool on) { skill.setGunEffect(on); }

    float getCoolDownTime() const { return gun.getCoolDownTime(); }
    bool isCoolingDown() const { return gun.isCoolingDown(); }
    bool isReloading() const { return gun.isReloading(); }
    float getReloadTime() const { return gun.getReloadTime(); }
    int getCartridgeLimit() const { return gun.getCartridgeLimit(); }
    int getBulletsLeft() const { return gun.getBulletsLeft(); }
    unsigned getSkillSoundId() const { return skill.getSkillSoundId(); }
    // The egg's skeleton, or null when "egg" is not registered.
    ng::Armature* getSkeleton() const { return skeleton; }

    // --- The battle ---
    // The battle it fights in (not owned; null without one).
    BattleField* getField() const { return scene; }
    // The weapon table's record of its weapon at its level, read afresh from the battle (the
    // default record without one).
    WeaponMessage getWeaponRecord() const;
    // The player's sound switch as the battle tells it; off without a battle.
    bool isSoundOn() const;
    // The battle's random sequence; the run's without a battle.
    ng::RandomSource& random() const;

protected:
    Egg(WeaponType weaponType, int level, ng::Vec2 bornPosition, ng::Vec2 targetPosition,
        BattleField* scene);

private:
    Egg(WeaponType weaponType, int level, ng::Vec2 bornPosition, ng::Vec2 targetPosition,
        BattleField* scene, const WeaponMessage& weapon);

    void updateReady(float dt);
    void idleCheck(float dt);
    void startDying();
    void updateFainted(float dt);

    // Stops the egg's timed actions; an interrupted skill stretch leaves no speed change.
    void stopEggActions();

    int level;
    EggStatus status = EggStatus::Created;
    WeaponType weaponType;
    const EggWeaponKind& kind;
    ng::Vec2 bornPosition;
    ng::Vec2 targetPosition;
    ng::Vec2 leavePosition;
    float randomActionTimer = 0;
    bool mirror = false;
    ng::Armature* skeleton = nullptr;
    // Children of the egg's parent; held so that they never dangle.
    ng::RefPtr<ng::Sprite> lightPicture;
    ng::RefPtr<ng::Sprite> shadowPicture;
    float palsyTime = 0;
    float palsyTimer = 0;
    BattleField* scene;
    EggGun gun;
    EggSkill skill;
};

}  // namespace nestguard

#pragma once

#include <string>

#include "engine/base/RefPtr.h"
#include "engine/base/Vec2.h"
#include "engine/scene/Sprite.h"
#include "game/foundation/WeaponType.h"
#include "game/units/EggStatus.h"

namespace ng {
class Armature;
class Bone;
}  // namespace ng

class BattleField;

// One of the player's eggs: it walks from where it is placed to its home hole, stands there
// firing where the player touches until a monster catches it. The battle owns it, calls
// `update(dt)` once per frame, decides when it fires and makes the bullets; the egg keeps its
// own state, animations, cool-down, cartridge, skill energy and skill timing.
//
// Its box (getBoundingBox) is 70 x 80 points centred on its position; the skeleton stands on
// the middle of the box's bottom edge. Times are seconds.
class Egg : public ng::Sprite {
public:
    // Points per second on the way home.
    static constexpr float kWalkSpeed = 200;
    // Seconds between two looks at whether an idle animation should play.
    static constexpr float kIdleInterval = 4;
    // Minimum seconds between two restarts of the machine-gun shot animation.
    static constexpr float kBurstTime = 0.1f;

    // An egg of `weaponType` at weapon `level`, standing at `bornPosition` and going home to
    // `targetPosition` (may be the same point). `scene` is the battle it fights in (not owned,
    // may be null in tests). Autoreleased; null when it cannot be built.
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

    // --- Skill energy (nothing for the basic weapon) ---
    // One monster killed by this egg's shots: energy grows by the weapon's "eachMp", capped
    // at needMp; at the cap the powered-up look comes on.
    void killOneEnemy();
    void setEnergyFull();
    float getEnergy() const { return energy; }
    float getNeedMp() const { return needMp; }

    // --- Weapon ---
    bool canFire() const;
    bool machineGunCanFire() const;
    // One shot in `direction` (0 up, 1 upwards, 2 level, 3 downwards, 4 down), facing right
    // when `mirrored`. The battle makes the bullets.
    void fire(int direction, bool mirrored);
    bool canUseSkill() const;
    // Starts the skill: `loops` passes (may have a fraction) through the skill animation's
    // loop segment of `loopSeconds` each. Energy goes back to 0.
    void useSkill(int direction, bool mirrored, float loops, float loopSeconds);
    // Stretches the skill animation so that frames startFrame..endFrame loop `loops` times,
    // `loopSeconds` a pass, then plays the closing frames from endFrame + 1 at normal speed.
    void addSkillActions(int startFrame, int endFrame, float loops, float loopSeconds);
    bool isUsingSkill() const { return usingSkill; }
    void playSkillSound(float loops, float loopSeconds);
    void playSkillSoundSchedule(float dt);
    // Ends the skill (called by the battle when its time is up).
    void stopSkill();
    // The weapon's powered-up look on or off.
    void setGunEffect(bool on);

    float getCoolDownTime() const { return coolDownTime; }
    bool isCoolingDown() const { return coolingDown; }
    bool isReloading() const { return reloading; }
    float getReloadTime() const { return reloadTime; }
    int getCartridgeLimit() const { return cartridgeLimit; }
    int getBulletsLeft() const { return bulletsLeft; }
    unsigned getSkillSoundId() const { return skillSoundId; }
    // The egg's skeleton, or null when "egg" is not registered.
    ng::Armature* getSkeleton() const { return skeleton; }

protected:
    Egg(WeaponType weaponType, int level, ng::Vec2 bornPosition, ng::Vec2 targetPosition,
        BattleField* scene);

private:
    void updateReady(float dt);
    void coolDown(float dt);
    void reload(float dt);
    void idleCheck(float dt);
    void burstGate(float dt);
    void startDying();
    void updateFainted(float dt);

    // Stops the egg's timed actions; an interrupted skill stretch leaves no speed change.
    void stopEggActions();
    void playAnimation(const std::string& name);
    void showWeaponDisplay(int index);
    void playWeaponSound();

    int level;
    float energy = 0;
    float needMp = 0;
    bool usingSkill = false;
    float coolDownTime = 0;
    float coolDownTimer = 0;
    bool coolingDown = false;
    float reloadTime = 0;
    float reloadTimer = 0;
    bool reloading = false;
    int cartridgeLimit = 0;
    int bulletsLeft = 0;
    bool burstReady = true;
    float burstTimer = 0;
    EggStatus status = EggStatus::Created;
    WeaponType weaponType;
    ng::Vec2 bornPosition;
    ng::Vec2 targetPosition;
    ng::Vec2 leavePosition;
    float randomActionTimer = 0;
    bool mirror = false;
    ng::Armature* skeleton = nullptr;
    // Children of the egg's parent; held so that they never dangle.
    ng::RefPtr<ng::Sprite> lightPicture;
    ng::RefPtr<ng::Sprite> shadowPicture;
    unsigned skillSoundId = 0;
    float palsyTime = 0;
    float palsyTimer = 0;
    BattleField* scene;
};

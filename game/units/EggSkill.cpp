/*
 * Turns an egg's kills into energy and spends that energy on one timed skill. killOneEnemy and
 * setEnergyFull raise the energy and bring on the powered-up look; useSkill starts the sounds and
 * the animation, then empties the energy; stopSkill ends the running state. Timers and actions run
 * on the egg, which is also the way to the battle. useSkill itself checks only that the weapon has
 * a skill, so asking canUseSkill first is left to the caller.
 */
#include "game/units/EggSkill.h"

#include <algorithm>
#include <cmath>

#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/Repeat.h"
#include "engine/action/Sequence.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureAnimation.h"
#include "engine/base/Log.h"
#include "game/foundation/WeaponMessage.h"
#include "game/units/BattleField.h"
#include "game/units/Egg.h"
#include "game/units/EggWeaponKind.h"

namespace nestguard {

namespace {

constexpr float kFramesPerSecond = ng::ArmatureAnimation::kFramesPerSecond;
// Whole passes of a stretched skill past this are not data the game has.
constexpr float kMaxSkillPasses = 100000;
// Loop counts are products and quotients of table values: 3 computed as 2.9999998 is 3.
constexpr float kPassSlack = 1e-4f;
constexpr const char* kSkillSoundKey = "playSkillSoundSchedule";
constexpr const char* kPowerUpSound = "powerup";

// Rounds down after adding the slack, so 2.5 gives 2. Clamping first turns a negative count into 0
// and keeps a huge one within what the cast can hold.
unsigned wholePasses(float count) {
    return static_cast<unsigned>(std::floor(std::clamp(count, 0.0f, kMaxSkillPasses) + kPassSlack));
}

}  // namespace

EggSkill::EggSkill(Egg& owner, const EggWeaponKind& weaponKind, float fullAt)
    : egg(owner), kind(weaponKind), needMp(kind.hasSkill ? fullAt : 0.0f) {}

void EggSkill::killOneEnemy() {
    if (!kind.hasSkill) {
        return;
    }
    energy += static_cast<float>(egg.getWeaponRecord().eachMp);
    if (energy >= needMp) {
        // Settled before setGunEffect, which reads the energy through canUseSkill.
        energy = needMp;
        setGunEffect(true);
    }
}

void EggSkill::setEnergyFull() {
    if (!kind.hasSkill) {
        return;
    }
    energy = needMp;
    setGunEffect(true);
}

// Without a skill both energy and needMp are 0, so the energy test alone would pass; hasSkill is
// what refuses the basic weapon.
bool EggSkill::canUseSkill() const {
    return energy >= needMp && !usingSkill && kind.hasSkill;
}

void EggSkill::useSkill(int direction, bool mirrored, float loops, float loopSeconds) {
    if (!kind.hasSkill) {
        ng::log("egg: the basic weapon has no skill");
        return;
    }
    egg.setMirror(mirrored);
    if (egg.isSoundOn()) {
        playSkillSound(loops, loopSeconds);
    }
    // Must start before the stretch is queued: addSkillActions times its first delay from the
    // animation's first frame.
    egg.playAnimation(kind.skillAnimation(direction));
    if (kind.skillLoops) {
        addSkillActions(kind.loopStartFrame, kind.loopEndFrame, loops, loopSeconds);
    }
    energy = 0;
    usingSkill = true;
}

void EggSkill::addSkillActions(int startFrame, int endFrame, float loops, float loopSeconds) {
    ng::Armature* skeleton = egg.getSkeleton();
    if (skeleton == nullptr) {
        return;
    }
    if (!(loopSeconds > 0) || !std::isfinite(loopSeconds) || !(loops >= 0)) {
        ng::log("egg: skill of %g passes of %g s cannot be stretched; it plays at normal speed",
                static_cast<double>(loops), static_cast<double>(loopSeconds));
        return;
    }
    ng::ArmatureAnimation* animation = skeleton->getAnimation();
    unsigned passes = wholePasses(loops);
    // The slack can round passes up past loops, which would make this slightly negative; the floor
    // of 0 keeps the delay below valid.
    float rest = std::max(0.0f, loops - static_cast<float>(passes));
    // The segment's normal duration over the wanted one: a segment that normally takes 0.3 s,
    // spread over 0.6 s, plays at speed 0.5.
    float stretchedSpeed =
        (static_cast<float>(endFrame - startFrame) / kFramesPerSecond) / loopSeconds;

    auto* restartLoop = ng::Sequence::create(
        ng::DelayTime::create(loopSeconds),
        ng::CallFunc::create([animation, startFrame] { animation->gotoAndPlay(startFrame); }));
    // The lead-in frames run at normal speed, then the slowed or quickened loop begins. With loops
    // 2.5 and loopSeconds 0.4, two passes of 0.4 s each jump back to startFrame, the remaining
    // half pass takes 0.2 s, and the closing frames follow at speed 1.
    egg.runAction(ng::Sequence::create(
        {ng::DelayTime::create(static_cast<float>(startFrame) / kFramesPerSecond),
         ng::CallFunc::create(
             [animation, stretchedSpeed] { animation->setSpeedScale(stretchedSpeed); }),
         ng::Repeat::create(restartLoop, passes), ng::DelayTime::create(rest * loopSeconds),
         ng::CallFunc::create([animation, endFrame] { animation->gotoAndPlay(endFrame + 1); }),
         ng::CallFunc::create([animation] { animation->setSpeedScale(1.0f); })}));
}

void EggSkill::playSkillSound(float loops, float loopSeconds) {
    if (!kind.hasSkill) {
        return;
    }
    float interval = loopSeconds;
    unsigned further = wholePasses(loops);
    if (kind.skillSoundInterval > 0) {
        interval = kind.skillSoundInterval;
        // A fixed interval divides the whole skill length: 2 passes of 0.5 s at 0.2 s give 5
        // further sounds after the first.
        further = wholePasses(loopSeconds * loops / kind.skillSoundInterval);
    }
    egg.schedule([this](float dt) { playSkillSoundSchedule(dt); }, interval, further,
                 kind.skillSoundDelay, kSkillSoundKey);
}

void EggSkill::playSkillSoundSchedule(float) {
    if (BattleField* field = egg.getField()) {
        skillSoundId = field->playSound(kind.digit);
    }
}

void EggSkill::stopSkill() {
    // Kills during the skill can refill the energy; the look then stays on for the next use.
    if (energy < needMp) {
        setGunEffect(false);
    }
    if (egg.isSoundOn()) {
        egg.getField()->stopSound(skillSoundId);
    }
    usingSkill = false;
}

void EggSkill::setGunEffect(bool on) {
    if (!on) {
        egg.showWeaponDisplay(kind.normalDisplay);
        return;
    }
    if (egg.isSoundOn()) {
        egg.getField()->playSound(kPowerUpSound);
    }
    egg.showWeaponDisplay(kind.poweredDisplay);
    // While a skill runs canUseSkill is false, so a refill does not cut off the skill animation.
    if (canUseSkill() && egg.getStatus() == EggStatus::Ready) {
        egg.playAnimation("zhuanzhu");
    }
}

}  // namespace nestguard

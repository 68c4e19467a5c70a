#include "game/units/EggGun.h"

#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/Sequence.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureAnimation.h"
#include "game/foundation/WeaponMessage.h"
#include "game/units/BattleField.h"
#include "game/units/Egg.h"
#include "game/units/EggWeaponKind.h"

namespace nestguard {

namespace {

// Idle again this long after a single shot, when the gun may fire again by then.
constexpr float kBackToIdleSeconds = 0.5f;
// A burst's shot animation skips its wind-up frames.
constexpr int kBurstStartFrame = 2;

// Advances `timer` by `dt`; true, with the timer back at 0, once it has reached `limit`.
bool runsOut(float& timer, float dt, float limit) {
    timer += dt;
    if (!(timer >= limit)) {
        return false;
    }
    timer = 0;
    return true;
}

}  // namespace

EggGun::EggGun(Egg& owner, const EggWeaponKind& weaponKind, const WeaponMessage& weapon)
    : egg(owner), kind(weaponKind), coolDownTime(weapon.interval) {
    if (kind.bursts) {
        reloadTime = weapon.cartInterval;
        cartridgeLimit = weapon.cartridgeLimit;
    }
    bulletsLeft = cartridgeLimit;
}

void EggGun::fire(int direction, bool mirrored) {
    egg.setMirror(mirrored);
    coolingDown = true;
    if (kind.bursts) {
        fireBurst(direction);
    } else {
        fireSingle(direction);
    }
}

void EggGun::fireSingle(int direction) {
    playShotSound();
    egg.playAnimation(kind.shotAnimation(direction));
    egg.runAction(ng::Sequence::create(ng::DelayTime::create(kBackToIdleSeconds),
                                       ng::CallFunc::create([this] {
                                           if (egg.canFire()) {
                                               egg.playRandomAction();
                                           }
                                       })));
}

void EggGun::fireBurst(int direction) {
    if (burstReady) {
        playShotSound();
        egg.playAnimation(kind.shotAnimation(direction));
        if (ng::Armature* skeleton = egg.getSkeleton()) {
            skeleton->getAnimation()->gotoAndPlay(kBurstStartFrame);
        }
        burstReady = false;
    }
    // The shot that finds the cartridge empty is still fired: a full cartridge gives
    // cartridgeLimit + 1 shots.
    if (bulletsLeft-- == 0) {
        reloading = true;
    }
}

void EggGun::playShotSound() {
    if (egg.isSoundOn()) {
        egg.getField()->playSound(kind.digit);
    }
}

void EggGun::coolDown(float dt) {
    if (coolingDown && runsOut(coolDownTimer, dt, coolDownTime)) {
        coolingDown = false;
    }
}

void EggGun::reload(float dt) {
    if (reloading && runsOut(reloadTimer, dt, reloadTime)) {
        reloading = false;
        bulletsLeft = cartridgeLimit;
    }
}

void EggGun::burstGate(float dt) {
    if (!burstReady && runsOut(burstTimer, dt, kBurstTime)) {
        burstReady = true;
    }
}

}  // namespace nestguard

/*
 * Times a monster's attack animation to its walk into the egg and carries out what follows a
 * catch. attack() only starts the animation; handleCatch() comes later, from the monster's update,
 * once the status is Catching. It stops the path leg and either pauses the monster, which then
 * walks on, or sends it back to its birth point, which ends in Escaped.
 */
#include "game/units/EnemyAttack.h"

#include <cmath>

#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/FadeOut.h"
#include "engine/action/MoveTo.h"
#include "engine/action/Sequence.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureAnimation.h"
#include "game/units/Enemy.h"
#include "game/units/EnemyKind.h"

namespace nestguard {

float EnemyAttack::getAttackTime() const {
    ng::Armature* skeleton = enemy.getSkeleton();
    if (skeleton == nullptr) {
        return 0;
    }
    // The movement's length is counted in frames; dividing by the frame rate gives seconds.
    return static_cast<float>(skeleton->getAnimation()->getMovementDuration("attack")) /
           ng::ArmatureAnimation::kFramesPerSecond;
}

void EnemyAttack::attack() {
    const char* animation = enemy.getKind().attackAnimation;
    if (animation == nullptr) {
        return;
    }
    // Set before the skeleton check, so a monster whose skeleton failed to load still counts as
    // attacking.
    attacking = true;
    ng::Armature* skeleton = enemy.getSkeleton();
    if (skeleton == nullptr) {
        return;
    }
    enemy.playAnimation(animation);
    // The playing speed is the ratio of the two times. A box 256 wide at speed 100 and factor 1
    // covers its half in 1.28 seconds; an attack of 0.64 seconds then plays at 0.5 and ends with
    // the walk.
    float attackTime = getAttackTime();
    float walkTime =
        enemy.getBoundingBox().size.width * 0.5f / (enemy.getSpeed() * enemy.getSpeedScale());
    // A zero speed makes the division infinite; the negated comparison also catches NaN, zero and
    // negative times.
    if (!(walkTime > 0) || !std::isfinite(walkTime)) {
        // Standing still: the attack plays at its own pace.
        walkTime = attackTime;
    } else {
        skeleton->getAnimation()->setSpeedScale(attackTime / walkTime);
    }
    enemy.runAction(
        ng::Sequence::create(ng::DelayTime::create(walkTime), ng::CallFunc::create([this] {
                                 enemy.playAnimation("move");
                                 enemy.getSkeleton()->getAnimation()->setSpeedScale(1.0f);
                             })));
}

void EnemyAttack::handleCatch() {
    canAttack = false;
    enemy.stopActionByTag(Enemy::kPathTag);
    if (attackType == EnemyAttackType::StayAfterCatch) {
        pauseAfterCatch();
    } else {
        retreat();
    }
}

void EnemyAttack::pauseAfterCatch() {
    // Back to Walking at once, or the next update would handle the same catch again. The hold is
    // what keeps the monster standing meanwhile.
    enemy.setStatus(EnemyStatus::Walking);
    enemy.getPath().hold();
    enemy.runAction(
        ng::Sequence::create(ng::DelayTime::create(kCatchPauseTime), ng::CallFunc::create([this] {
                                 canAttack = true;
                                 attacking = false;
                                 enemy.getPath().endHold();
                             })));
}

void EnemyAttack::retreat() {
    enemy.runAction(ng::FadeOut::create(kRetreatTime));
    // The slime's and the ball's pictures fade with the node itself.
    ng::Armature* skeleton = enemy.getSkeleton();
    ng::Node* look = skeleton != nullptr ? static_cast<ng::Node*>(skeleton) : &enemy;
    look->runAction(ng::FadeOut::create(kRetreatTime));
    // The time is fixed, so the pace depends on the distance: 400 points back are covered at 500
    // points per second.
    auto* back = ng::Sequence::create(
        ng::MoveTo::create(kRetreatTime, enemy.getBornPosition()),
        ng::CallFunc::create([this] { enemy.setStatus(EnemyStatus::Escaped); }));
    back->setTag(Enemy::kPathTag);
    enemy.runAction(back);
    enemy.setStatus(EnemyStatus::Retreating);
}

}  // namespace nestguard

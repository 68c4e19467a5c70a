/*
 * Runs the end of a killed monster in one call to die(): the death triggers first, then the
 * effect. The effect is a fade, an optional skeleton animation and a closing motion, all started
 * together. The closing motion's callback sets Dead, so the monster stays Dying until its time has
 * run out.
 */
#include "game/units/EnemyDeath.h"

#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/FadeOut.h"
#include "engine/action/MoveBy.h"
#include "engine/action/RotateBy.h"
#include "engine/action/ScaleBy.h"
#include "engine/action/Sequence.h"
#include "engine/action/Spawn.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureAnimation.h"
#include "game/units/BattleField.h"
#include "game/units/Egg.h"
#include "game/units/Enemy.h"
#include "game/units/EnemyKind.h"

namespace nestguard {

namespace {

constexpr float kTipOverDegrees = 45;
constexpr float kRise = 100;

}  // namespace

// A rectangle at 100, 100 of size 200 by 100, scaled by 1.5, becomes 300 by 150 at 50, 75; its
// centre stays at 200, 150.
ng::Rect scaleRect(const ng::Rect& rect, float factor) {
    ng::Size size{rect.size.width * factor, rect.size.height * factor};
    return {rect.getMidX() - size.width / 2, rect.getMidY() - size.height / 2, size.width,
            size.height};
}

void EnemyDeath::die() {
    // Must come before the effect, which runs on this same node and would be stopped with the
    // rest. It also drops a pending retreat or attack callback, which could otherwise set Escaped
    // or change the animation during the death.
    enemy.stopAllActions();
    paralyseEggs();
    releaseOnDeath();
    startEffect();
    enemy.setStatus(EnemyStatus::Dying);
}

void EnemyDeath::paralyseEggs() {
    BattleField* field = enemy.getField();
    if (!perishPalsy || field == nullptr) {
        return;
    }
    // Eggs are tested by box overlap with this area, not by distance, and those that cannot be
    // attacked at the moment are left alone.
    ng::Rect area = scaleRect(enemy.getBoundingBox(), palsyScale);
    for (const ng::RefPtr<Egg>& egg : field->getEggVec()) {
        if (egg && egg->canBeAttacked() && egg->getBoundingBox().intersectsRect(area)) {
            egg->palsy(palsyTime);
        }
    }
}

void EnemyDeath::releaseOnDeath() {
    if (!perishPregnent) {
        return;
    }
    for (const LevelMessage& record : perishPregnentEnemys) {
        // Every record is released at the same point, where the monster died.
        enemy.releaseMonster(record, enemy.getPosition());
    }
}

void EnemyDeath::startEffect() {
    fade();
    playDeathAnimation();
    finish();
}

void EnemyDeath::fade() {
    const EnemyKind& kind = enemy.getKind();
    if (kind.deathFade == EnemyKind::DeathFade::WholeMonster) {
        enemy.runAction(ng::FadeOut::create(kDeathTime));
        return;
    }
    ng::Armature* skeleton = enemy.getSkeleton();
    if (skeleton == nullptr) {
        return;
    }
    // ScaleBy multiplies the present scale, so a mirrored skeleton would keep its facing: -1
    // shrunk by 0.85 ends at -0.85.
    if (kind.deathShrink != 1) {
        skeleton->runAction(ng::Spawn::create(ng::FadeOut::create(kDeathTime),
                                              ng::ScaleBy::create(kDeathTime, kind.deathShrink)));
    } else {
        skeleton->runAction(ng::FadeOut::create(kDeathTime));
    }
}

void EnemyDeath::playDeathAnimation() {
    ng::Armature* skeleton = enemy.getSkeleton();
    const char* animation = enemy.getKind().deathAnimation;
    if (skeleton != nullptr && animation != nullptr) {
        skeleton->getAnimation()->play(animation);
        skeleton->getAnimation()->setSpeedScale(EnemyKind::kDeathAnimationSpeed);
    }
}

void EnemyDeath::finish() {
    // Each DeathEnd needs a case that sets this, because the sequence below is built from it. Wait
    // uses a plain delay so that Dead still comes after the full death time.
    ng::FiniteTimeAction* motion = nullptr;
    switch (enemy.getKind().deathEnd) {
        case EnemyKind::DeathEnd::Rise:
            motion = ng::MoveBy::create(kDeathTime, {0, kRise});
            break;
        case EnemyKind::DeathEnd::TipOver:
            motion = ng::RotateBy::create(kDeathTime, tipOverAngle());
            break;
        case EnemyKind::DeathEnd::Wait:
            motion = ng::DelayTime::create(kDeathTime);
            break;
    }
    enemy.runAction(ng::Sequence::create(
        motion, ng::CallFunc::create([this] { enemy.setStatus(EnemyStatus::Dead); })));
}

float EnemyDeath::tipOverAngle() const {
    return enemy.getPositionX() >= enemy.getFieldCentreX() ? kTipOverDegrees : -kTipOverDegrees;
}

}  // namespace nestguard

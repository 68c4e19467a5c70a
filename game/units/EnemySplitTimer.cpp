/*
 * Counts walking time for one monster and, once it reaches the split time, either splits the
 * monster or starts its hatch, as its kind decides. A split asks the battle field for a copy and
 * hands the reduced split allowance and the timer settings on to it, so the copy goes on splitting
 * by the same code. A hatch is one-way: it plays an animation, then releases the brood after a
 * delay and marks the egg dead.
 */
#include "game/units/EnemySplitTimer.h"

#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/MoveBy.h"
#include "engine/action/ScaleBy.h"
#include "engine/action/Sequence.h"
#include "engine/base/RandomSource.h"
#include "game/units/BattleField.h"
#include "game/units/Enemy.h"
#include "game/units/EnemyKind.h"

namespace nestguard {

namespace {

constexpr float kSquashTime = 0.25f;
constexpr float kSquashY = 0.2f;
constexpr float kSplitFlashTime = 0.25f;
constexpr float kSplitHopTime = 0.5f;
// A split restarts its timer below zero: every later split comes a second later than the
// split time says.
constexpr float kSplitTimerRestart = -1;

// Hatchlings land up to this far from the egg: rand % 50 - 25, so -25 .. 24.
constexpr int kHatchSpread = 50;
constexpr int kHatchSpreadHalf = 25;

// A monster off the field (in a test) draws on the run's sequence.
float randomHatchOffset(const Enemy& enemy) {
    BattleField* field = enemy.getField();
    ng::RandomSource& random =
        field != nullptr ? field->getRandom() : ng::RandomSource::getInstance();
    return static_cast<float>(random.below(kHatchSpread) - kHatchSpreadHalf);
}

}  // namespace

void EnemySplitTimer::update(float dt) {
    if (!splitWithTimer) {
        return;
    }
    EnemyKind::Timer timer = enemy.getKind().timer;
    // With no generations left the time stops counting as well, so the slime just walks on.
    if (timer == EnemyKind::Timer::Split && splitGenerations > 0) {
        time += dt;
        if (time >= splitTime) {
            split();
        }
    } else if (timer == EnemyKind::Timer::Hatch && !hatching) {
        time += dt;
        if (time >= splitTime) {
            hatch();
        }
    }
}

// Builds a new action on each call, since the slime and its copy each run their own. The second
// scale undoes the first: 0.2 * 5 = 1, so the height is back after half a second.
ng::FiniteTimeAction* EnemySplitTimer::squash() {
    auto* squash = ng::Sequence::create(ng::ScaleBy::create(kSquashTime, 1, kSquashY),
                                        ng::ScaleBy::create(kSquashTime, 1, 1 / kSquashY));
    squash->setTag(Enemy::kSquashTag);
    return squash;
}

void EnemySplitTimer::split() {
    enemy.stopActionByTag(Enemy::kPathTag);
    // Must come before startCopy, which hands the lowered count on: from 4, slime and copy both go
    // on with 3.
    --splitGenerations;
    ng::Vec2 here = enemy.getPosition();
    BattleField* field = enemy.getField();
    Enemy* copy =
        field != nullptr
            ? field->createEnemy(static_cast<int>(EnemyType::Slime), enemy.getHp(), kSplitCopySpeed,
                                 here, enemy.getTargetPosition(), kSplitCopyZOrder, true)
            : nullptr;
    // Without a field or a copy the slime still hops, and the split is still used up.
    if (copy != nullptr) {
        startCopy(*copy, here);
    }
    enemy.runAction(squash());
    enemy.getPath().hold();
    enemy.runAction(
        ng::Sequence::create(ng::MoveBy::create(kSplitHopTime, {kSplitHop, 0}),
                             ng::CallFunc::create([this] { enemy.getPath().endHold(); })));
    enemy.runAction(Enemy::darkFlash(kSplitFlashTime));
    time = kSplitTimerRestart;
}

void EnemySplitTimer::startCopy(Enemy& copy, ng::Vec2 from) const {
    copy.setSplitCount(splitCount);
    copy.setSplitGenerations(splitGenerations);
    copy.setScale(enemy.getScaleX(), enemy.getScaleY());
    copy.setSplitWithTimer(true);
    copy.setSplitTime(splitTime);
    copy.setGold(enemy.getGold() / 2);
    copy.setDiamond(0);
    // From x 300 the copy first heads for 250, while the slime hops to 350.
    copy.setMoveActions(
        {EnemyActions(from - ng::Vec2{kSplitHop, 0}, enemy.getSpeed(), EnemyActions::Move),
         EnemyActions()});
    copy.setTime(kSplitTimerRestart);
    copy.runAction(squash());
    copy.runAction(Enemy::darkFlash(kSplitFlashTime));
}

void EnemySplitTimer::hatch() {
    // Keeps update from starting a second hatch during the delay; nothing here clears it.
    hatching = true;
    time = 0;
    enemy.playAnimation("birth");
    enemy.runAction(ng::Sequence::create(ng::DelayTime::create(kHatchTime),
                                         ng::CallFunc::create([this] { releaseHatchlings(); })));
}

void EnemySplitTimer::releaseHatchlings() {
    for (const LevelMessage& hatchling : splitEnemys) {
        // Two statements fix the draw order, x before y; as arguments of one call their order
        // would be unspecified.
        float rx = randomHatchOffset(enemy);
        float ry = randomHatchOffset(enemy);
        enemy.releaseMonster(hatchling, enemy.getPosition() + ng::Vec2{rx, ry});
    }
    // Comes after the loop, which still reads the egg's position; an empty brood leaves just the
    // death.
    enemy.setStatus(EnemyStatus::Dead);
}

}  // namespace nestguard

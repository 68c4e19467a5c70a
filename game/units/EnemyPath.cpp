#include "game/units/EnemyPath.h"

#include <algorithm>
#include <cmath>

#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/JumpTo.h"
#include "engine/action/MoveTo.h"
#include "engine/action/Sequence.h"
#include "engine/armature/Armature.h"
#include "engine/base/Log.h"
#include "game/units/Enemy.h"
#include "game/units/EnemyKind.h"

namespace nestguard {

namespace {

// A ball makes one jump per this many points of its leg, and one more.
constexpr float kPointsPerJump = 100;

}  // namespace

EnemyPath::EnemyPath(Enemy& monster) : enemy(monster), moveActions(1) {}

void EnemyPath::start() {
    ensurePathEnd();
    moveActions.insert(moveActions.begin(),
                       EnemyActions(enemy.getBornPosition(), enemy.getSpeed(), EnemyActions::Move));
    // The script's last record is a placeholder: every path ends at the target.
    moveActions.back().point = enemy.getTargetPosition();
    if (enemy.getKind().stride == EnemyKind::Stride::Stands) {
        enemy.playAnimation(enemy.getKind().standAnimation);
        return;
    }
    leave(0);
}

void EnemyPath::ensurePathEnd() {
    if (moveActions.empty()) {
        // Without its placeholder the birth point itself would be moved onto the target and
        // the monster would never leave; walk straight to the target instead.
        ng::log("enemy: kind %d was given an empty path; it walks straight to its target",
                static_cast<int>(enemy.getType()));
        moveActions.emplace_back();
    }
}

void EnemyPath::leave(int index) {
    if (index < 0 || index >= lastIndex()) {
        return;
    }
    const EnemyActions& point = moveActions[static_cast<std::size_t>(index)];
    apply(point);
    if (!point.positionTriggerEnemys.empty()) {
        spawnedEscort = true;
        if (enemy.getKind().escorts == EnemyKind::Escorts::SpatInTurn) {
            spitEscorts(index);
            return;
        }
        releaseEscortsAround(index);
    }
    startLeg(point.point, index);
    enemy.playAnimation(enemy.getKind().walkAnimation);
}

void EnemyPath::apply(const EnemyActions& point) {
    if (point.diamond != -1) {
        enemy.setDiamond(point.diamond);
    }
    if (point.gold != -1) {
        enemy.setGold(point.gold);
    }
    if (point.health != 0) {
        enemy.setHp(enemy.getHp() + point.health);
    }
    if (point.speed > 0) {
        enemy.setSpeed(point.speed);
    }
}

void EnemyPath::releaseEscortsAround(int index) {
    const auto& escorts = moveActions[static_cast<std::size_t>(index)].positionTriggerEnemys;
    for (std::size_t turn = 0; turn < escorts.size(); ++turn) {
        ng::Vec2 offset = kEscortOffsets[std::min(turn, kEscortOffsets.size() - 1)];
        enemy.releaseMonster(escorts[turn], enemy.getPosition() + offset);
    }
}

void EnemyPath::spitEscorts(int index) {
    // The chomper stands while it spits: a boss's catch pause ending meanwhile must not start
    // a leg of its own beside the one the spit's end starts.
    hold();
    std::vector<ng::FiniteTimeAction*> steps;
    for (const LevelMessage& escort :
         moveActions[static_cast<std::size_t>(index)].positionTriggerEnemys) {
        steps.push_back(ng::DelayTime::create(kSpitInterval));
        steps.push_back(ng::CallFunc::create([this, escort] {
            enemy.playAnimation("attack");
            ng::Armature* skeleton = enemy.getSkeleton();
            ng::Vec2 mouth = skeleton != nullptr ? skeleton->convertToWorldSpace(kSpitPoint)
                                                 : enemy.getPosition();
            enemy.releaseMonster(escort, mouth);
        }));
    }
    steps.push_back(ng::DelayTime::create(kSpitInterval));
    // Walks on from the point unless a catch meanwhile took the monster off its path (a
    // retreat) or still holds it (a boss's pause, whose end walks on).
    steps.push_back(ng::CallFunc::create([this] { endHold(); }));
    enemy.runAction(ng::Sequence::create(steps));
    enemy.playAnimation("move");
}

void EnemyPath::startLeg(ng::Vec2 from, int index) {
    const EnemyActions& leg = moveActions[static_cast<std::size_t>(index)];
    const EnemyActions& next = moveActions[static_cast<std::size_t>(index) + 1];
    if (next.type != EnemyActions::Move) {
        return;
    }
    float legSpeed = leg.speed * enemy.getSpeedScale();
    if (!(legSpeed > 0) || !std::isfinite(legSpeed)) {
        // The level checker rejects such paths; the monster stands here for good.
        ng::log("enemy: path point %d has no speed; kind %d stands there", index,
                static_cast<int>(enemy.getType()));
        return;
    }
    float distance = (next.point - from).length();
    float duration = distance / legSpeed;
    ng::FiniteTimeAction* move = nullptr;
    if (enemy.getKind().stride == EnemyKind::Stride::Jumps) {
        int jumps = static_cast<int>(std::floor(distance / kPointsPerJump + 1));
        move = ng::JumpTo::create(duration, next.point, EnemyKind::kJumpHeight, jumps);
    } else {
        move = ng::MoveTo::create(duration, next.point);
    }
    auto* walk = ng::Sequence::create(move, ng::CallFunc::create([this] { arrive(); }));
    walk->setTag(Enemy::kPathTag);
    enemy.runAction(walk);
}

void EnemyPath::arrive() {
    actionIndex += 1;
    if (actionIndex < lastIndex()) {
        leave(actionIndex);
    }
}

void EnemyPath::keepMoving() {
    if (enemy.getKind().stride == EnemyKind::Stride::Stands ||
        enemy.getStatus() != EnemyStatus::Walking || holds > 0 || moveActions.size() < 2) {
        return;
    }
    enemy.stopActionByTag(Enemy::kPathTag);
    int index = std::min(actionIndex, lastIndex() - 1);
    startLeg(enemy.getPosition(), index);
}

void EnemyPath::endHold() {
    holds = std::max(0, holds - 1);
    keepMoving();
}

}  // namespace nestguard

/*
 * Logs each request for a monster before trying to build it, so a call is recorded even when it
 * returns null. Both entry points share build, which creates at once: deferred and useClock are
 * recorded but change nothing here.
 */
#include "support/FakeBattleField.h"

#include "engine/scene/Node.h"
#include "game/battle/WaveScheduler.h"

namespace nestguard {

Enemy* FakeBattleField::createEnemyWithMsg(const LevelMessage& msg, bool useClock,
                                           ng::Vec2 position, bool deferred) {
    messageCalls_.push_back({msg, useClock, position, deferred});
    Enemy* enemy = build(msg.monsterType, msg.health, msg.speed, position, target_, kRecordZOrder);
    if (enemy == nullptr) {
        return nullptr;
    }
    WaveScheduler::applyRecord(*enemy, msg, 1.0f);
    return enemy;
}

Enemy* FakeBattleField::createEnemy(int type, int hp, float speed, ng::Vec2 born, ng::Vec2 target,
                                    int zOrder, bool deferred) {
    kindCalls_.push_back({type, hp, speed, born, target, zOrder, deferred});
    return build(type, hp, speed, born, target, zOrder);
}

Enemy* FakeBattleField::build(int type, int hp, float speed, ng::Vec2 born, ng::Vec2 target,
                              int zOrder) {
    if (stage_ == nullptr) {
        return nullptr;
    }
    // Passing this as the field sends the monster's own requests back here.
    Enemy* enemy = Enemy::create(static_cast<EnemyType>(type), hp, speed, born, target, this);
    if (enemy == nullptr) {
        return nullptr;
    }
    stage_->addChild(enemy, zOrder);
    enemy->scheduleUpdate();
    // This reference keeps the monster alive after it leaves the stage, so tests can still inspect
    // it.
    created_.emplace_back(enemy);
    return enemy;
}

}  // namespace nestguard

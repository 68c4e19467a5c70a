/*
 * Turns spawn records into units on the field. The script scan and the endless scan both end in
 * spawnMonster, which tells eggs from monsters, finds the birth point, has the roster build the
 * monster and then copies the rest of the record onto it. The roster may return null, and then
 * nothing is applied, shown or logged. Monsters made by kind skip the record step and keep what
 * their construction gave them.
 */
#include "game/battle/WaveScheduler.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/base/EventLog.h"
#include "engine/base/Log.h"
#include "game/battle/BattleClocks.h"
#include "game/battle/BattleFeedback.h"
#include "game/battle/BattleGeometry.h"
#include "game/battle/UnitRoster.h"
#include "game/foundation/LevelMessage.h"
#include "game/units/Enemy.h"

namespace nestguard {

namespace {

void logSpawn(const Enemy& enemy) {
    ng::EventLog::getInstance().emit("spawn", {{"kind", static_cast<int>(enemy.getType())},
                                               {"hp", enemy.getHp()},
                                               {"x", enemy.getPositionX()},
                                               {"y", enemy.getPositionY()},
                                               {"boss", enemy.getIsBoss()}});
}

}  // namespace

void WaveScheduler::scanLevelMessage(float /*dt*/) {
    while (!levelScript.empty() && levelScript.front().time < clocks.scriptTime) {
        // Popped first: a record's spawn may not see itself still waiting.
        LevelMessage record = std::move(levelScript.front());
        levelScript.pop();
        // The zero point is only a placeholder: with the clock in use, the record's own position
        // replaces it.
        createEnemyWithMsg(record, true, ng::Vec2{0, 0}, false);
    }
}

void WaveScheduler::scanEndlessMessage(float dt) {
    if (!endless.bossPending) {
        return;
    }
    // Time adds up only while a boss is pending, so the delay is counted from the call for the
    // boss, not from the last spawn.
    endless.bossTimer += dt;
    if (endless.bossTimer < endless.bossDelay) {
        return;
    }
    // This check also keeps the modulo and division below from dividing by zero.
    if (endless.bosses.empty()) {
        // Only a kill calls the next boss, so this is said once.
        ng::log("battle: the level script holds no endless bosses; none will come");
    } else {
        // With three bosses and a count of 4, the index is 1 and the pass is 1, so the second boss
        // comes with 1 + 2 = 3 times its health.
        int n = static_cast<int>(endless.bosses.size());
        int index = endless.bossCount % n;
        int pass = endless.bossCount / n;
        spawnMonster(endless.bosses[index], true, ng::Vec2{0, 0}, false, pass + 2);
    }
    // The count moves on even if no monster entered, and clearing the pending flag stops the scan
    // until the next call.
    endless.bossCount += 1;
    endless.bossTimer = 0;
    endless.bossPending = false;
}

Enemy* WaveScheduler::createEnemyWithMsg(const LevelMessage& msg, bool useClock, ng::Vec2 position,
                                         bool deferred) {
    return spawnMonster(msg, useClock, position, deferred, 1);
}

Enemy* WaveScheduler::spawnMonster(const LevelMessage& msg, bool useClock, ng::Vec2 position,
                                   bool deferred, int hpFactor) {
    // A rescued egg ignores the clock flag, the given position and the deferral; it uses only the
    // record's clock position.
    if (msg.monsterType == kRescuedEgg) {
        spawnRescuedEgg(msg);
        return nullptr;
    }
    // The kind must be in range before it is cast to the enum below.
    if (msg.monsterType < kFirstMonsterType || msg.monsterType > kLastMonsterType) {
        return nullptr;
    }
    if (useClock) {
        position = radToBornPoint(clockToRad(msg.position));
        // A distance of 0 leaves the monster on the edge of the field.
        if (msg.distance != 0) {
            position = placeAtDistance(position, getMiddlePoint(), msg.distance);
        }
    }
    Enemy* enemy =
        roster.createEnemy(static_cast<EnemyType>(msg.monsterType), msg.health, msg.speed, position,
                           roster.getHomeCentre(), layerZOrder(msg.zorder), deferred);
    if (enemy == nullptr) {
        return nullptr;
    }
    applyRecord(*enemy, msg, clocks.timeScale);
    // The roster built the monster with the plain health; this replaces it. Health 200 with factor
    // 3 gives 600, and a boss's bar starts from the same figure.
    int hp = msg.health * hpFactor;
    enemy->setHp(hp);
    if (msg.isBoss) {
        feedback.initHpBar(hp);
    }
    // Logged last, so that the entry shows the final hit points and the boss flag.
    logSpawn(*enemy);
    return enemy;
}

// The cast to int drops any fraction of the rewards. For the size, a record scale of 0.8 on a
// mirrored monster gives -0.8 across and 0.8 upright.
void WaveScheduler::applyRecord(Enemy& enemy, const LevelMessage& msg, float timeScale) {
    enemy.setGold(static_cast<int>(msg.gold));
    enemy.setDiamond(static_cast<int>(msg.diamond));
    // A ball born on the left is mirrored by a negative horizontal scale; the record's size
    // must not turn it back.
    enemy.setScale(std::copysign(msg.scale, enemy.getScaleX()), msg.scale);
    enemy.setMoveActions(msg.moveActions);
    enemy.setIsBoss(msg.isBoss);
    enemy.setSpeedScale(timeScale, true);
    enemy.setPerishPalsy(msg.perishPalsy);
    enemy.setPalsyTime(msg.palsyTime);
    enemy.setPalsyScale(msg.palsyScale);
    enemy.setPerishPregnent(msg.perishPregnent);
    enemy.setPerishPregnentEnemys(msg.perishPregnentEnemys);
    enemy.setSplitWithTimer(msg.splitWithTimer);
    enemy.setSplitTime(msg.splitTime);
    enemy.setSplitCount(msg.splitCount);
    enemy.setSplitEnemys(msg.splitEnemys);
    enemy.setAttackType(msg.isBoss ? EnemyAttackType::StayAfterCatch
                                   : EnemyAttackType::FleeAfterCatch);
}

// The weapon is drawn before the roster looks for a hole, so the random sequence moves on even
// when no egg can enter.
void WaveScheduler::spawnRescuedEgg(const LevelMessage& msg) {
    WeaponType weapon = roster.randomWeapon();
    roster.rescueEgg(weapon, radToBornPoint(clockToRad(msg.position)));
}

Enemy* WaveScheduler::createEnemy(int type, int hp, float speed, ng::Vec2 born, ng::Vec2 target,
                                  int zOrder, bool deferred) {
    Enemy* enemy =
        roster.createEnemy(static_cast<EnemyType>(type), hp, speed, born, target, zOrder, deferred);
    if (enemy != nullptr) {
        logSpawn(*enemy);
    }
    return enemy;
}

ng::Vec2 WaveScheduler::radToBornPoint(int degrees) const {
    return bornPointOnEdge(degrees, field);
}

ng::Vec2 WaveScheduler::getMiddlePoint() const {
    return {field.getMidX(), field.getMidY()};
}

// Monsters spawned from records later take their speed from the clocks' timeScale, not from the
// value given here.
void WaveScheduler::setEnemySpeedScale(float scale) {
    for (const ng::RefPtr<Enemy>& enemy : roster.getEnemies()) {
        enemy->setSpeedScale(scale, false);
    }
}

// Layers count from 1 and the table from 0: layer 5 reads entry 4, depth 22. Layer 0 becomes 1
// (depth 16) and layer 12 becomes 8 (depth 25).
int WaveScheduler::layerZOrder(int layer) {
    constexpr int kLayers = static_cast<int>(std::size(kLayerZOrders));
    if (layer < 1 || layer > kLayers) {
        ng::log("battle: drawing layer %d is outside 1-%d", layer, kLayers);
        layer = std::clamp(layer, 1, kLayers);
    }
    return kLayerZOrders[layer - 1];
}

}  // namespace nestguard

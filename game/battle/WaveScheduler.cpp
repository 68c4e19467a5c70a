#include "game/battle/WaveScheduler.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "engine/base/EventLog.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "game/battle/BattleGeometry.h"
#include "game/battle/FireControl.h"
#include "game/battle/GameScene.h"
#include "game/battle/NormalMessage.h"
#include "game/battle/SkillMessage.h"
#include "game/foundation/GameResources.h"
#include "game/units/Bullet.h"
#include "game/units/Egg.h"
#include "game/units/Enemy.h"

namespace {

constexpr int kRescuedEgg = 0;
constexpr int kFirstMonsterType = 1;
constexpr int kLastMonsterType = 8;

// Skill shots: flight speeds in points per second; 100000 for kinds that do not move.
constexpr float kShotgunSkillSpeed = 600;
constexpr float kMachineGunSkillSpeed = 800;
constexpr float kStandingShotSpeed = 100000;
constexpr int kSkillPelletRadius = 50;

ng::Size visibleSize() {
    return ng::Director::getInstance()->getVisibleSize();
}

void logSpawn(const Enemy& enemy) {
    ng::EventLog::getInstance().emit("spawn", {{"kind", static_cast<int>(enemy.getType())},
                                               {"hp", enemy.getHp()},
                                               {"x", enemy.getPositionX()},
                                               {"y", enemy.getPositionY()},
                                               {"boss", enemy.getIsBoss()}});
}

}  // namespace

void WaveScheduler::scanLevelMessage(float /*dt*/) {
    std::queue<LevelMessage>& script = scene.getLevelScript();
    while (!script.empty() && script.front().time < scene.getScriptTime()) {
        // Popped first: a record's spawn may not see itself still waiting.
        LevelMessage record = std::move(script.front());
        script.pop();
        createEnemyWithMsg(record, true, ng::Vec2{0, 0}, false);
    }
}

void WaveScheduler::scanEndlessMessage(float dt) {
    if (!scene.isBossPending()) {
        return;
    }
    scene.setBossTimer(scene.getBossTimer() + dt);
    if (scene.getBossTimer() < scene.getBossDelay()) {
        return;
    }
    const std::vector<LevelMessage>& bosses = scene.getBosses();
    if (bosses.empty()) {
        // Only a kill calls the next boss, so this is said once.
        ng::log("battle: the level script holds no endless bosses; none will come");
    } else {
        int n = static_cast<int>(bosses.size());
        int index = scene.getBossCount() % n;
        int pass = scene.getBossCount() / n;
        spawnMonster(bosses[index], true, ng::Vec2{0, 0}, false, pass + 2);
    }
    scene.setBossCount(scene.getBossCount() + 1);
    scene.setBossTimer(0);
    scene.setBossPending(false);
}

Enemy* WaveScheduler::createEnemyWithMsg(const LevelMessage& msg, bool useClock, ng::Vec2 position,
                                         bool deferred) {
    return spawnMonster(msg, useClock, position, deferred, 1);
}

Enemy* WaveScheduler::spawnMonster(const LevelMessage& msg, bool useClock, ng::Vec2 position,
                                   bool deferred, int hpFactor) {
    if (msg.monsterType == kRescuedEgg) {
        spawnRescuedEgg(msg);
        return nullptr;
    }
    if (msg.monsterType < kFirstMonsterType || msg.monsterType > kLastMonsterType) {
        return nullptr;
    }
    if (useClock) {
        position = radToBornPoint(clockToRad(msg.position));
        if (msg.distance != 0) {
            position = placeAtDistance(position, getMiddlePoint(), msg.distance);
        }
    }
    Enemy* enemy = makeEnemy(msg.monsterType, msg.health, msg.speed, position,
                             scene.getHomeCentre(), layerZOrder(msg.zorder), deferred);
    if (enemy == nullptr) {
        return nullptr;
    }
    applyRecord(*enemy, msg, scene.getTimeScale());
    int hp = msg.health * hpFactor;
    enemy->setHp(hp);
    if (msg.isBoss) {
        scene.initHpBar(hp);
    }
    logSpawn(*enemy);
    return enemy;
}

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

void WaveScheduler::spawnRescuedEgg(const LevelMessage& msg) {
    WeaponType weapon = randomWeapon();
    int level = GameResources::getInstance()->getUserWeaponLevel(static_cast<int>(weapon));
    ng::Vec2 born = radToBornPoint(clockToRad(msg.position));
    scene.createEgg(weapon, level, born, ng::Vec2{-1, -1});
}

Enemy* WaveScheduler::createEnemy(int type, int hp, float speed, ng::Vec2 born, ng::Vec2 target,
                                  int zOrder, bool deferred) {
    Enemy* enemy = makeEnemy(type, hp, speed, born, target, zOrder, deferred);
    if (enemy != nullptr) {
        logSpawn(*enemy);
    }
    return enemy;
}

Enemy* WaveScheduler::makeEnemy(int type, int hp, float speed, ng::Vec2 born, ng::Vec2 target,
                                int zOrder, bool deferred) {
    if (scene.hasEnded()) {
        // Actions still running (escorts on their way, a hatch, a split) bring nobody onto
        // a field whose battle is over.
        return nullptr;
    }
    Enemy* enemy = Enemy::create(static_cast<EnemyType>(type), hp, speed, born, target, &scene);
    if (enemy == nullptr) {
        ng::log("battle: no monster of kind %d could be made", type);
        return nullptr;
    }
    scene.addChild(enemy, zOrder);
    if (deferred) {
        scene.getPendingEnemies().emplace_back(enemy);
    } else {
        insertByDepth(enemy);
    }
    return enemy;
}

void WaveScheduler::insertByDepth(Enemy* enemy) {
    std::vector<ng::RefPtr<Enemy>>& enemies = scene.getEnemies();
    enemies.emplace(enemies.begin(), enemy);
    // One bubble pass over the whole list: on a list sorted by depth this carries the newcomer
    // to just before the first enemy at its depth or deeper.
    for (std::size_t i = 0; i + 1 < enemies.size(); ++i) {
        if (enemies[i + 1]->getLocalZOrder() < enemies[i]->getLocalZOrder()) {
            std::swap(enemies[i], enemies[i + 1]);
        }
    }
}

ng::Vec2 WaveScheduler::radToBornPoint(int degrees) const {
    return bornPointOnEdge(degrees, visibleSize());
}

ng::Vec2 WaveScheduler::getMiddlePoint() const {
    ng::Size size = visibleSize();
    return {size.width / 2, size.height / 2};
}

WeaponType WaveScheduler::randomWeapon() const {
    GameResources* resources = GameResources::getInstance();
    int equipped = resources->getCurWeapon();
    std::vector<int> draw(5, equipped);
    draw.push_back(static_cast<int>(WeaponType::Normal));
    for (int weapon = ItemId::kFirstWeapon; weapon <= ItemId::kLastWeapon; ++weapon) {
        bool owned = resources->getUserWeaponLevel(weapon) >= 1;
        draw.push_back(owned ? weapon : static_cast<int>(WeaponType::Normal));
    }
    return static_cast<WeaponType>(draw[lrand48() % static_cast<long>(draw.size())]);
}

void WaveScheduler::setEnemySpeedScale(float scale) {
    for (const ng::RefPtr<Enemy>& enemy : scene.getEnemies()) {
        enemy->setSpeedScale(scale, false);
    }
}

int WaveScheduler::layerZOrder(int layer) {
    constexpr int kLayers = static_cast<int>(std::size(kLayerZOrders));
    if (layer < 1 || layer > kLayers) {
        ng::log("battle: drawing layer %d is outside 1-%d", layer, kLayers);
        layer = std::clamp(layer, 1, kLayers);
    }
    return kLayerZOrders[layer - 1];
}

void WaveScheduler::scanSkillMessage(float /*dt*/) {
    std::vector<SkillMessage>& queue = scene.getSkillMessages();
    float now = scene.getElapsed();
    std::size_t i = 0;
    while (i < queue.size()) {
        Egg* egg = queue[i].egg.get();
        if (egg == nullptr) {
            // Its egg is gone without being cleaned up: the shot has nobody to fire it.
            queue.erase(queue.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        if (egg->getStatus() != EggStatus::Ready) {
            return;  // holds back every later shot, other eggs' too
        }
        if (queue[i].time < now) {
            SkillMessage shot = queue[i];
            queue.erase(queue.begin() + static_cast<std::ptrdiff_t>(i));
            fireSkillShot(shot, *egg);
        } else {
            ++i;
        }
    }
}

void WaveScheduler::fireSkillShot(const SkillMessage& shot, Egg& egg) {
    ng::Vec2 p = egg.getPosition();
    ng::Vec2 target = shot.target;
    switch (shot.weapon) {
        case WeaponType::Shotgun: {
            ng::Vec2 turned = getRotateTargetPoint(p, target, static_cast<float>(shot.param));
            ng::Vec2 muzzle = calBulletPosition(target, p, BulletType::MachineGunShot);
            scene.createBullet(BulletType::ShotgunSkillPellet, shot.attack, kShotgunSkillSpeed,
                               muzzle, turned, &egg, kSkillPelletRadius);
            break;
        }
        case WeaponType::MachineGun: {
            ng::Vec2 turned = getRotateTargetPoint(p, target, static_cast<float>(shot.param));
            ng::Vec2 muzzle = calBulletPosition(target, p, BulletType::ShotgunPellet);
            scene.createBullet(BulletType::MachineGunSkillShot, shot.attack, kMachineGunSkillSpeed,
                               muzzle, turned, &egg, kSkillPelletRadius);
            break;
        }
        case WeaponType::Rocket:
            scene.createBullet(BulletType::Blast, shot.attack, kStandingShotSpeed, p, target, &egg,
                               shot.param);
            break;
        case WeaponType::Lazer: {
            ng::Vec2 aim = target - p;
            ng::Vec2 side =
                ng::Vec2{-aim.y, aim.x}.getNormalized() * static_cast<float>(shot.param);
            scene.createBullet(BulletType::SkillLazerBeam, shot.attack, kStandingShotSpeed,
                               p + side, target + side, &egg, shot.radius);
            break;
        }
        case WeaponType::Normal:
            ng::log("battle: a skill shot of the basic weapon is ignored");
            break;
    }
}

void WaveScheduler::scanNormalMessage(float /*dt*/) {
    std::vector<NormalMessage>& queue = scene.getNormalMessages();
    float now = scene.getElapsed();
    // Taken out before the skill ends, so that whatever stopSkill does sees a settled queue.
    std::vector<NormalMessage> due;
    auto isDue = [now](const NormalMessage& m) { return m.time <= now; };
    std::copy_if(queue.begin(), queue.end(), std::back_inserter(due), isDue);
    std::erase_if(queue, isDue);
    for (const NormalMessage& message : due) {
        Egg* egg = message.egg.get();
        if (message.kind == NormalMessage::kSkillEnds && egg != nullptr) {
            egg->stopSkill();
        }
    }
}

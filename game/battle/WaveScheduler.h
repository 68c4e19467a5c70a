#pragma once

#include "engine/base/Vec2.h"
#include "game/foundation/WeaponType.h"

class Egg;
class Enemy;
class GameScene;
struct LevelMessage;
struct SkillMessage;

// Brings the battle's monsters onto the field: the level script read against the scaled
// script clock, or the endless cycle of ever stronger bosses; makes monsters and rescued eggs
// from spawn records and monsters by kind (also for monsters that release monsters); and plays
// out the timed queues of an egg's skill. Works on the state of its scene.
//
// Every monster that enters the field, from a record or by kind, is logged as `spawn` {kind,
// hp, x, y, boss}. Once the battle has ended nothing more enters it.
class WaveScheduler {
public:
    // Depth on the scene of drawing layers 1-8 (a record's `zorder`): 1-4 between the eggs
    // and the dark overlay, 5-8 above the overlay.
    static constexpr int kLayerZOrders[8] = {16, 17, 18, 19, 22, 23, 24, 25};

    explicit WaveScheduler(GameScene& scene) : scene(scene) {}

    // Spawns, in file order, every script record whose time lies strictly before the script
    // clock; a record whose time has not come holds back all behind it.
    void scanLevelMessage(float dt);
    // Endless mode: one second (`bossDelay`) after `bossPending` was set, the next boss of the
    // cycle, its hit points multiplied by 2 on the first pass through the list, 3 on the
    // second, and so on.
    void scanEndlessMessage(float dt);
    // Fires the queued skill shots whose time lies strictly before `elapsed`, front to back;
    // stops at the first shot whose egg is not ready (it holds back every later one).
    void scanSkillMessage(float dt);
    // Plays out the timed skill ends whose time has come (`elapsed` reached), ready or not.
    void scanNormalMessage(float dt);

    // What `msg` describes: type 0 a rescued egg (walking in from the record's clock point to a
    // free hole; returns null), 1-8 a monster (returned), anything else nothing (null).
    // `useClock`: place the monster by the record's clock position (and `distance`), else at
    // `position`. `deferred`: the monster joins the enemy list after the frame's unit updates.
    Enemy* createEnemyWithMsg(const LevelMessage& msg, bool useClock, ng::Vec2 position,
                              bool deferred);
    // A monster by kind (`EnemyType` value), walking from `born` to `target`, at depth
    // `zOrder`. Not deferred, it is put into the enemy list ahead of the first enemy drawn at
    // its depth or deeper (one pass of adjacent swaps from the front). Sets nothing else; null
    // once the battle has ended.
    Enemy* createEnemy(int type, int hp, float speed, ng::Vec2 born, ng::Vec2 target, int zOrder,
                       bool deferred);

    // The point on the edge of the visible area for an angle from `clockToRad`.
    ng::Vec2 radToBornPoint(int degrees) const;
    // The middle of the visible area.
    ng::Vec2 getMiddlePoint() const;
    // The weapon of a rescued egg: the equipped weapon 5 times in 10, the basic weapon once,
    // and each of weapons 1-4 once when owned (the basic weapon instead when not).
    WeaponType randomWeapon() const;
    // Sets the speed scale of every enemy in the list (not of the pending ones), restarting
    // their current legs.
    void setEnemySpeedScale(float scale);

    // Depth for drawing layer `layer`; a layer outside 1-8 is logged and taken as the nearest
    // of 1 and 8.
    static int layerZOrder(int layer);
    // Hands a spawn record's rewards, size, path, boss flag and triggers to its new monster,
    // at the battle's current speed factor.
    static void applyRecord(Enemy& enemy, const LevelMessage& msg, float timeScale);

private:
    Enemy* spawnMonster(const LevelMessage& msg, bool useClock, ng::Vec2 position, bool deferred,
                        int hpFactor);
    // `createEnemy` without the spawn line, for callers that finish the monster first.
    Enemy* makeEnemy(int type, int hp, float speed, ng::Vec2 born, ng::Vec2 target, int zOrder,
                     bool deferred);
    void spawnRescuedEgg(const LevelMessage& msg);
    void insertByDepth(Enemy* enemy);
    void fireSkillShot(const SkillMessage& shot, Egg& egg);

    GameScene& scene;
};

#pragma once

#include <queue>

#include "engine/base/Rect.h"
#include "engine/base/Vec2.h"
#include "game/battle/EndlessCycle.h"

namespace nestguard {

class BattleFeedback;
class Enemy;
class UnitRoster;
struct BattleClocks;
struct LevelMessage;

// Brings the battle's monsters onto the field: the level script read against the scaled
// script clock, or the endless cycle of ever stronger bosses (its own state); makes monsters
// and rescued eggs from spawn records and monsters by kind (also for monsters that release
// monsters).
//
// Reads the script clock and the speed factor; takes records off the level script; brings
// monsters and rescued eggs in through the roster; sets up the boss bar of every new boss.
// Every monster that enters the field, from a record or by kind, is logged as `spawn` {kind,
// hp, x, y, boss}. Once the roster is closed nothing more enters.
class WaveScheduler {
public:
    // Depth on the scene of drawing layers 1-8 (a record's `zorder`): 1-4 between the eggs
    // and the dark overlay, 5-8 above the overlay.
    static constexpr int kLayerZOrders[8] = {16, 17, 18, 19, 22, 23, 24, 25};

    // `field`: the visible area, whose edge the clock positions lie on; monsters from records
    // walk toward the roster's home centre.
    WaveScheduler(const BattleClocks& clocks, std::queue<LevelMessage>& levelScript,
                  UnitRoster& roster, BattleFeedback& feedback, ng::Rect field)
        : clocks(clocks),
          levelScript(levelScript),
          roster(roster),
          feedback(feedback),
          field(field) {}

    // Spawns, in file order, every script record whose time lies strictly before the script
    // clock; a record whose time has not come holds back all behind it.
    void scanLevelMessage(float dt);
    // Endless mode: one second (`bossDelay`) after `bossPending` was set, the next boss of the
    // cycle, its hit points multiplied by 2 on the first pass through the list, 3 on the
    // second, and so on.
    void scanEndlessMessage(float dt);

    // What `msg` describes: type 0 a rescued egg (walking in from the record's clock point to a
    // free hole; returns null), 1-8 a monster (returned), anything else nothing (null).
    // `useClock`: place the monster by the record's clock position (and `distance`), else at
    // `position`. `deferred`: the monster joins the enemy list after the frame's unit updates.
    Enemy* createEnemyWithMsg(const LevelMessage& msg, bool useClock, ng::Vec2 position,
                              bool deferred);
    // A monster by kind (`EnemyType` value), walking from `born` to `target`, at depth
    // `zOrder`, entered as the roster's `createEnemy` does. Sets nothing else.
    Enemy* createEnemy(int type, int hp, float speed, ng::Vec2 born, ng::Vec2 target, int zOrder,
                       bool deferred);

    // The point on the edge of the field for an angle from `clockToRad`.
    ng::Vec2 radToBornPoint(int degrees) const;
    // The middle of the field.
    ng::Vec2 getMiddlePoint() const;
    // Sets the speed scale of every enemy in the list (not of the pending ones), restarting
    // their current legs.
    void setEnemySpeedScale(float scale);

    EndlessCycle& getEndless() { return endless; }
    const EndlessCycle& getEndless() const { return endless; }

    // Depth for drawing layer `layer`; a layer outside 1-8 is logged and taken as the nearest
    // of 1 and 8.
    static int layerZOrder(int layer);
    // Hands a spawn record's rewards, size, path, boss flag and triggers to its new monster,
    // at the battle's current speed factor.
    static void applyRecord(Enemy& enemy, const LevelMessage& msg, float timeScale);

private:
    Enemy* spawnMonster(const LevelMessage& msg, bool useClock, ng::Vec2 position, bool deferred,
                        int hpFactor);
    void spawnRescuedEgg(const LevelMessage& msg);

    const BattleClocks& clocks;
    std::queue<LevelMessage>& levelScript;
    UnitRoster& roster;
    BattleFeedback& feedback;
    ng::Rect field;
    EndlessCycle endless;
};

}  // namespace nestguard

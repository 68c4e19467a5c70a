#pragma once

#include <array>
#include <vector>

#include "engine/base/Vec2.h"
#include "game/foundation/EnemyActions.h"

namespace nestguard {

class Enemy;

// Walks one monster along its scripted path: leg after leg, each a timed action on the monster
// tagged Enemy::kPathTag, applying each point's speed, hit-point and reward changes and
// releasing its escorts as the monster leaves it. Pauses and hops elsewhere (a boss's catch
// pause, a slime's split hop) hold the path while they run; the last hold to end restarts
// the current leg from where the monster stands.
class EnemyPath {
public:
    // Seconds between two of a chomper's spat escorts (and after the last).
    static constexpr float kSpitInterval = 0.7f;
    // The chomper's spit point in its skeleton's own space.
    static constexpr ng::Vec2 kSpitPoint{-500, 450};
    // Where escorts appear around a monster that does not spit them, in order of release; the
    // eighth and later reuse the last.
    static constexpr std::array<ng::Vec2, 7> kEscortOffsets{
        {{0, 0}, {30, 0}, {-30, 0}, {15, 30}, {-15, 30}, {15, -30}, {-15, -30}}};

    // The path of `enemy` (not owned: the monster owns its path). It starts as one default
    // record, the placeholder the target point takes over.
    explicit EnemyPath(Enemy& enemy);
    EnemyPath(const EnemyPath&) = delete;
    EnemyPath& operator=(const EnemyPath&) = delete;

    // Puts the birth point in front of the path, ends the path at the target and starts it
    // (a monster that does not walk only plays its stand animation).
    void start();
    // Leaves path point `index`: applies it, releases its escorts and starts the next leg.
    void leave(int index);
    // Restarts the current leg from where the monster stands, at its present speed. Nothing
    // while the monster is not walking (a retreat shares the path's action tag), while a hold
    // runs, and for a monster that does not walk.
    void keepMoving();
    // A pause or hop that stops the path for a while; the end of the last hold restarts the
    // leg.
    void hold() { ++holds; }
    void endHold();

    const std::vector<EnemyActions>& getMoveActions() const { return moveActions; }
    void setMoveActions(const std::vector<EnemyActions>& actions) { moveActions = actions; }
    int getActionIndex() const { return actionIndex; }
    // A path point with escorts has been left; never cleared.
    bool hasSpawnedEscort() const { return spawnedEscort; }

private:
    void ensurePathEnd();
    void apply(const EnemyActions& point);
    void releaseEscortsAround(int index);
    void spitEscorts(int index);
    // Runs the leg from `from` to point `index` + 1, tagged as the path, ending in arrive().
    void startLeg(ng::Vec2 from, int index);
    void arrive();
    int lastIndex() const { return static_cast<int>(moveActions.size()) - 1; }

    Enemy& enemy;
    std::vector<EnemyActions> moveActions;
    // Index of the path point last left.
    int actionIndex = 0;
    bool spawnedEscort = false;
    // Holds now running.
    int holds = 0;
};

}  // namespace nestguard

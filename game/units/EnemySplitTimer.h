#pragma once

#include <vector>

#include "game/foundation/LevelMessage.h"

namespace ng {
class FiniteTimeAction;
}  // namespace ng

namespace nestguard {

class Enemy;

// A monster's split timer, run while it walks: a slime splits into two every so often, a
// spider egg hatches its brood once. The copies and the hatchlings are asked of the battle.
class EnemySplitTimer {
public:
    // Seconds from the start of a hatch to the hatchlings.
    static constexpr float kHatchTime = 1.1f;
    // Speed and depth of a slime's split copy.
    static constexpr float kSplitCopySpeed = 100;
    static constexpr int kSplitCopyZOrder = 16;
    // Sideways hop of a splitting slime, points (the copy starts the same distance the other
    // way).
    static constexpr float kSplitHop = 50;
    // Splits a slime line may make in all: each split takes one from the slime and from its
    // copy alike, so that one slime becomes at most 2^kSplitGenerations, all on the split
    // timer's usual timing, instead of doubling for as long as the battle lasts.
    static constexpr int kSplitGenerations = 4;

    // The timer of `enemy` (not owned: the monster owns it).
    explicit EnemySplitTimer(Enemy& enemy) : enemy(enemy) {}
    EnemySplitTimer(const EnemySplitTimer&) = delete;
    EnemySplitTimer& operator=(const EnemySplitTimer&) = delete;

    // One frame of walking: `dt` seconds more on the timer, and the split or hatch when it is
    // due. Nothing unless the monster splits with a timer.
    void update(float dt);

    bool getSplitWithTimer() const { return splitWithTimer; }
    void setSplitWithTimer(bool value) { splitWithTimer = value; }
    // Seconds between splits, or until a hatch. Default 0.
    float getSplitTime() const { return splitTime; }
    void setSplitTime(float value) { splitTime = value; }
    // Handed on to split copies; limits nothing. Default 1.
    int getSplitCount() const { return splitCount; }
    void setSplitCount(int value) { splitCount = value; }
    const std::vector<LevelMessage>& getSplitEnemys() const { return splitEnemys; }
    void setSplitEnemys(const std::vector<LevelMessage>& value) { splitEnemys = value; }
    // The timer, seconds. Default 0.
    float getTime() const { return time; }
    void setTime(float value) { time = value; }
    // Splits this slime and its line may still make; at 0 it splits no more. Default
    // kSplitGenerations.
    int getSplitGenerations() const { return splitGenerations; }
    void setSplitGenerations(int value) { splitGenerations = value; }

private:
    void split();
    void startCopy(Enemy& copy, ng::Vec2 from) const;
    void hatch();
    void releaseHatchlings();
    static ng::FiniteTimeAction* squash();

    Enemy& enemy;
    bool splitWithTimer = false;
    int splitCount = 1;
    float splitTime = 0;
    std::vector<LevelMessage> splitEnemys;
    float time = 0;
    int splitGenerations = kSplitGenerations;
    // A spider egg's hatch has begun (it hatches once).
    bool hatching = false;
};

}  // namespace nestguard

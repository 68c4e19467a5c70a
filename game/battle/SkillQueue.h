#pragma once

#include <vector>

#include "game/battle/NormalMessage.h"
#include "game/battle/SkillMessage.h"
#include "game/units/BulletType.h"

namespace nestguard {

class Egg;
class UnitRoster;
struct BattleClocks;

// The timed steps of the eggs' skills, played out against the battle's `elapsed` clock: the
// skill shots (`SkillMessage`) and the ends of the skills (`NormalMessage`), each queue in the
// order the skills were started.
//
// Reads `elapsed`; fires the shots through the roster; ends the skills of the eggs.
class SkillQueue {
public:
    SkillQueue(const BattleClocks& clocks, UnitRoster& roster) : clocks(clocks), roster(roster) {}

    void queueShot(const SkillMessage& shot) { shots.push_back(shot); }
    void queueEnd(const NormalMessage& end) { ends.push_back(end); }

    // Fires the queued shots whose time lies strictly before `elapsed`, front to back; stops at
    // the first shot whose egg is not ready (it holds back every later one, other eggs' too).
    void scanSkillMessage();
    // Plays out the skill ends whose time has come (`elapsed` reached), ready or not.
    void scanNormalMessage();
    // Drops what `egg` still had queued, as it leaves the field; and whatever is left over of
    // eggs already gone.
    void forget(const Egg* egg);

    const std::vector<SkillMessage>& getSkillMessages() const { return shots; }
    const std::vector<NormalMessage>& getNormalMessages() const { return ends; }

private:
    void fireSkillShot(const SkillMessage& shot, Egg& egg);
    // A shotgun or machine-gun skill shot: toward its target turned about the egg by `param`,
    // from the muzzle of `muzzleOf`.
    void fireTurnedShot(const SkillMessage& shot, Egg& egg, BulletType kind, BulletType muzzleOf,
                        float speed);

    const BattleClocks& clocks;
    UnitRoster& roster;
    std::vector<SkillMessage> shots;
    std::vector<NormalMessage> ends;
};

}  // namespace nestguard

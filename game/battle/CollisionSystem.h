#pragma once

#include <functional>
#include <vector>

#include "engine/base/Rect.h"
#include "game/battle/BattleGeometry.h"
#include "game/battle/BoxGrid.h"

namespace nestguard {

class BattleFeedback;
class Bullet;
class Egg;
class Enemy;
class PlayerProfile;
class SkillQueue;
class UnitRoster;
struct BattleRewards;
struct EndlessCycle;

// Judges every contact on the field once per frame, after all units have moved, and removes
// what has finished. The seven passes, in order: shots on monsters, stray shots on eggs out in
// the field, beams on monsters, beams on eggs, beams and blasts stop working, catches, attack
// starts. Each pass walks its outer list from the front and, for each member, the inner list
// from the front; the results are exactly those of testing every pair in that order, but shots
// are found through a grid of their boxes and only the beams fired this frame are tested
// against lines, so the cost grows with monsters plus shots, not with their product.
//
// Works on the units and free holes of the roster (statuses, hit points, removal; a boss
// leaves a rescued egg); credits the rewards; shows hits, gold and the boss bar; drops the
// queued skill steps of removed eggs; in endless mode reads which boss is on the field, pays
// its first-kill diamonds (the profile's flags) and calls the next boss.
//
// Logged: `kill` {kind, gold, diamond (credited by this kill), by (weapon number of the shot,
// or "thunder")}, `catch` {kind, weapon}, `escape` {kind}.
class CollisionSystem {
public:
    // A beam reaches this far from its muzzle (points); it is tested as its centre line and
    // one line this far to either side.
    static constexpr float kBeamReach = 2000;
    static constexpr int kBeamHalfWidth = 50;
    // The player's own shots strike eggs only this far (points) or farther from the home centre.
    static constexpr float kOwnFireSafeRadius = 200;
    // Font size of the floating gold of a kill.
    static constexpr int kKillNumberSize = 25;
    // A shot is removed once it leaves the area reaching this far beyond the visible area's left
    // and bottom edges (and ending at its right and top edges).
    static constexpr float kBulletMargin = 300;

    // `endless`: null outside endless mode. `field`: the visible area, on whose edge rescued
    // eggs are born and around which shots are kept. `winBattle`: called when a boss of a
    // numbered level is removed.
    CollisionSystem(UnitRoster& roster, SkillQueue& skills, BattleRewards& rewards,
                    BattleFeedback& feedback, EndlessCycle* endless, PlayerProfile& profile,
                    ng::Rect field, std::function<void()> winBattle);

    // The seven contact passes.
    void collisionDetection();
    // Removes dead and escaped monsters (a boss's removal wins a numbered level), monsters whose
    // path took their last hit points, dead or departed shots, and dead eggs with their queued
    // skill shots and skill ends.
    void collectGarbage();

    // A monster's hit points are gone: it is `Killed`, the battle earns its gold and diamonds
    // (in endless mode a fifth of a boss's diamonds, on its first kill ever), the shooting egg
    // gains energy if it is still on the field, and a boss leaves a rescued egg behind and
    // calls the next endless boss.
    void killByShot(Enemy& enemy, const Bullet& shot);
    // The same without an egg to credit (the light horn's thunder).
    void killByThunder(Enemy& enemy);
    // One bolt of the light horn's thunder on `area` (design points): every walking monster
    // whose box meets it is hit for `damage`, and killed without an egg to credit when that
    // takes its last hit points. Monsters already killed, dying or catching are spared.
    void thunderStrike(ng::Rect area, int damage);

private:
    void shotsOnMonsters();
    void strayShotsOnEggs();
    void beamsOnMonsters();
    void beamsOnEggs();
    void endOneFrameShots();
    void catches();
    void attackStarts();

    struct WorkingBeam {
        Bullet* bullet;
        BeamLines lines;
    };

    void collectShots();
    bool isOutInTheField(const Egg& egg) const;
    void strikeDown(Egg& egg);
    void useUp(Bullet& shot);
    // A walking monster takes `damage`; a boss's bar follows.
    void wound(Enemy& enemy, int damage);
    void kill(Enemy& enemy, Egg* creator, bool byThunder, int weapon);
    int endlessBossDiamonds(const Enemy& enemy);
    void leaveRescuedEgg();
    void removeFinishedEnemies();
    void removeFinishedBullets();
    void removeDeadEggs();

    UnitRoster& roster;
    SkillQueue& skills;
    BattleRewards& rewards;
    BattleFeedback& feedback;
    EndlessCycle* endless;
    PlayerProfile& profile;
    ng::Rect field;
    std::function<void()> winBattle;
    // Rebuilt by every collisionDetection(): the list's shots that are not beams, their boxes
    // in a grid (grid index i is shots[i]), and the beams still working.
    std::vector<Bullet*> shots;
    std::vector<ng::Rect> shotBoxes;
    std::vector<WorkingBeam> workingBeams;
    BoxGrid shotGrid;
    std::vector<int> hits;  // scratch of the grid queries
};

}  // namespace nestguard

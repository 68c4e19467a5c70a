/*
 * Tests the frame's shots and beams against monsters and eggs, then monsters against eggs, and
 * later sweeps out the units that are done. `collisionDetection` first copies the roster's bullets
 * into `shots`, `shotBoxes`, `workingBeams` and the grid; these hold raw pointers, so no bullet
 * may leave the roster until the passes end. Contacts change statuses, hit points and working
 * flags, which the later passes read, so the order of the passes decides who gets a shot. Deaths
 * by shot, beam and thunder all end in `kill`, which pays for them. The lists shrink only in
 * `collectGarbage`.
 */
#include "game/battle/CollisionSystem.h"

#include <algorithm>
#include <utility>

#include "engine/base/EventLog.h"
#include "engine/base/RandomSource.h"
#include "game/battle/BattleFeedback.h"
#include "game/battle/BattleGeometry.h"
#include "game/battle/BattleRewards.h"
#include "game/battle/EndlessCycle.h"
#include "game/battle/SkillQueue.h"
#include "game/battle/UnitRoster.h"
#include "game/foundation/PlayerProfile.h"
#include "game/units/Bullet.h"
#include "game/units/Egg.h"
#include "game/units/Enemy.h"

namespace nestguard {

namespace {

// The grid covers the field and a wide margin (the visible width follows the screen's
// aspect ratio); shots beyond it still count, in its border cells.
constexpr ng::Rect kGridArea{-512, -512, 3072, 1664};
// The area divides into whole cells: 3072 / 128 = 24 columns and 1664 / 128 = 13 rows. The size
// changes the cost of a query, not its result.
constexpr float kGridCell = 128;

// An endless boss pays this fraction of its diamonds, once ever.
constexpr int kEndlessDiamondDivisor = 5;
constexpr int kClockHours = 12;

// The weapon that fires each kind of shot (the `by` of a kill).
int weaponOf(BulletType type) {
    // There is no `default`, so a compiler can warn when a newly added shot type has no case.
    switch (type) {
        case BulletType::Peck:
            return static_cast<int>(WeaponType::Normal);
        case BulletType::ShotgunPellet:
        case BulletType::ShotgunSkillPellet:
            return static_cast<int>(WeaponType::Shotgun);
        case BulletType::MachineGunShot:
        case BulletType::MachineGunSkillShot:
            return static_cast<int>(WeaponType::MachineGun);
        case BulletType::Blast:
            return static_cast<int>(WeaponType::Rocket);
        case BulletType::LazerBeam:
        case BulletType::SkillLazerBeam:
            return static_cast<int>(WeaponType::Lazer);
    }
    // A type without a case above counts as the normal weapon.
    return static_cast<int>(WeaponType::Normal);
}

// Killed and dying monsters still stop shots. In any other status, such as `Catching`, shots fly
// through.
bool takesShots(EnemyStatus status) {
    return status == EnemyStatus::Walking || status == EnemyStatus::Killed ||
           status == EnemyStatus::Dying;
}

// A dying egg still absorbs shots, although `strikeDown` changes nothing on it.
bool canBeStruck(const Egg& egg) {
    return egg.getStatus() == EggStatus::Walking || egg.getStatus() == EggStatus::Dying;
}

// The smallest box holding every egg that can be caught; false when there is none.
bool attackableEggsBox(const std::vector<ng::RefPtr<Egg>>& eggs, ng::Rect& box) {
    bool any = false;
    for (const ng::RefPtr<Egg>& egg : eggs) {
        if (egg->canBeAttacked()) {
            // The first egg's box replaces whatever `box` held, so the caller's initial rectangle
            // never widens the result. When no egg qualifies, `box` is left untouched and callers
            // must not use it.
            box = any ? box.unionWithRect(egg->getBoundingBox()) : egg->getBoundingBox();
            any = true;
        }
    }
    return any;
}

// The first egg that can be caught and meets `box`, or null. `reach` holds every such egg, so
// a box outside it is turned away without looking at the eggs one by one.
Egg* firstAttackableEggMeeting(const std::vector<ng::RefPtr<Egg>>& eggs, const ng::Rect& reach,
                               const ng::Rect& box) {
    if (!box.intersectsRect(reach)) {
        return nullptr;
    }
    // The first match in list order wins, not the nearest egg.
    for (const ng::RefPtr<Egg>& egg : eggs) {
        if (egg->canBeAttacked() && box.intersectsRect(egg->getBoundingBox())) {
            return egg.get();
        }
    }
    return nullptr;
}

// The lines a beam is tested with: from its muzzle to kBeamReach along its aim, a skill beam
// lengthened at both ends.
BeamLines lazerLines(const Bullet& beam) {
    // The aim gives only a direction, so the beam runs on past the aimed point. With the muzzle at
    // (0, 0) and the aim at (30, 40), the unit vector (0.6, 0.8) puts the end at (1200, 1600).
    ng::Vec2 start = beam.getBornPosition();
    ng::Vec2 end =
        start + (beam.getTargetPosition() - start).getNormalized() * CollisionSystem::kBeamReach;
    return beamLines(start, end, CollisionSystem::kBeamHalfWidth,
                     beam.getBulletType() == BulletType::SkillLazerBeam);
}

int kindOf(const Enemy& enemy) {
    return static_cast<int>(enemy.getType());
}

}  // namespace

// The roster, queue, rewards, feedback and profile are held by reference and `endless` by plain
// pointer, so they must outlive this object.
CollisionSystem::CollisionSystem(UnitRoster& roster, SkillQueue& skills, BattleRewards& rewards,
                                 BattleFeedback& feedback, EndlessCycle* endless,
                                 PlayerProfile& profile, ng::Rect field,
                                 std::function<void()> winBattle)
    : roster(roster),
      skills(skills),
      rewards(rewards),
      feedback(feedback),
      endless(endless),
      profile(profile),
      field(field),
      winBattle(std::move(winBattle)),
      shotGrid(kGridArea, kGridCell) {}

// Beams and blasts must keep working until both monsters and eggs have been tested, so they are
// switched off only after those four passes. Catches come after the shots, so a monster killed
// this frame can no longer catch, and a monster that has just caught is no longer `Walking` when
// attacks start.
void CollisionSystem::collisionDetection() {
    collectShots();
    shotsOnMonsters();
    strayShotsOnEggs();
    beamsOnMonsters();
    beamsOnEggs();
    endOneFrameShots();
    catches();
    attackStarts();
}

void CollisionSystem::collectShots() {
    // `shots` and `shotBoxes` are cleared and filled together, because a grid index is used
    // directly as an index into `shots`. Ordinary shots go in even when they no longer work, and
    // the passes skip them.
    shots.clear();
    shotBoxes.clear();
    workingBeams.clear();
    for (const ng::RefPtr<Bullet>& bullet : roster.getBullets()) {
        if (!isBeam(bullet->getBulletType())) {
            shots.push_back(bullet.get());
            shotBoxes.push_back(bullet->getBoundingBox());
        } else if (bullet->isWorking()) {
            workingBeams.push_back({bullet.get(), lazerLines(*bullet)});
        }
    }
    shotGrid.build(shotBoxes);
}

// The passes look at the working flag, not at `Spent`. An ordinary shot therefore hits one unit,
// while a blast stays live through the egg pass as well, until `endOneFrameShots`.
void CollisionSystem::useUp(Bullet& shot) {
    feedback.runHit(shot.getPosition());
    shot.setStatus(BulletStatus::Spent);
    if (shot.getBulletType() != BulletType::Blast) {
        shot.setIsWorking(false);  // a blast hits everything it covers in this pass
    }
}

// Monsters earlier in the list get first claim on a shot that overlaps several of them.
void CollisionSystem::shotsOnMonsters() {
    std::vector<ng::RefPtr<Enemy>>& enemies = roster.getEnemies();
    for (std::size_t e = 0; e < enemies.size(); ++e) {
        Enemy& enemy = *enemies[e];
        if (!takesShots(enemy.getStatus())) {
            continue;
        }
        // `hits` is shared scratch, so nothing called while it is being walked may run another
        // query into it.
        shotGrid.query(enemy.getBoundingBox(), hits);
        for (int index : hits) {
            Bullet& shot = *shots[static_cast<std::size_t>(index)];
            if (!shot.isWorking()) {
                continue;
            }
            // A monster already killed or dying still takes the shot, to no effect.
            bool walking = enemy.getStatus() == EnemyStatus::Walking;
            if (walking) {
                wound(enemy, shot.getDamage());
            }
            useUp(shot);
            // `walking` was read before the wound, so a monster that was already killed, with hit
            // points still below 1, is not killed and paid for again.
            if (walking && enemy.getHp() < 1) {
                killByShot(enemy, shot);
                break;  // later shots fly on to the monsters behind it
            }
        }
    }
}

// Exactly 200 points from the home centre already counts as out in the field.
bool CollisionSystem::isOutInTheField(const Egg& egg) const {
    return egg.getPosition().distance(roster.getHomeCentre()) >= kOwnFireSafeRadius;
}

// The hole is given back only on the step from `Walking` to `Caught`, so a second hit cannot put
// the same hole into the free list twice.
void CollisionSystem::strikeDown(Egg& egg) {
    if (egg.getStatus() == EggStatus::Walking) {
        egg.setStatus(EggStatus::Caught);
        roster.getFreeHoles().push_back(egg.getTargetPosition());
    }
}

// This runs after the monsters have had their turn, so an ordinary shot that struck a monster is
// no longer working here.
void CollisionSystem::strayShotsOnEggs() {
    std::vector<ng::RefPtr<Egg>>& eggs = roster.getEggs();
    for (std::size_t i = 0; i < eggs.size(); ++i) {
        Egg& egg = *eggs[i];
        if (!canBeStruck(egg) || !isOutInTheField(egg)) {
            continue;
        }
        shotGrid.query(egg.getBoundingBox(), hits);
        for (int index : hits) {
            Bullet& shot = *shots[static_cast<std::size_t>(index)];
            // The egg is tested again for each shot: the first hit turns a walking egg into a
            // caught one, and the remaining shots then fly on.
            if (shot.isWorking() && canBeStruck(egg)) {
                strikeDown(egg);
                useUp(shot);
            }
        }
    }
}

// Beams are not used up. Each working beam wounds every walking monster it crosses, so two beams
// over one monster both take their damage.
void CollisionSystem::beamsOnMonsters() {
    if (workingBeams.empty()) {
        return;
    }
    std::vector<ng::RefPtr<Enemy>>& enemies = roster.getEnemies();
    for (std::size_t e = 0; e < enemies.size(); ++e) {
        Enemy& enemy = *enemies[e];
        ng::Rect box = enemy.getBoundingBox();
        for (const WorkingBeam& beam : workingBeams) {
            // The status is read again for each beam, since the beam before may have killed the
            // monster; without that it would be paid for twice.
            if (enemy.getStatus() != EnemyStatus::Walking || !beamMeetsBox(beam.lines, box)) {
                continue;
            }
            enemy.loseHp(beam.bullet->getDamage());
            if (enemy.getIsBoss()) {
                feedback.runHpBar(enemy.getHp());
            }
            enemy.beHit();
            feedback.runHit(enemy.getPosition());
            if (enemy.getHp() < 1) {
                killByShot(enemy, *beam.bullet);
            }
        }
    }
}

void CollisionSystem::beamsOnEggs() {
    if (workingBeams.empty()) {
        return;
    }
    std::vector<ng::RefPtr<Egg>>& eggs = roster.getEggs();
    for (std::size_t i = 0; i < eggs.size(); ++i) {
        Egg& egg = *eggs[i];
        for (const WorkingBeam& beam : workingBeams) {
            // After the first beam strikes a walking egg down, the others no longer touch it. The
            // hit is shown at the beam's own position, not at the egg's.
            if (canBeStruck(egg) && isOutInTheField(egg) &&
                beamMeetsBox(beam.lines, egg.getBoundingBox())) {
                strikeDown(egg);
                feedback.runHit(beam.bullet->getPosition());
            }
        }
    }
}

// Goes through the whole roster, so a blast that met nothing is switched off too and cannot strike
// in the next frame.
void CollisionSystem::endOneFrameShots() {
    for (const ng::RefPtr<Bullet>& bullet : roster.getBullets()) {
        BulletType type = bullet->getBulletType();
        if (isBeam(type) || type == BulletType::Blast) {
            bullet->setIsWorking(false);
        }
    }
}

// A catch needs an egg inside the middle half of the monster's box, while `attackStarts` uses the
// whole box, so a monster can begin its attack before it is close enough to catch.
void CollisionSystem::catches() {
    std::vector<ng::RefPtr<Egg>>& eggs = roster.getEggs();
    ng::Rect reach;
    if (!attackableEggsBox(eggs, reach)) {
        return;
    }
    for (const ng::RefPtr<Enemy>& enemyRef : roster.getEnemies()) {
        Enemy& enemy = *enemyRef;
        if (enemy.getStatus() != EnemyStatus::Walking || !enemy.getCanAttack()) {
            continue;
        }
        // `reach` is not shrunk as eggs are caught. It may grow too large, which costs only extra
        // tests, because `canBeAttacked` is asked again for each egg.
        Egg* egg = firstAttackableEggMeeting(eggs, reach, middleHalf(enemy.getBoundingBox()));
        if (egg == nullptr) {
            continue;
        }
        // Leaving `Walking` limits a monster to one catch and keeps it out of `attackStarts`.
        enemy.setStatus(EnemyStatus::Catching);
        egg->setLeavePosition(enemy.getBornPosition());
        egg->setStatus(EggStatus::Caught);
        roster.getFreeHoles().push_back(egg->getTargetPosition());
        ++rewards.eggsCaught;
        ng::EventLog::getInstance().emit(
            "catch", {{"kind", kindOf(enemy)}, {"weapon", static_cast<int>(egg->getWeaponType())}});
    }
}

// The box of eggs is measured afresh, because `catches` has just changed the status of some of
// them.
void CollisionSystem::attackStarts() {
    std::vector<ng::RefPtr<Egg>>& eggs = roster.getEggs();
    ng::Rect reach;
    if (!attackableEggsBox(eggs, reach)) {
        return;
    }
    for (const ng::RefPtr<Enemy>& enemyRef : roster.getEnemies()) {
        Enemy& enemy = *enemyRef;
        if (enemy.getStatus() == EnemyStatus::Walking && !enemy.isAttacking() &&
            firstAttackableEggMeeting(eggs, reach, enemy.getBoundingBox()) != nullptr) {
            enemy.attack();
        }
    }
}

void CollisionSystem::killByShot(Enemy& enemy, const Bullet& shot) {
    kill(enemy, shot.getCreator(), false, weaponOf(shot.getBulletType()));
}

void CollisionSystem::killByThunder(Enemy& enemy) {
    // The weapon 0 is never logged: with `byThunder` set, `kill` writes "thunder" instead.
    kill(enemy, nullptr, true, 0);
}

// Works on the monsters' current boxes and uses neither the grid nor the collected shots, so it
// does not depend on `collisionDetection` having run.
void CollisionSystem::thunderStrike(ng::Rect area, int damage) {
    for (const ng::RefPtr<Enemy>& enemy : roster.getEnemies()) {
        if (enemy->getStatus() != EnemyStatus::Walking ||
            !enemy->getBoundingBox().intersectsRect(area)) {
            continue;
        }
        wound(*enemy, damage);
        if (enemy->getHp() < 1) {
            killByThunder(*enemy);
        }
    }
}

// Only takes the hit points. The caller must check for hit points below 1 and start the kill
// itself.
void CollisionSystem::wound(Enemy& enemy, int damage) {
    enemy.beHit();
    enemy.loseHp(damage);
    if (enemy.getIsBoss()) {
        feedback.runHpBar(enemy.getHp());
    }
}

// Nothing here checks the old status, so a caller must pass a monster that was still `Walking`; a
// second call would pay its gold again. `creator` may be null, and then no egg is credited.
void CollisionSystem::kill(Enemy& enemy, Egg* creator, bool byThunder, int weapon) {
    enemy.setStatus(EnemyStatus::Killed);
    if (creator != nullptr) {
        creator->killOneEnemy();
    }
    int gold = enemy.getGold();
    rewards.earnedGold += gold;
    int diamond = endless != nullptr ? endlessBossDiamonds(enemy) : enemy.getDiamond();
    rewards.earnedDiamond += diamond;
    feedback.runNumber(enemy.getPosition(), gold, kKillNumberSize);
    // Both branches are wrapped in `Fields` because a string literal and an int have no common
    // type for the conditional operator.
    ng::EventLog::Fields by =
        byThunder ? ng::EventLog::Fields("thunder") : ng::EventLog::Fields(weapon);
    ng::EventLog::getInstance().emit(
        "kill", {{"kind", kindOf(enemy)}, {"gold", gold}, {"diamond", diamond}, {"by", by}});
    // Endless mode moves on at the kill itself, whereas a numbered level is won only when the boss
    // is removed in `removeFinishedEnemies`.
    if (enemy.getIsBoss()) {
        leaveRescuedEgg();
        if (endless != nullptr) {
            endless->bossPending = true;
        }
    }
}

// Call only in endless mode, as `endless` is used unchecked. It also clears the first-kill flag,
// so a second call for the same boss returns 0.
int CollisionSystem::endlessBossDiamonds(const Enemy& enemy) {
    if (!enemy.getIsBoss() || endless->bosses.empty()) {
        return 0;
    }
    // The flag belongs to the place in the cycle, not to the spawn. With 3 bosses, the 2nd and the
    // 5th spawned both give index 1, so the 5th pays nothing once the 2nd has paid.
    int index = endless->bossOnField();
    if (!profile.isFirstKillEndlessBoss(index)) {
        return 0;
    }
    profile.setFirstKillEndlessBoss(index, false);
    // Integer division rounds down: 12 diamonds pay 2.
    return enemy.getDiamond() / kEndlessDiamondDivisor;
}

void CollisionSystem::leaveRescuedEgg() {
    WeaponType weapon = roster.randomWeapon();
    auto hour = static_cast<float>(roster.getRandom().below(kClockHours));
    roster.rescueEgg(weapon, bornPointOnEdge(clockToRad(hour), field));
}

// Pointers left in `shots` and `workingBeams` may be stale after this; the next `collectShots`
// clears them before a pass reads them.
void CollisionSystem::collectGarbage() {
    removeFinishedEnemies();
    removeFinishedBullets();
    removeDeadEggs();
}

void CollisionSystem::removeFinishedEnemies() {
    std::vector<ng::RefPtr<Enemy>>& enemies = roster.getEnemies();
    auto finished = [](const ng::RefPtr<Enemy>& enemy) {
        EnemyStatus status = enemy->getStatus();
        // A monster whose path took its last hit points leaves without a reward.
        bool lostOnPath = status == EnemyStatus::Walking && enemy->getHp() < 0;
        return status == EnemyStatus::Dead || status == EnemyStatus::Escaped || lostOnPath;
    };
    // The finished monsters are copied out first and handled after the erase, so `winBattle` and
    // the removal from the scene run while the list is already complete and not being walked.
    std::vector<ng::RefPtr<Enemy>> removed;
    std::copy_if(enemies.begin(), enemies.end(), std::back_inserter(removed), finished);
    if (removed.empty()) {
        return;
    }
    std::erase_if(enemies, finished);
    for (const ng::RefPtr<Enemy>& enemy : removed) {
        if (enemy->getStatus() == EnemyStatus::Escaped) {
            ng::EventLog::getInstance().emit("escape", {{"kind", kindOf(*enemy)}});
        }
        if (enemy->getIsBoss() && endless == nullptr) {
            winBattle();
        }
        enemy->removeFromParentAndCleanup(true);
    }
}

void CollisionSystem::removeFinishedBullets() {
    // The size grows by one margin, which only makes up for the shifted origin. A field from (0,
    // 0) of 960 by 640 keeps x from -300 to 960 and y from -300 to 640.
    ng::Rect kept{field.origin - ng::Vec2{kBulletMargin, kBulletMargin},
                  ng::Size{field.size.width + kBulletMargin, field.size.height + kBulletMargin}};
    std::erase_if(roster.getBullets(), [&kept](const ng::RefPtr<Bullet>& bullet) {
        bool gone =
            bullet->getStatus() == BulletStatus::Dead || !kept.containsPoint(bullet->getPosition());
        if (gone) {
            bullet->removeFromParentAndCleanup(true);
        }
        return gone;
    });
}

void CollisionSystem::removeDeadEggs() {
    std::vector<ng::RefPtr<Egg>>& eggs = roster.getEggs();
    // `removed` holds on to the dead eggs after they leave the roster, so `forget` still gets a
    // valid pointer to look up their queued steps.
    std::vector<ng::RefPtr<Egg>> removed;
    std::erase_if(eggs, [&removed](const ng::RefPtr<Egg>& egg) {
        bool dead = egg->getStatus() == EggStatus::Dead;
        if (dead) {
            removed.push_back(egg);
        }
        return dead;
    });
    for (const ng::RefPtr<Egg>& egg : removed) {
        skills.forget(egg.get());
        egg->removeFromParentAndCleanup(true);
    }
}

}  // namespace nestguard

#pragma once

#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/base/Vec2.h"
#include "game/foundation/WeaponType.h"
#include "game/units/BulletType.h"
#include "game/units/EnemyType.h"

namespace ng {
class Node;
class RandomSource;
}  // namespace ng

namespace nestguard {

class BattleField;
class Bullet;
class Egg;
class Enemy;
class PlayerProfile;

// The units on the battle field and the one way each kind enters it. Every egg, monster and
// shot is a child of the stage and held here, in the battle's order, until the clean-up takes
// it off; eggs take a free home hole when made and the clean-up gives it back. Monsters made
// while the frame walks the enemy list wait in the pending list until the unit updates are
// done. Once the battle has ended (`close`), nothing new enters.
//
// Reads the player's weapons from the profile (for rescued eggs); writes the stage's children.
class UnitRoster {
public:
    static constexpr ng::Vec2 kNoPoint{-1, -1};

    // `stage`: the layer the units are drawn on; `battle`: what the units ask of the battle
    // they fight in; `homeCentre`: the middle of the home holes (design points).
    UnitRoster(ng::Node& stage, BattleField& battle, PlayerProfile& profile, ng::Vec2 homeCentre);

    std::vector<ng::RefPtr<Enemy>>& getEnemies() { return enemies; }
    const std::vector<ng::RefPtr<Enemy>>& getEnemies() const { return enemies; }
    std::vector<ng::RefPtr<Enemy>>& getPendingEnemies() { return pendingEnemies; }
    std::vector<ng::RefPtr<Egg>>& getEggs() { return eggs; }
    const std::vector<ng::RefPtr<Egg>>& getEggs() const { return eggs; }
    std::vector<ng::RefPtr<Bullet>>& getBullets() { return bullets; }
    const std::vector<ng::RefPtr<Bullet>>& getBullets() const { return bullets; }

    ng::Vec2 getHomeCentre() const { return homeCentre; }
    // Home-hole points not taken by an egg, in the order they were added or given back.
    std::vector<ng::Vec2>& getFreeHoles() { return freeHoles; }
    const std::vector<ng::Vec2>& getFreeHoles() const { return freeHoles; }

    // A monster of `type` walking from `born` to `target`, drawn at depth `zOrder`. Deferred, it
    // joins the enemy list at the next `mergePendingEnemies`; otherwise it is put in ahead of the
    // first enemy drawn at its depth or deeper (one pass of adjacent swaps from the front). Null
    // once closed, or when it cannot be built.
    Enemy* createEnemy(EnemyType type, int hp, float speed, ng::Vec2 born, ng::Vec2 target,
                       int zOrder, bool deferred);
    void mergePendingEnemies();

    // An egg in a free hole: a random one, the centre hole for the battle's first egg. Born at
    // kNoPoint it stands in its hole at once, otherwise it walks there from `born`. Lower holes
    // are drawn in front; an egg left of the centre is mirrored. Logged as `egg` {weapon, level,
    // x, y} (its hole). Null when every hole is taken, once closed, or when it cannot be built.
    Egg* createEgg(WeaponType weapon, int level, ng::Vec2 born);
    // An egg of the player's equipped weapon (the basic weapon when the profile names none
    // known), at the player's level of it, standing in its hole at once: the battle's first egg
    // and the summon horn's. Null as for `createEgg`.
    Egg* createEquippedEgg();
    // The weapon of a rescued egg: the equipped weapon 5 times in 10, the basic weapon once,
    // and each of weapons 1-4 once when owned (the basic weapon instead when not).
    WeaponType randomWeapon() const;
    // A rescued egg of `weapon`, at the player's level of it, walking in from `born`.
    Egg* rescueEgg(WeaponType weapon, ng::Vec2 born);
    // The battle's random sequence, for the pieces that reach the field through the roster.
    ng::RandomSource& getRandom() const;

    // A shot, drawn at its kind's depth: machine-gun shots lowest, then pellets, then beams, and
    // everything else above the units.
    Bullet* createBullet(BulletType kind, int damage, float speed, ng::Vec2 born, ng::Vec2 target,
                         Egg* creator, int radius);

    // The battle has ended: no monster or egg enters the field any more, not even from actions
    // already under way (escorts on their way, a hatch, the rescued egg of a boss).
    void close() { open = false; }

private:
    void insertByDepth(Enemy* enemy);

    ng::Node& stage;
    BattleField& battle;
    PlayerProfile& profile;
    ng::Vec2 homeCentre;

    std::vector<ng::RefPtr<Enemy>> enemies;
    std::vector<ng::RefPtr<Enemy>> pendingEnemies;
    std::vector<ng::RefPtr<Egg>> eggs;
    std::vector<ng::RefPtr<Bullet>> bullets;
    std::vector<ng::Vec2> freeHoles;
    bool firstEgg = true;  // the next egg takes the centre hole
    bool open = true;
};

}  // namespace nestguard

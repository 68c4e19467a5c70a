/*
 * Pins down the starting values of the plain data records and the lookup from item ids to picture
 * names. Level messages and enemy actions nest in each other: a message holds actions, and an
 * action can hold further messages, so a copy has to follow the tree through both types. The tests
 * need no fixture and share no state.
 */
#include <gtest/gtest.h>

#include "game/foundation/EnemyActions.h"
#include "game/foundation/LevelMessage.h"
#include "game/foundation/WeaponMessage.h"
#include "game/foundation/WeaponType.h"

namespace nestguard {

TEST(Records, DefaultLevelMessage) {
    LevelMessage m;
    EXPECT_EQ(m.monsterType, -1);
    EXPECT_FLOAT_EQ(m.scale, 1.0f);
    EXPECT_EQ(m.zorder, 1);
    EXPECT_FLOAT_EQ(m.splitTime, -1.0f);
    EXPECT_FLOAT_EQ(m.palsyScale, 1.0f);
    // Joining the flags means one true flag fails the check, without telling which.
    EXPECT_FALSE(m.isBoss || m.perishPalsy || m.perishPregnent || m.splitWithTimer);
    EXPECT_TRUE(m.moveActions.empty());
}

TEST(Records, EnemyActionsConstructors) {
    EnemyActions plain;
    EXPECT_EQ(plain.health, -1);
    EXPECT_EQ(plain.diamond, -1);
    EXPECT_EQ(plain.gold, -1);
    EXPECT_FLOAT_EQ(plain.scale, 1.0f);
    EXPECT_EQ(plain.type, EnemyActions::Move);
    EXPECT_EQ(plain.point, ng::Vec2(0, 0));

    // This constructor does not share the defaults above: health starts at 0 instead of -1, and
    // scale at -1 instead of 1. Code that tests for -1 must know which constructor was used.
    EnemyActions birth({10, 20}, 80, EnemyActions::Move);
    EXPECT_EQ(birth.point, ng::Vec2(10, 20));
    EXPECT_FLOAT_EQ(birth.speed, 80);
    EXPECT_EQ(birth.health, 0);
    EXPECT_EQ(birth.diamond, -1);
    EXPECT_EQ(birth.gold, -1);
    EXPECT_FLOAT_EQ(birth.scale, -1.0f);
    EXPECT_EQ(birth.zorder, 1);
    EXPECT_TRUE(birth.positionTriggerEnemys.empty());
}

// A release on death whose messages themselves split, and a path step with an escort: copying
// the outer message must copy every level, so that changing the copy leaves the source alone.
TEST(Records, LevelMessageCopiesTheWholeTreeDeeply) {
    LevelMessage hatchling;
    hatchling.monsterType = 2;
    LevelMessage egg;
    egg.monsterType = 6;
    // The finished tree is source (3) to egg (6) to two hatchlings (2), and by the other branch
    // source to step to escort (1).
    egg.splitEnemys = {hatchling, hatchling};
    LevelMessage escort;
    escort.monsterType = 1;
    EnemyActions step;
    step.positionTriggerEnemys = {escort};

    LevelMessage source;
    source.monsterType = 3;
    source.perishPregnentEnemys = {egg};
    source.moveActions = {step};

    LevelMessage copy = source;
    // The edits reach the deepest level of both branches: one changes a field, one grows a list,
    // and one goes through an action into its message. A list shared at any of these levels would
    // show up in the source.
    copy.perishPregnentEnemys[0].splitEnemys[1].monsterType = 8;
    copy.perishPregnentEnemys[0].splitEnemys.push_back(hatchling);
    copy.moveActions[0].positionTriggerEnemys[0].health = 99;

    EXPECT_EQ(source.perishPregnentEnemys[0].splitEnemys.size(), 2u);
    EXPECT_EQ(source.perishPregnentEnemys[0].splitEnemys[1].monsterType, 2);
    // The escort's health was never set, so 0 is the message's own default, unlike the -1 of a
    // default action.
    EXPECT_EQ(source.moveActions[0].positionTriggerEnemys[0].health, 0);

    // The moved tree must bring along the hatchling added to the copy, hence three. The copy is
    // not read again after this.
    LevelMessage moved = std::move(copy);
    EXPECT_EQ(moved.perishPregnentEnemys[0].splitEnemys.size(), 3u);
    // Assignment to an existing object is a separate path from copy construction, so it is checked
    // on its own.
    LevelMessage assigned;
    assigned = source;
    EXPECT_EQ(assigned.perishPregnentEnemys[0].splitEnemys[1].monsterType, 2);
}

TEST(Records, DefaultWeaponMessageIsZeroAndEmpty) {
    WeaponMessage w;
    EXPECT_EQ(w.type, 0);
    EXPECT_EQ(w.level, 0);
    EXPECT_EQ(w.DPS, 0);
    EXPECT_FLOAT_EQ(w.interval, 0);
    EXPECT_TRUE(w.name.empty() && w.descrip.empty() && w.lvlupDescrip.empty());
}

TEST(Records, ItemIdsAndPictures) {
    // Weapon types and item ids are two separate sets of constants, and a cast between them is
    // valid only while they agree.
    EXPECT_EQ(static_cast<int>(WeaponType::Lazer), ItemId::kLazer);
    struct Case {
        int id;
        const char* picture;
    };
    for (Case c : {Case{1, "ShotGun.png"}, Case{2, "machineGun.png"}, Case{3, "rocket.png"},
                   Case{4, "Lazer.png"}}) {
        // Compares the characters, not the pointers, so the picture names need not share storage.
        EXPECT_STREQ(weaponPicture(c.id), c.picture);
        EXPECT_TRUE(ItemId::isWeapon(c.id));
    }
    for (Case c : {Case{101, "horn1.png"}, Case{102, "horn_fire.png"}, Case{103, "horn_ice.png"},
                   Case{104, "horn_light.png"}, Case{105, "horn_bright.png"}}) {
        EXPECT_STREQ(hornPicture(c.id), c.picture);
        EXPECT_TRUE(ItemId::isHorn(c.id));
    }
    // These are the neighbours of both ranges: 0 and 5 enclose weapons 1 to 4, while 100 and 106
    // enclose horns 101 to 105. An id outside gives a null picture, so callers must check before
    // using it.
    for (int outside : {0, 5, 100, 106}) {
        EXPECT_EQ(weaponPicture(outside), nullptr);
        EXPECT_EQ(hornPicture(outside), nullptr);
        EXPECT_FALSE(ItemId::isWeapon(outside) || ItemId::isHorn(outside));
    }
}

}  // namespace nestguard

/*
 * Checks how a battle's collision passes settle shots, beams, monsters and eggs, and how the
 * garbage pass then clears the lists. A test places units at exact spots, calls a pass by hand,
 * and reads hit points, statuses, rewards and the logged events; frames are run explicitly in just
 * two tests, so elsewhere nothing moves between placing and checking. Units, free holes and queued
 * skills are shared through the roster and the skill queue, and results often depend on list
 * order. The last test compares a crowded field with a plain pairwise model defined just above it.
 */
#include "game/battle/CollisionSystem.h"

#include <gtest/gtest.h>

#include <random>

#include "engine/director/Director.h"
#include "game/battle/BattleFeedback.h"
#include "game/battle/BattleRewards.h"
#include "game/foundation/DataTables.h"
#include "game/foundation/PlayerProfile.h"
#include "support/BattleFixture.h"

namespace nestguard {

namespace {

constexpr ng::Vec2 kField{300, 500};  // away from the home holes

using CollisionTest = BattleTest;

TEST_F(CollisionTest, ShotHurtsAWalkingMonsterAndIsUsedUp) {
    startBattle();
    Enemy* monster = addEnemy(EnemyType::SpiderEgg, kField, 100);
    Bullet* shot = addShot(BulletType::Peck, kField, 40);

    // Called directly, with no frame in between, so the shot is still exactly on the monster. 100
    // - 40 leaves 60.
    battle->getCollisions().collisionDetection();

    EXPECT_EQ(monster->getHp(), 60);
    EXPECT_EQ(monster->getStatus(), EnemyStatus::Walking);
    EXPECT_EQ(shot->getStatus(), BulletStatus::Spent);
    EXPECT_FALSE(shot->isWorking());
    EXPECT_EQ(childrenAt(BattleFeedback::kHitZ), 1u) << "a hit mark";
    EXPECT_TRUE(events("kill").empty());
}

TEST_F(CollisionTest, OnlyWalkingMonstersTakeDamageKilledAndDyingOnesStillStopShots) {
    // The shot's 40 damage would kill any of these 30-point monsters if it counted, so unchanged
    // hit points show that the status alone protects them. The flag tells whether the shot is used
    // up or flies on.
    struct Case {
        EnemyStatus status;
        bool stopsTheShot;
    } const cases[] = {
        {EnemyStatus::Created, false},    {EnemyStatus::Catching, false},
        {EnemyStatus::Retreating, false}, {EnemyStatus::Escaped, false},
        {EnemyStatus::Dead, false},       {EnemyStatus::Killed, true},
        {EnemyStatus::Dying, true},
    };
    startBattle();
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.status));
        Enemy* monster = addEnemy(EnemyType::SpiderEgg, kField, 30, c.status);
        Bullet* shot = addShot(BulletType::MachineGunShot, kField, 40);
        battle->getCollisions().collisionDetection();
        EXPECT_EQ(monster->getHp(), 30);
        EXPECT_EQ(monster->getStatus(), c.status);
        EXPECT_EQ(shot->isWorking(), !c.stopsTheShot);
        EXPECT_EQ(shot->getStatus(), c.stopsTheShot ? BulletStatus::Spent : BulletStatus::Created);
        // Every case uses the same spot, so both lists are emptied; a leftover killed monster
        // would swallow the next case's shot.
        battle->getRoster().getEnemies().clear();
        battle->getRoster().getBullets().clear();
    }
    EXPECT_TRUE(events("kill").empty());
}

TEST_F(CollisionTest, KillPaysGoldAndDiamondsAndFillsTheShootersEnergy) {
    startBattle();
    Egg* shooter =
        addEgg(battle->getRoster().getHomeCentre(), EggStatus::Ready, WeaponType::Shotgun);
    // 30 hit points against 40 damage: the monster falls to -10, and anything below 1 counts as
    // killed.
    Enemy* monster = addEnemy(EnemyType::SpiderEgg, kField, 30);
    monster->setGold(12);
    monster->setDiamond(3);
    addShot(BulletType::ShotgunPellet, kField, 40, shooter);

    battle->getCollisions().collisionDetection();

    EXPECT_EQ(monster->getStatus(), EnemyStatus::Killed);
    EXPECT_EQ(battle->getState().rewards.earnedGold, 12);
    EXPECT_EQ(battle->getState().rewards.earnedDiamond, 3);
    WeaponMessage shotgun = DataTables::getInstance()->getWeapon(1, 1);
    ASSERT_GT(shotgun.eachMp, 0);
    // A kill by one pellet gives the shooter its weapon's energy per hit, cut off at the amount
    // the weapon needs. Both numbers come from the data table, so the test holds when the table is
    // rebalanced.
    EXPECT_FLOAT_EQ(shooter->getEnergy(),
                    std::min<float>(shotgun.eachMp, static_cast<float>(shotgun.needMp)));
    EXPECT_EQ(childrenAt(BattleFeedback::kNumberZ), 1u) << "the floating gold";
    auto kills = events("kill");
    ASSERT_EQ(kills.size(), 1u);
    // The log carries the monster type as a number, 6 for SpiderEgg, so renumbering the enum would
    // change what is logged.
    EXPECT_EQ(kills[0]["kind"], 6);
    EXPECT_EQ(kills[0]["gold"], 12);
    EXPECT_EQ(kills[0]["diamond"], 3);
    EXPECT_EQ(kills[0]["by"], 1);
}

TEST_F(CollisionTest, KillByAShotWhoseEggIsGoneIsStillPaid) {
    startBattle();
    Egg* shooter = addEgg(battle->getRoster().getHomeCentre());
    addShot(BulletType::Peck, kField, 40, shooter);
    Enemy* monster = addEnemy(EnemyType::SpiderEgg, kField, 30);
    monster->setGold(7);
    // The scene and the roster each hold the egg, so both must let go before it can be freed. The
    // shot must not keep its shooter alive, and the kill has to cope with finding it gone.
    shooter->removeFromParent();
    battle->getRoster().getEggs().clear();
    runFrames(1);  // the egg is freed with the frame's pool

    battle->getCollisions().collisionDetection();

    EXPECT_EQ(monster->getStatus(), EnemyStatus::Killed);
    EXPECT_EQ(battle->getState().rewards.earnedGold, 7);
    ASSERT_EQ(events("kill").size(), 1u);
    // With no shooter left the log says 0, where the shotgun egg's kill above says 1.
    EXPECT_EQ(events("kill")[0]["by"], 0);
}

TEST_F(CollisionTest, ProjectileHurtsOnlyTheFirstOfTwoOverlappingMonsters) {
    startBattle();
    addEnemy(EnemyType::SpiderEgg, kField);
    addEnemy(EnemyType::SpiderEgg, kField + ng::Vec2{10, 0});
    // Taken from the roster by index, because list order decides who is hit: the shot at +5
    // overlaps both monsters, which stand at 0 and +10, and the earlier one takes it.
    Enemy* first = battle->getRoster().getEnemies()[0].get();
    Enemy* second = battle->getRoster().getEnemies()[1].get();
    addShot(BulletType::MachineGunShot, kField + ng::Vec2{5, 0}, 40);

    battle->getCollisions().collisionDetection();

    EXPECT_EQ(first->getHp(), 60);
    EXPECT_EQ(second->getHp(), 100);
}

TEST_F(CollisionTest, BlastHurtsEveryMonsterItCoversOnceAndOnlyInOnePass) {
    startBattle();
    Enemy* a = addEnemy(EnemyType::SpiderEgg, kField);
    Enemy* b = addEnemy(EnemyType::SpiderEgg, kField + ng::Vec2{40, 0});
    Enemy* away = addEnemy(EnemyType::SpiderEgg, kField + ng::Vec2{300, 0});
    // Midway between the two monsters, 20 points from each, while the third is 280 away. The blast
    // starts and aims at the same point, so it does not travel.
    ng::Vec2 middle = kField + ng::Vec2{20, 0};
    Bullet* blast = addShot(BulletType::Blast, middle, 25, nullptr, 37, middle);

    battle->getCollisions().collisionDetection();
    EXPECT_EQ(a->getHp(), 75);
    EXPECT_EQ(b->getHp(), 75);
    EXPECT_EQ(away->getHp(), 100);
    // It is switched off after the pass, not at its first hit; otherwise the second monster would
    // have kept its 100 points.
    EXPECT_FALSE(blast->isWorking());
    EXPECT_EQ(blast->getStatus(), BulletStatus::Spent);

    battle->getCollisions().collisionDetection();
    EXPECT_EQ(a->getHp(), 75) << "a blast acts during one pass only";
}

TEST_F(CollisionTest, MonsterKilledByTheFirstShotLeavesTheSecondFlying) {
    startBattle();
    Enemy* monster = addEnemy(EnemyType::SpiderEgg, kField, 30);
    Bullet* first = addShot(BulletType::Peck, kField, 40);
    Bullet* second = addShot(BulletType::Peck, kField, 40);

    // The first shot takes the monster from 30 to -10, and the kill ends the testing of that
    // monster for this pass. The second shot, on the same spot, is therefore not spent on it.
    battle->getCollisions().collisionDetection();
    EXPECT_EQ(monster->getStatus(), EnemyStatus::Killed);
    EXPECT_FALSE(first->isWorking());
    EXPECT_TRUE(second->isWorking());
    EXPECT_EQ(second->getStatus(), BulletStatus::Created);

    // Next pass the killed monster still stands there: it swallows the shot without effect.
    battle->getCollisions().collisionDetection();
    EXPECT_FALSE(second->isWorking());
    EXPECT_EQ(second->getStatus(), BulletStatus::Spent);
    EXPECT_EQ(events("kill").size(), 1u);
}

TEST_F(CollisionTest, BeamPiercesWalkingMonstersAlongItsLineDuringOnePass) {
    startBattle();
    ng::Vec2 muzzle{100, 300};
    Enemy* near = addEnemy(EnemyType::SpiderEgg, {500, 300});
    Enemy* far = addEnemy(EnemyType::SpiderEgg, {1000, 300});
    // At half scale its box spans y 312.5 to 337.5, clear of the centre line at 300 and the upper
    // line at 350, so it is missed.
    Enemy* between = addEnemy(EnemyType::SpiderEgg, {700, 325});
    between->setScale(0.5f);  // 25 points tall, between the centre and the upper line
    // Its box spans y 335 to 385 and so crosses the upper line at 350, though the centre line
    // passes well below it.
    Enemy* onSideLine = addEnemy(EnemyType::SpiderEgg, {800, 360});
    // Stands left of the muzzle at x 100: a plain beam has no part behind its start.
    Enemy* behind = addEnemy(EnemyType::SpiderEgg, {20, 300});
    Enemy* retreating = addEnemy(EnemyType::SpiderEgg, {600, 300}, 100, EnemyStatus::Retreating);
    Bullet* beam =
        addShot(BulletType::LazerBeam, muzzle, 30, nullptr, 20, muzzle + ng::Vec2{50, 0});

    battle->getCollisions().collisionDetection();

    EXPECT_EQ(near->getHp(), 70);
    EXPECT_EQ(far->getHp(), 70);
    EXPECT_EQ(onSideLine->getHp(), 70);
    EXPECT_EQ(between->getHp(), 100);
    EXPECT_EQ(behind->getHp(), 100);
    EXPECT_EQ(retreating->getHp(), 100);
    EXPECT_FALSE(beam->isWorking());

    battle->getCollisions().collisionDetection();
    EXPECT_EQ(near->getHp(), 70) << "a beam hits only in the pass after it fires";
}

TEST_F(CollisionTest, BeamReachesTwoThousandPointsAndASkillBeamAlsoBehindTheEgg) {
    // All beams start at x 0 and point right. A plain beam ends at 2000, so a monster at 1990 is
    // hit and one at 2100 is not. A skill beam still hits at 2100, and it also reaches backwards,
    // to a monster at -1000 but not to one at -1300.
    struct Case {
        BulletType kind;
        float monsterX;
        bool hit;
    } const cases[] = {
        {BulletType::LazerBeam, 1990, true},       {BulletType::LazerBeam, 2100, false},
        {BulletType::LazerBeam, -200, false},      {BulletType::SkillLazerBeam, 2100, true},
        {BulletType::SkillLazerBeam, -1000, true}, {BulletType::SkillLazerBeam, -1300, false},
    };
    startBattle();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.monsterX);
        Enemy* monster = addEnemy(EnemyType::SpiderEgg, {c.monsterX, 300}, 100);
        addShot(c.kind, {0, 300}, 10, nullptr, 20, {10, 300});
        battle->getCollisions().collisionDetection();
        EXPECT_EQ(monster->getHp(), c.hit ? 90 : 100);
        // Without this, monsters and beams of earlier cases would stay on the same line and mix
        // into the next result.
        battle->getRoster().getEnemies().clear();
        battle->getRoster().getBullets().clear();
    }
}

TEST_F(CollisionTest, OwnShotsStrikeEggsOnlyTwoHundredPointsOrMoreFromHome) {
    startBattle();
    ng::Vec2 centre = battle->getRoster().getHomeCentre();
    // The hole the walking egg is heading for, kept apart from the egg's own position so that the
    // later check can tell which of the two is given back.
    ng::Vec2 hole = centre + ng::Vec2{25, 50};
    // Exactly 200 points from the home centre is already exposed; the next egg, at 199, is not.
    // The third is 250 away but stands ready, and only walking eggs can be struck.
    Egg* out = addEgg(centre + ng::Vec2{200, 0}, EggStatus::Walking, WeaponType::Normal, hole);
    Egg* near = addEgg(centre - ng::Vec2{199, 0}, EggStatus::Walking);
    Egg* standing = addEgg(centre + ng::Vec2{0, 250}, EggStatus::Ready);
    Bullet* atOut = addShot(BulletType::Peck, out->getPosition());
    Bullet* atNear = addShot(BulletType::Peck, near->getPosition());
    Bullet* atStanding = addShot(BulletType::Peck, standing->getPosition());
    std::size_t holesBefore = battle->getRoster().getFreeHoles().size();

    battle->getCollisions().collisionDetection();

    EXPECT_EQ(out->getStatus(), EggStatus::Caught);
    // A struck egg will not arrive, so the hole reserved for it returns to the end of the free
    // list. If it did not, the hole would be lost for the rest of the battle.
    ASSERT_EQ(battle->getRoster().getFreeHoles().size(), holesBefore + 1);
    EXPECT_EQ(battle->getRoster().getFreeHoles().back(), hole);
    EXPECT_FALSE(atOut->isWorking());
    EXPECT_EQ(near->getStatus(), EggStatus::Walking);
    // A shot that may not strike an egg passes over it and stays in flight.
    EXPECT_TRUE(atNear->isWorking());
    EXPECT_EQ(standing->getStatus(), EggStatus::Ready);
    EXPECT_TRUE(atStanding->isWorking());
}

TEST_F(CollisionTest, BeamStrikesAWalkingEggOutInTheField) {
    startBattle();
    ng::Vec2 centre = battle->getRoster().getHomeCentre();
    Egg* walking = addEgg({100, 100}, EggStatus::Walking, WeaponType::Normal, centre);
    // Also walking, but just 50 points from the home centre, so the 200-point rule protects it
    // from beams as it does from shots.
    Egg* home = addEgg(centre + ng::Vec2{50, 0}, EggStatus::Walking);
    // Fired from x 600 towards x 500, so it travels left; the aim gives a direction, and the egg
    // at x 100 is hit though it lies beyond the aimed point.
    addShot(BulletType::LazerBeam, {600, 100}, 10, nullptr, 20, {500, 100});
    addShot(BulletType::LazerBeam, {1100, 340}, 10, nullptr, 20, {1000, 340});

    battle->getCollisions().collisionDetection();

    EXPECT_EQ(walking->getStatus(), EggStatus::Caught);
    EXPECT_EQ(home->getStatus(), EggStatus::Walking);
}

TEST_F(CollisionTest, GrazingStartsTheAttackCatchingNeedsTheMiddleHalf) {
    startBattle();
    ng::Vec2 centre = battle->getRoster().getHomeCentre();
    Egg* egg = addEgg(centre);  // box 70 x 80: its left edge 35 left of the centre
    float eggLeft = centre.x - 35;
    // A spider's box is 256 wide, its middle half 128: 100 points left of the egg's edge, the
    // box overlaps the egg and the middle half does not.
    Enemy* spider = addEnemy(EnemyType::Spider, {eggLeft - 100, centre.y});

    // Measured from the egg's left edge, the spider's box ends at -100 + 128 = 28, an overlap,
    // while its middle half ends at -100 + 64 = -36, short of the egg. So the attack starts but
    // nothing is caught.
    battle->getCollisions().collisionDetection();
    EXPECT_EQ(spider->getStatus(), EnemyStatus::Walking);
    EXPECT_TRUE(spider->isAttacking());
    EXPECT_EQ(egg->getStatus(), EggStatus::Ready);

    // Now the middle half ends at -50 + 64 = 14, inside the egg, and the same monster catches it.
    spider->setPosition(eggLeft - 50, centre.y);
    std::size_t holesBefore = battle->getRoster().getFreeHoles().size();
    battle->getCollisions().collisionDetection();
    EXPECT_EQ(spider->getStatus(), EnemyStatus::Catching);
    EXPECT_EQ(egg->getStatus(), EggStatus::Caught);
    // The egg is sent towards the place its catcher came from, and the hole it stood in becomes
    // free at once.
    EXPECT_EQ(egg->getLeavePosition(), spider->getBornPosition());
    ASSERT_EQ(battle->getRoster().getFreeHoles().size(), holesBefore + 1);
    EXPECT_EQ(battle->getRoster().getFreeHoles().back(), centre);
    auto catches = events("catch");
    ASSERT_EQ(catches.size(), 1u);
    EXPECT_EQ(catches[0]["kind"], 2);
    EXPECT_EQ(catches[0]["weapon"], 1);
    EXPECT_EQ(battle->getState().rewards.eggsCaught, 1);  // what the win's marks count
}

// A ball a bull left behind 216 points below a hole, as in a level-60 run: its box is its
// picture's 120 x 120 at scale 0.6, mirrored, and the box rides its hops. The first hop lifts
// it about 90 points within a quarter of a second, so its middle half reaches the egg long
// before its walking speed (104 points a second, a second for those 107 points) would bring it
// there: the hop, not a box or a speed of ours, makes such balls quick.
TEST_F(CollisionTest, ABallFromBelowCatchesAtTheTopOfItsFirstHop) {
    startBattle();
    ng::Vec2 hole = battle->getRoster().getHomeCentre() + ng::Vec2{-25, -50};
    Egg* egg = addEgg(hole);
    ng::Vec2 born{hole.x + 0.9f, hole.y - 164.7f};
    // Made through the battle, with a real speed of 104, because here the ball has to move by
    // itself; the frames run below bring the battle's own passes with them.
    Enemy* ball = battle->createEnemy(static_cast<int>(EnemyType::Ball), 100, 104, born,
                                      battle->getRoster().getHomeCentre(), 24, false);
    ASSERT_NE(ball, nullptr);
    // The negative x scale mirrors the picture. The box must still have a positive width, 120 *
    // 0.6 = 72, or overlap tests against it would go wrong.
    ball->setScale(-0.6f, 0.6f);
    ng::Rect box = ball->getBoundingBox();
    EXPECT_FLOAT_EQ(box.size.width, 72);
    EXPECT_FLOAT_EQ(box.size.height, 72);
    EXPECT_FLOAT_EQ(box.getMidX(), born.x);

    int frames = 0;
    // Stops after 120 frames, 2 seconds, so that a ball which misses fails the test instead of
    // hanging it.
    while (egg->getStatus() != EggStatus::Caught && frames < 120) {
        runFrames(1);
        ++frames;
    }
    ASSERT_EQ(egg->getStatus(), EggStatus::Caught);
    EXPECT_LE(frames, 20);
    // The distance walking alone would cover: 20 frames give 104 * 20 / 60, about 35 points. The
    // ball must be over 60 points higher than that, which only its hop can explain.
    float walked = 104.0f * static_cast<float>(frames) / 60;
    EXPECT_GT(ball->getPositionY() - born.y, walked + 60) << "lifted by its hop";
}

TEST_F(CollisionTest, AMonsterCatchesOneEggThatCanBeAttacked) {
    startBattle();
    ng::Vec2 centre = battle->getRoster().getHomeCentre();
    // The eggs are 30 points apart and the spider's middle half is 128 wide, so it covers all
    // three. List order then decides: the walking egg is passed over, the fainted one is the first
    // that can be caught, and the ready one is spared.
    Egg* walking = addEgg(centre - ng::Vec2{30, 0}, EggStatus::Walking);
    Egg* fainted = addEgg(centre, EggStatus::Fainted);
    Egg* ready = addEgg(centre + ng::Vec2{30, 0}, EggStatus::Ready);
    Enemy* spider = addEnemy(EnemyType::Spider, centre);
    Enemy* tired = addEnemy(EnemyType::Spider, centre);
    tired->setStatus(EnemyStatus::Catching);  // caught before: cannot catch now
    // The update has to happen while the status is Catching: it takes away the ability to attack,
    // and walking again does not bring it back. Setting the two statuses alone would not prepare
    // this case.
    tired->update(0);
    tired->setStatus(EnemyStatus::Walking);
    ASSERT_FALSE(tired->getCanAttack());

    battle->getCollisions().collisionDetection();

    EXPECT_EQ(walking->getStatus(), EggStatus::Walking);
    EXPECT_EQ(fainted->getStatus(), EggStatus::Caught);
    EXPECT_EQ(ready->getStatus(), EggStatus::Ready) << "one egg per monster";
    EXPECT_EQ(spider->getStatus(), EnemyStatus::Catching);
    EXPECT_EQ(tired->getStatus(), EnemyStatus::Walking);
    EXPECT_TRUE(tired->isAttacking()) << "it still starts its attack";
}

TEST_F(CollisionTest, BossKillLeavesARescuedEggWalkingInFromTheEdge) {
    startBattle();
    Enemy* boss = addEnemy(EnemyType::SpiderEgg, kField, 10);
    boss->setIsBoss(true);
    boss->setDiamond(8);
    addShot(BulletType::Peck, kField, 40);
    // Starting a battle logs an egg as well, so the rescued one is counted as a difference, not as
    // a total.
    long eggsLogged = static_cast<long>(events("egg").size());  // the battle's first egg

    battle->getCollisions().collisionDetection();

    // On a numbered level a boss pays its diamonds in full, all 8; an endless battle pays a share,
    // as tested below.
    EXPECT_EQ(battle->getState().rewards.earnedDiamond, 8);
    ASSERT_EQ(battle->getRoster().getEggs().size(), 1u);
    ng::Vec2 born = battle->getRoster().getEggs()[0]->getPosition();
    ng::Size screen = ng::Director::getInstance()->getVisibleSize();
    // The spot along the border varies, so the test asks just that one coordinate lies exactly on
    // an edge of the screen.
    EXPECT_TRUE(born.x == 0 || born.y == 0 || born.x == screen.width || born.y == screen.height)
        << born.x << ", " << born.y;
    ASSERT_EQ(static_cast<long>(events("egg").size()), eggsLogged + 1);
    ASSERT_EQ(events("kill").size(), 1u);
    EXPECT_EQ(events().back()["event"], "egg") << "the kill is logged before its reward";

    // With every hole taken the boss leaves nothing.
    battle->getRoster().getFreeHoles().clear();
    Enemy* second = addEnemy(EnemyType::SpiderEgg, kField, 10);
    second->setIsBoss(true);
    addShot(BulletType::Peck, kField, 40);
    battle->getCollisions().collisionDetection();
    EXPECT_EQ(second->getStatus(), EnemyStatus::Killed);
    // The count is still the one egg from the first boss: a rescued egg needs a free hole to walk
    // to, and without one the kill goes through with no egg.
    EXPECT_EQ(battle->getRoster().getEggs().size(), 1u);
}

TEST_F(CollisionTest, EndlessBossPaysAFifthOfItsDiamondsOnItsFirstKillEver) {
    // Level 0 selects the endless battle.
    startBattle(0);
    ASSERT_EQ(battle->getWaves().getEndless().bossCount, 1)
        << "the first boss comes in the first frame";
    Enemy* boss = battle->getRoster().getEnemies().at(0).get();
    ASSERT_TRUE(boss->getIsBoss());
    // The profile remembers first kills by boss number, counted from 0, while bossCount already
    // stands at 1 for that same boss.
    ASSERT_TRUE(PlayerProfile::getInstance()->isFirstKillEndlessBoss(0));
    Enemy* plain = addEnemy(EnemyType::SpiderEgg, kField, 1);
    plain->setDiamond(40);
    addShot(BulletType::Peck, kField);
    boss->setHp(1);
    boss->setDiamond(54);
    addShot(BulletType::Peck, boss->getPosition());
    // Checked before the pass, so that the flag seen afterwards can only come from the kill.
    ASSERT_FALSE(battle->getWaves().getEndless().bossPending);

    battle->getCollisions().collisionDetection();

    // The division is in whole numbers: 54 / 5 gives 10, with the remainder dropped. The plain
    // monster's 40 diamonds add nothing in this mode.
    EXPECT_EQ(battle->getState().rewards.earnedDiamond, 10) << "54 / 5; a plain monster pays none";
    EXPECT_TRUE(battle->getWaves().getEndless().bossPending) << "the kill calls the next boss";
    EXPECT_FALSE(PlayerProfile::getInstance()->isFirstKillEndlessBoss(0));

    // No new boss has come, so this one counts under the same number 0, whose first kill is now
    // used up. Its gold is still paid.
    Enemy* again = addEnemy(EnemyType::SpiderEgg, {300, 200}, 1);
    again->setIsBoss(true);
    again->setDiamond(54);
    again->setGold(5);
    // The earlier two kills may have paid gold of their own, so the 5 is checked as a gain.
    int goldBefore = battle->getState().rewards.earnedGold;
    addShot(BulletType::Peck, {300, 200});
    battle->getCollisions().collisionDetection();
    EXPECT_EQ(again->getStatus(), EnemyStatus::Killed);
    EXPECT_EQ(battle->getState().rewards.earnedDiamond, 10) << "the same boss pays once";
    EXPECT_EQ(battle->getState().rewards.earnedGold, goldBefore + 5);
}

TEST_F(CollisionTest, ThunderKillPaysButCreditsNoEgg) {
    startBattle();
    // Created with 0 hit points, as if the strike had already taken them: the call below deals
    // with the kill and its pay.
    Enemy* monster = addEnemy(EnemyType::Ghost, kField, 0);
    monster->setGold(9);
    // A pass of its own over the battle's pieces, as the light horn's thunder has.
    CollisionSystem collisions(battle->getRoster(), battle->getSkills(), battle->getState().rewards,
                               battle->getFeedback(), nullptr, *PlayerProfile::getInstance(),
                               ng::Rect{0, 0, 1136, 640}, [] {});
    collisions.killByThunder(*monster);
    EXPECT_EQ(monster->getStatus(), EnemyStatus::Killed);
    EXPECT_EQ(battle->getState().rewards.earnedGold, 9);
    ASSERT_EQ(events("kill").size(), 1u);
    // Thunder logs a word here, where a kill by a shot logs a number, so a reader of the log must
    // accept both types.
    EXPECT_EQ(events("kill")[0]["by"], "thunder");
}

// A bolt strikes what stands in its area, as a shot would, but only monsters still walking.
TEST_F(CollisionTest, AThunderStrikeHurtsWalkingMonstersInItsAreaAndKillsAtItsDamage) {
    // The area spans x 200 to 400 and y 400 to 1000, so kField at (300, 500) is inside and so is
    // (300, 980), far above the 640-point screen. With damage 250, 250 hit points end at 0 and
    // die, 251 end at 1 and live, and 100 end at -150: the result is not held at zero.
    struct Case {
        const char* what;
        ng::Vec2 at;
        int hp;
        EnemyStatus status;
        int hpAfter;
        EnemyStatus statusAfter;
    } const cases[] = {
        {"killed at exactly the damage", kField, 250, EnemyStatus::Walking, 0, EnemyStatus::Killed},
        {"one point more survives", kField, 251, EnemyStatus::Walking, 1, EnemyStatus::Walking},
        {"outside the area", {700, 500}, 100, EnemyStatus::Walking, 100, EnemyStatus::Walking},
        {"at the area's far top", {300, 980}, 100, EnemyStatus::Walking, -150, EnemyStatus::Killed},
        {"catching", kField, 100, EnemyStatus::Catching, 100, EnemyStatus::Catching},
        {"already killed", kField, 0, EnemyStatus::Killed, 0, EnemyStatus::Killed},
    };
    startBattle();
    CollisionSystem collisions(battle->getRoster(), battle->getSkills(), battle->getState().rewards,
                               battle->getFeedback(), nullptr, *PlayerProfile::getInstance(),
                               ng::Rect{0, 0, 1136, 640}, [] {});
    std::vector<Enemy*> made;
    for (const Case& c : cases) {
        made.push_back(addEnemy(EnemyType::Ghost, c.at, c.hp, c.status));
        // Every monster carries 3 gold, so the total of 6 at the end proves that exactly the two
        // new kills were paid, and that the monster already killed was not paid twice.
        made.back()->setGold(3);
    }
    collisions.thunderStrike(ng::Rect{200, 400, 200, 600}, 250);
    for (std::size_t i = 0; i < made.size(); ++i) {
        SCOPED_TRACE(cases[i].what);
        EXPECT_EQ(made[i]->getHp(), cases[i].hpAfter);
        EXPECT_EQ(made[i]->getStatus(), cases[i].statusAfter);
    }
    ASSERT_EQ(events("kill").size(), 2u);
    for (const nlohmann::json& kill : events("kill")) {
        EXPECT_EQ(kill["by"], "thunder");
    }
    EXPECT_EQ(battle->getState().rewards.earnedGold, 6);
}

TEST_F(CollisionTest, GarbageTakesFinishedMonstersOffTheListAndTheScene) {
    // Hit points matter only below zero: a walking monster at -1 goes, one at 0 stays. Killed and
    // Dying ones stay whatever their points, and leave once their status becomes Dead.
    struct Case {
        EnemyStatus status;
        int hp;
        bool removed;
    } const cases[] = {
        {EnemyStatus::Dead, 5, true},        {EnemyStatus::Escaped, 5, true},
        {EnemyStatus::Walking, -1, true},    {EnemyStatus::Walking, 0, false},
        {EnemyStatus::Killed, -5, false},    {EnemyStatus::Dying, -5, false},
        {EnemyStatus::Retreating, 5, false}, {EnemyStatus::Catching, 5, false},
    };
    startBattle();
    // Counted references keep removed monsters alive, so their parent can still be read after the
    // pass has dropped them.
    std::vector<ng::RefPtr<Enemy>> made;
    for (const Case& c : cases) {
        made.emplace_back(addEnemy(EnemyType::Spider, kField, c.hp, c.status));
    }
    battle->getCollisions().collectGarbage();
    for (std::size_t i = 0; i < made.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(holds(battle->getRoster().getEnemies(), made[i].get()), !cases[i].removed);
        // Leaving the list is not enough: a monster still attached to the scene would go on being
        // drawn and updated.
        EXPECT_EQ(made[i]->getParent() == nullptr, cases[i].removed);
    }
    // Four conditions remove nothing and three remove a monster, but only the Escaped one is
    // logged as an escape.
    auto escapes = events("escape");
    ASSERT_EQ(escapes.size(), 1u);
    EXPECT_EQ(escapes[0]["kind"], 2);
    // None of the removed monsters was a boss, so the level goes on.
    EXPECT_TRUE(events("battle_end").empty());
}

TEST_F(CollisionTest, RemovingABossWinsANumberedLevelOnceButNotEndless) {
    startBattle();
    // Two dead bosses are removed in one pass. The first ends the battle, and the second must not
    // log another end or count a second win.
    for (int i = 0; i < 2; ++i) {
        Enemy* boss = addEnemy(EnemyType::Spider, kField, 0, EnemyStatus::Dead);
        boss->setIsBoss(true);
    }
    battle->getCollisions().collectGarbage();
    auto ends = events("battle_end");
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0]["result"], "win");
    EXPECT_TRUE(battle->getState().ended);
}

TEST_F(CollisionTest, EndlessBossRemovalDoesNotEndTheBattle) {
    startBattle(0);
    // Entry 0 is the boss that an endless battle brings in its first frame.
    battle->getRoster().getEnemies().at(0)->setStatus(EnemyStatus::Dead);
    battle->getCollisions().collectGarbage();
    EXPECT_TRUE(battle->getRoster().getEnemies().empty());
    EXPECT_TRUE(events("battle_end").empty());
    EXPECT_FALSE(battle->getState().ended);
}

TEST_F(CollisionTest, ShotsLeaveAtTheRightAndTopEdgesButLingerFarToTheLeft) {
    ng::Size screen = ng::Director::getInstance()->getVisibleSize();
    // The limits are uneven: at the right and top a shot goes as soon as it is past the screen, at
    // the left and bottom only beyond 300 points outside. A shot exactly on a limit stays, so each
    // pair tests the limit and one point further.
    struct Case {
        ng::Vec2 at;
        bool removed;
    } const cases[] = {
        {{screen.width, 300}, false},  {{screen.width + 1, 300}, true},
        {{300, screen.height}, false}, {{300, screen.height + 1}, true},
        {{-300, 300}, false},          {{-301, 300}, true},
        {{300, -300}, false},          {{300, -301}, true},
    };
    startBattle();
    std::vector<ng::RefPtr<Bullet>> made;
    for (const Case& c : cases) {
        Bullet* shot = addShot(BulletType::Peck, {300, 300});
        shot->setPosition(c.at);
        made.emplace_back(shot);
    }
    // Well inside the field, so only its dead state can be the reason for its removal.
    Bullet* dead = addShot(BulletType::Peck, {300, 300});
    dead->setDead();
    made.emplace_back(dead);

    battle->getCollisions().collectGarbage();

    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(holds(battle->getRoster().getBullets(), made[i].get()), !cases[i].removed);
        EXPECT_EQ(made[i]->getParent() == nullptr, cases[i].removed);
    }
    EXPECT_FALSE(holds(battle->getRoster().getBullets(), dead));
}

// The passes need no battle scene, only the pieces they are given, and they keep to the field
// they are given, here one that is not the screen.
TEST_F(CollisionTest, OnAFieldOfItsOwnShotsAndRescuedEggsKeepToThatField) {
    InsetField field;
    UnitRoster& roster = field.roster;
    SkillQueue skills(field.clocks, roster);
    BattleRewards rewards;
    CollisionSystem collisions(roster, skills, rewards, field.feedback, nullptr,
                               *PlayerProfile::getInstance(), InsetField::kRect, [] {});

    Enemy* boss =
        roster.createEnemy(EnemyType::SpiderEgg, 10, 0, {400, 200}, InsetField::kHole, 16, false);
    // A monster fresh from the roster is not yet walking, and shots pass through monsters in the
    // Created state, so the status is set by hand.
    boss->setStatus(EnemyStatus::Walking);
    boss->setIsBoss(true);
    // A shot takes part in the passes only while it is working, so one made straight from the
    // roster has to be switched on.
    roster.createBullet(BulletType::Peck, 40, 100000, {400, 200}, {500, 200}, nullptr, 50)
        ->setIsWorking(true);
    collisions.collisionDetection();
    ASSERT_EQ(boss->getStatus(), EnemyStatus::Killed);
    ASSERT_EQ(roster.getEggs().size(), 1u) << "the boss leaves a rescued egg";
    ng::Vec2 born = roster.getEggs()[0]->getPosition();
    // The field spans x 100 to 700 and y 50 to 350, so the egg must start on one of these lines
    // and not on the screen's border.
    EXPECT_TRUE(born.x == 100 || born.x == 700 || born.y == 50 || born.y == 350)
        << born.x << ", " << born.y;
    EXPECT_TRUE(InsetField::kRect.containsPoint(born));

    // The same limits as on the full screen, moved with the field: 700 and 350 at the right and
    // top, 100 - 300 = -200 at the left and 50 - 300 = -250 at the bottom. The second list lies
    // one point beyond each.
    const ng::Vec2 kept[] = {{700, 200}, {400, 350}, {-200, 200}, {400, -250}};
    const ng::Vec2 gone[] = {{701, 200}, {400, 351}, {-201, 200}, {400, -251}};
    std::vector<ng::RefPtr<Bullet>> stays;
    std::vector<ng::RefPtr<Bullet>> leaves;
    for (ng::Vec2 at : kept) {
        stays.emplace_back(roster.createBullet(BulletType::Peck, 1, 0, at, at, nullptr, 50));
    }
    for (ng::Vec2 at : gone) {
        leaves.emplace_back(roster.createBullet(BulletType::Peck, 1, 0, at, at, nullptr, 50));
    }
    collisions.collectGarbage();
    for (const ng::RefPtr<Bullet>& shot : stays) {
        EXPECT_TRUE(holds(roster.getBullets(), shot.get())) << shot->getPositionX();
    }
    for (const ng::RefPtr<Bullet>& shot : leaves) {
        EXPECT_FALSE(holds(roster.getBullets(), shot.get())) << shot->getPositionX();
    }
}

TEST_F(CollisionTest, DeadEggGoesWithItsQueuedSkillShotsAndSkillEnd) {
    startBattle();
    // This reference keeps the egg alive through the pass, so weak handles to it still resolve.
    // Its queue entries must therefore be dropped because they belong to the removed egg, not
    // because their handles turned empty.
    ng::RefPtr<Egg> gone = addEgg(battle->getRoster().getHomeCentre(), EggStatus::Dead);
    Egg* stays = addEgg(battle->getRoster().getHomeCentre() + ng::Vec2{50, 0}, EggStatus::Ready);
    // The dead egg's entries stand on both sides of the living one's, so the removal has to find
    // all matches and keep what lies between them.
    for (Egg* egg : {gone.get(), stays, gone.get()}) {
        SkillMessage shot;
        shot.egg = ng::WeakHandle<Egg>(egg);
        shot.time = 100;
        battle->getSkills().queueShot(shot);
        NormalMessage end;
        end.egg = ng::WeakHandle<Egg>(egg);
        end.time = 100;
        battle->getSkills().queueEnd(end);
    }

    battle->getCollisions().collectGarbage();

    ASSERT_EQ(battle->getRoster().getEggs().size(), 1u);
    EXPECT_EQ(battle->getRoster().getEggs()[0], stays);
    EXPECT_EQ(gone->getParent(), nullptr);
    ASSERT_EQ(battle->getSkills().getSkillMessages().size(), 1u);
    EXPECT_EQ(battle->getSkills().getSkillMessages()[0].egg.get(), stays);
    ASSERT_EQ(battle->getSkills().getNormalMessages().size(), 1u);
    EXPECT_EQ(battle->getSkills().getNormalMessages()[0].egg.get(), stays);
}

// The passes on monsters, written as the plain test of every pair in order, on copies of the
// boxes and numbers: what the grid-backed passes must reproduce exactly.
struct ModelMonster {
    // The box is copied once because nothing moves during a pass. The id is the monster's gold,
    // which the kill log also carries, so kills can be matched between model and game.
    ng::Rect box;
    int hp;
    EnemyStatus status;
    int id;
};
// The beam lines are filled in for every shot but read only for beams; the box is read only for
// the other kinds.
struct ModelShot {
    BulletType kind;
    ng::Rect box;
    BeamLines lines;
    int damage;
    bool working;
    BulletStatus status;
};

// Changes both lists in place to the expected end state and returns the ids in the order of the
// kills. Monsters form the outer loop and shots the inner one, so an earlier monster has first
// claim on a shot.
std::vector<int> modelPassesOnMonsters(std::vector<ModelMonster>& monsters,
                                       std::vector<ModelShot>& shots) {
    std::vector<int> kills;
    for (ModelMonster& m : monsters) {
        for (ModelShot& s : shots) {
            // Killed and dying monsters still use up shots, but lose no hit points by it.
            bool takes = m.status == EnemyStatus::Walking || m.status == EnemyStatus::Killed ||
                         m.status == EnemyStatus::Dying;
            if (isBeam(s.kind) || !takes || !s.working || !m.box.intersectsRect(s.box)) {
                continue;
            }
            bool walking = m.status == EnemyStatus::Walking;
            if (walking) {
                m.hp -= s.damage;
            }
            s.status = BulletStatus::Spent;
            // A projectile stops working at its first hit, so later monsters are not touched by
            // it. A blast goes on working through the whole pass and can hit each monster it
            // covers.
            s.working = s.kind == BulletType::Blast;
            if (walking && m.hp < 1) {
                m.status = EnemyStatus::Killed;
                kills.push_back(m.id);
                // Shots later in the list stay unspent once the monster is killed, and remain
                // available to the monsters after it.
                break;
            }
        }
    }
    // Beams come in a second round, after every shot has been settled. A monster shot dead in the
    // first round is no longer walking and takes no beam damage, and all beam kills follow all
    // shot kills in the list.
    for (ModelMonster& m : monsters) {
        for (ModelShot& s : shots) {
            // No break is needed after a kill here, as the status check turns away the remaining
            // beams. Beams are not marked as spent, so one beam can pierce any number of monsters.
            if (m.status == EnemyStatus::Walking && s.working && isBeam(s.kind) &&
                beamMeetsBox(s.lines, m.box)) {
                m.hp -= s.damage;
                if (m.hp < 1) {
                    m.status = EnemyStatus::Killed;
                    kills.push_back(m.id);
                }
            }
        }
    }
    return kills;
}

TEST_F(CollisionTest, CrowdedFieldGivesExactlyThePairwiseResultsInListOrder) {
    startBattle();
    // The fixed seed repeats the same crowd on every run, so a failure can be reproduced.
    std::mt19937 random(11);
    // A crowd packed into a small corner of the field, so that most shots touch several
    // monsters, with some monsters far outside the screen.
    std::uniform_real_distribution<float> x(-400, 500);
    std::uniform_real_distribution<float> y(-300, 400);
    std::uniform_int_distribution<int> hp(1, 120);
    // Half of the entries are Walking, so 30 of the 60 monsters can be hurt; the rest only stop
    // shots or, when retreating, let them through.
    const EnemyStatus statuses[] = {EnemyStatus::Walking, EnemyStatus::Walking,
                                    EnemyStatus::Walking, EnemyStatus::Killed,
                                    EnemyStatus::Dying,   EnemyStatus::Retreating};
    for (int i = 0; i < 60; ++i) {
        Enemy* monster = addEnemy(i % 3 == 0 ? EnemyType::Ghost : EnemyType::SpiderEgg,
                                  {x(random), y(random)}, hp(random), statuses[i % 6]);
        // Scales 0.3, 0.5, 0.7 and 0.9 in turn give boxes of different sizes, some overlapping
        // many neighbours and some few.
        monster->setScale(0.3f + static_cast<float>(i % 4) * 0.2f);
        monster->setGold(1000 + i);  // tells the kills apart
    }
    const BulletType kinds[] = {BulletType::Peck,          BulletType::MachineGunShot,
                                BulletType::ShotgunPellet, BulletType::ShotgunSkillPellet,
                                BulletType::Blast,         BulletType::LazerBeam,
                                BulletType::SkillLazerBeam};
    for (int i = 0; i < 140; ++i) {
        BulletType kind = kinds[i % 7];
        bool rare = kind == BulletType::Blast || isBeam(kind);
        // The three kinds that can hurt several monsters come up 60 times in 140; keeping every
        // third index leaves 20 of them, and the other 40 become pecks.
        if (rare && i % 3 != 0) {
            kind = BulletType::Peck;
        }
        ng::Vec2 at{x(random), y(random)};
        addShot(kind, at, 20 + i % 50, nullptr, 20 + i % 40, {x(random), y(random)});
    }

    // Copied before the real pass runs, since that pass changes the very hit points and statuses
    // the model starts from.
    std::vector<ModelMonster> monsters;
    for (const ng::RefPtr<Enemy>& e : battle->getRoster().getEnemies()) {
        monsters.push_back({e->getBoundingBox(), e->getHp(), e->getStatus(), e->getGold()});
    }
    std::vector<ModelShot> shots;
    for (const ng::RefPtr<Bullet>& b : battle->getRoster().getBullets()) {
        ng::Vec2 start = b->getBornPosition();
        // The target gives only a direction; the line is drawn 2000 points long whatever its
        // distance. From (0, 300) towards (10, 300), for example, it ends at (2000, 300).
        ng::Vec2 end = start + (b->getTargetPosition() - start).getNormalized() * 2000;
        shots.push_back(
            {b->getBulletType(), b->getBoundingBox(),
             beamLines(start, end, 50, b->getBulletType() == BulletType::SkillLazerBeam),
             b->getDamage(), true, b->getStatus()});
    }
    std::vector<int> expectedKills = modelPassesOnMonsters(monsters, shots);
    // Guards the comparison itself: with few kills, order and sharing of shots would hardly be
    // tested.
    ASSERT_GT(expectedKills.size(), 10u) << "the field is crowded enough to matter";

    battle->getCollisions().collisionDetection();

    const auto& enemies = battle->getRoster().getEnemies();
    for (std::size_t i = 0; i < enemies.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(enemies[i]->getHp(), monsters[i].hp);
        EXPECT_EQ(enemies[i]->getStatus(), monsters[i].status);
    }
    const auto& bullets = battle->getRoster().getBullets();
    for (std::size_t i = 0; i < bullets.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(bullets[i]->getStatus(), shots[i].status);
        // The model leaves beams and blasts working, while the real pass switches them off at its
        // end, hit or not. For these two kinds the expected value is therefore false.
        bool oneFrame = isBeam(shots[i].kind) || shots[i].kind == BulletType::Blast;
        EXPECT_EQ(bullets[i]->isWorking(), shots[i].working && !oneFrame);
    }
    std::vector<int> kills;
    for (const auto& kill : events("kill")) {
        kills.push_back(kill["gold"]);
    }
    // Compares the order as well as the set of kills, so a faster search that visits monsters or
    // shots in another order fails here even if the same monsters die.
    EXPECT_EQ(kills, expectedKills);
}

}  // namespace

}  // namespace nestguard

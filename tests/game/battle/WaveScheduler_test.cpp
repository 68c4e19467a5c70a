#include "game/battle/WaveScheduler.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/AutoreleasePool.h"
#include "engine/core/Director.h"
#include "engine/core/ProgressTimer.h"
#include "game/battle/FireControl.h"
#include "game/foundation/GameResources.h"
#include "support/BattleFixture.h"
#include "support/Vec2Near.h"

namespace {

using WaveTest = BattleTest;

constexpr int kSpiderEgg = static_cast<int>(EnemyType::SpiderEgg);  // stands still

std::vector<int> spawnedHp(const std::vector<nlohmann::json>& spawns) {
    std::vector<int> hp;
    for (const auto& spawn : spawns) {
        hp.push_back(spawn["hp"]);
    }
    return hp;
}

TEST_F(WaveTest, ScriptRecordsComeStrictlyAfterTheirTimeAndInFileOrder) {
    startBattle();  // the script clock stands at 0.25
    setScript({monsterRecord(kSpiderEgg, 0.5f, 1), monsterRecord(kSpiderEgg, 0.25f, 2),
               monsterRecord(kSpiderEgg, 0.5f, 3), monsterRecord(kSpiderEgg, 0.75f, 4)});

    runFrames(1, kQuarter);  // 0.5: the first record is not yet due and holds back the second
    EXPECT_TRUE(events("spawn").empty());

    runFrames(1, kQuarter);  // 0.75
    EXPECT_EQ(spawnedHp(events("spawn")), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(battle->getLevelScript().size(), 1u);

    runFrames(1, kQuarter);  // 1.0
    EXPECT_EQ(spawnedHp(events("spawn")), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_TRUE(battle->getLevelScript().empty());
    EXPECT_EQ(battle->getEnemies().size(), 4u);
}

TEST_F(WaveTest, IceHalvesTheScriptClockAndSlowsWhatItSpawns) {
    startBattle();
    battle->setTimeScale(0.5f);
    setScript({monsterRecord(kSpiderEgg, 0.5f)});
    runFrames(2, kQuarter);  // script clock 0.5
    EXPECT_TRUE(events("spawn").empty());
    runFrames(1, kQuarter);  // 0.625
    ASSERT_EQ(battle->getEnemies().size(), 1u);
    EXPECT_FLOAT_EQ(battle->getEnemies()[0]->getSpeedScale(), 0.5f);
    EXPECT_FLOAT_EQ(battle->getElapsed(), 1.0f) << "the battle's own clock runs on";
}

TEST_F(WaveTest, RecordFieldsAreHandedToTheMonster) {
    startBattle();
    LevelMessage m = monsterRecord(static_cast<int>(EnemyType::Spider), 0, 300);
    m.isBoss = true;
    m.position = 3;  // right centre, (1136, 320)
    m.distance = 100;
    m.gold = 12.9f;
    m.diamond = 3.7f;
    m.scale = 0.5f;
    m.zorder = 5;
    m.moveActions.resize(3);
    m.perishPalsy = true;
    m.palsyScale = 2;
    m.palsyTime = 4;
    m.splitWithTimer = true;
    m.splitTime = 6;
    m.splitCount = 2;
    m.splitEnemys.resize(2);
    m.perishPregnent = true;
    m.perishPregnentEnemys.resize(1);

    Enemy* boss = battle->createEnemyWithMsg(m, true, {0, 0}, false);

    ASSERT_NE(boss, nullptr);
    ng::Size screen = ng::Director::getInstance()->getVisibleSize();
    EXPECT_EQ(boss->getPosition(), (ng::Vec2{screen.width / 2 + 100, screen.height / 2}));
    EXPECT_EQ(boss->getTargetPosition(), battle->getHomeCentre());
    EXPECT_EQ(boss->getLocalZOrder(), 22);
    EXPECT_EQ(boss->getParent(), battle);
    EXPECT_TRUE(holds(battle->getEnemies(), boss));
    EXPECT_EQ(boss->getHp(), 300);
    EXPECT_EQ(boss->getGold(), 12);
    EXPECT_EQ(boss->getDiamond(), 3);
    EXPECT_FLOAT_EQ(boss->getScale(), 0.5f);
    EXPECT_EQ(boss->getMoveActions().size(), 3u);
    EXPECT_TRUE(boss->getIsBoss());
    EXPECT_EQ(boss->getAttackType(), EnemyAttackType::StayAfterCatch);
    EXPECT_TRUE(boss->getPerishPalsy());
    EXPECT_FLOAT_EQ(boss->getPalsyScale(), 2);
    EXPECT_FLOAT_EQ(boss->getPalsyTime(), 4);
    EXPECT_TRUE(boss->getSplitWithTimer());
    EXPECT_FLOAT_EQ(boss->getSplitTime(), 6);
    EXPECT_EQ(boss->getSplitCount(), 2);
    EXPECT_EQ(boss->getSplitEnemys().size(), 2u);
    EXPECT_TRUE(boss->getPerishPregnent());
    EXPECT_EQ(boss->getPerishPregnentEnemys().size(), 1u);
    EXPECT_NE(battle->getFeedback().getHpBar(), nullptr);
    EXPECT_EQ(battle->getFeedback().getBossMaxHp(), 300);
    auto spawns = events("spawn");
    ASSERT_EQ(spawns.size(), 1u);
    EXPECT_EQ(spawns[0]["kind"], 2);
    EXPECT_EQ(spawns[0]["hp"], 300);
    EXPECT_FLOAT_EQ(spawns[0]["x"].get<float>(), screen.width / 2 + 100);
    EXPECT_FLOAT_EQ(spawns[0]["y"].get<float>(), screen.height / 2);
    EXPECT_EQ(spawns[0]["boss"], true);
}

TEST_F(WaveTest, ReleasedMonsterStandsWhereAskedAndWaitsForTheFrameToEnd) {
    startBattle();
    LevelMessage m = monsterRecord(static_cast<int>(EnemyType::Ghost), 0);
    m.distance = 100;  // ignored without the clock

    Enemy* escort = battle->createEnemyWithMsg(m, false, {200, 150}, true);

    ASSERT_NE(escort, nullptr);
    EXPECT_EQ(escort->getPosition(), (ng::Vec2{200, 150}));
    EXPECT_EQ(escort->getAttackType(), EnemyAttackType::FleeAfterCatch);
    EXPECT_TRUE(battle->getEnemies().empty());
    EXPECT_TRUE(holds(battle->getPendingEnemies(), escort));
    EXPECT_EQ(battle->getFeedback().getHpBar(), nullptr);
    runFrames(1, kQuarter);
    EXPECT_TRUE(holds(battle->getEnemies(), escort));
    EXPECT_TRUE(battle->getPendingEnemies().empty());
}

TEST_F(WaveTest, TheRecordsSizeKeepsABallMirroredOnTheLeft) {
    startBattle();
    LevelMessage m = monsterRecord(static_cast<int>(EnemyType::Ball), 0);
    m.scale = 0.5f;
    Enemy* left = battle->createEnemyWithMsg(m, false, {100, 300}, true);
    Enemy* right = battle->createEnemyWithMsg(m, false, {1000, 300}, true);
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    EXPECT_FLOAT_EQ(left->getScaleX(), -0.5f);
    EXPECT_FLOAT_EQ(right->getScaleX(), 0.5f);
    EXPECT_FLOAT_EQ(left->getScaleY(), 0.5f);
}

TEST_F(WaveTest, DrawingLayersMapToDepthsAroundTheDarkOverlay) {
    const int depths[] = {16, 17, 18, 19, 22, 23, 24, 25};
    for (int layer = 1; layer <= 8; ++layer) {
        EXPECT_EQ(WaveScheduler::layerZOrder(layer), depths[layer - 1]) << layer;
    }
    EXPECT_EQ(WaveScheduler::layerZOrder(0), 16);
    EXPECT_EQ(WaveScheduler::layerZOrder(-3), 16);
    EXPECT_EQ(WaveScheduler::layerZOrder(9), 25);
}

TEST_F(WaveTest, RecordsOfNoKnownKindCreateNothing) {
    startBattle();
    std::size_t children = battle->getChildrenCount();
    for (int type : {9, 10, -1}) {
        SCOPED_TRACE(type);
        EXPECT_EQ(battle->createEnemyWithMsg(monsterRecord(type, 0), true, {0, 0}, false), nullptr);
    }
    EXPECT_TRUE(battle->getEnemies().empty());
    EXPECT_TRUE(battle->getEggs().empty());
    EXPECT_EQ(battle->getChildrenCount(), children);
    EXPECT_TRUE(events("spawn").empty());
}

TEST_F(WaveTest, RescuedEggRecordWalksInFromItsClockPointToAFreeHole) {
    startBattle();
    LevelMessage rescue = monsterRecord(0, 0);
    rescue.position = 9;  // left centre

    EXPECT_EQ(battle->createEnemyWithMsg(rescue, true, {0, 0}, false), nullptr);

    ASSERT_EQ(battle->getEggs().size(), 1u);
    Egg* egg = battle->getEggs()[0].get();
    ng::Size screen = ng::Director::getInstance()->getVisibleSize();
    EXPECT_EQ(egg->getPosition(), (ng::Vec2{0, screen.height / 2}));
    EXPECT_EQ(battle->getFreeHoles().size(), 6u);
    EXPECT_TRUE(events("spawn").empty());

    battle->getFreeHoles().clear();
    battle->createEnemyWithMsg(rescue, true, {0, 0}, false);
    EXPECT_EQ(battle->getEggs().size(), 1u) << "no hole, no egg";
}

TEST_F(WaveTest, NewMonstersGoBeforeTheFirstAtTheirDepthOrDeeper) {
    startBattle();
    auto make = [this](int z) {
        return battle->createEnemy(kSpiderEgg, 10, 10, {100, 100}, {568, 340}, z, false);
    };
    Enemy* a = make(17);
    Enemy* b = make(16);
    Enemy* c = make(19);
    Enemy* d = make(17);
    Enemy* e = make(25);
    Enemy* f = make(16);
    std::vector<ng::RefPtr<Enemy>> expected{f, b, d, a, c, e};
    EXPECT_EQ(battle->getEnemies(), expected);
    for (const ng::RefPtr<Enemy>& enemy : expected) {
        EXPECT_EQ(enemy->getParent(), battle);
    }

    // One pass of adjacent swaps over the whole list, whatever order it is in.
    ng::RefPtr<Enemy> deep = make(19);
    ng::RefPtr<Enemy> shallow = make(16);
    battle->getEnemies() = {deep, shallow};
    Enemy* middle = make(17);
    EXPECT_EQ(battle->getEnemies(), (std::vector<ng::RefPtr<Enemy>>{middle, shallow, deep}));

    Enemy* later = battle->createEnemy(kSpiderEgg, 10, 10, {100, 100}, {568, 340}, 18, true);
    EXPECT_EQ(battle->getEnemies().size(), 3u);
    EXPECT_EQ(battle->getPendingEnemies().back(), later);
    EXPECT_EQ(later->getLocalZOrder(), 18);
    EXPECT_EQ(later->getParent(), battle);
}

TEST_F(WaveTest, ClockPointsAndTheMiddleFollowTheVisibleArea) {
    startBattle();
    ng::Size screen = ng::Director::getInstance()->getVisibleSize();
    EXPECT_EQ(battle->getMiddlePoint(), (ng::Vec2{screen.width / 2, screen.height / 2}));
    EXPECT_EQ(battle->radToBornPoint(135), (ng::Vec2{screen.width, screen.height / 2}));
    EXPECT_EQ(battle->radToBornPoint(-90), (ng::Vec2{0, screen.height}));
}

TEST_F(WaveTest, EndlessBossesComeOneSecondAfterTheLastAndGrowEachPass) {
    startBattle(0);
    const std::vector<LevelMessage>& bosses = battle->getBosses();
    ASSERT_GE(bosses.size(), 2u);
    int n = static_cast<int>(bosses.size());
    ASSERT_EQ(battle->getEnemies().size(), 1u) << "the first boss comes in the first frame";
    EXPECT_EQ(battle->getEnemies()[0]->getHp(), bosses[0].health * 2);
    EXPECT_EQ(battle->getBossCount(), 1);
    EXPECT_FALSE(battle->isBossPending());

    battle->scanEndlessMessage(5);
    EXPECT_EQ(battle->getEnemies().size(), 1u) << "no boss while none is pending";

    battle->setBossPending(true);
    battle->setBossTimer(0);
    for (int i = 0; i < 3; ++i) {
        battle->scanEndlessMessage(kQuarter);
    }
    EXPECT_EQ(battle->getEnemies().size(), 1u);
    battle->scanEndlessMessage(kQuarter);  // one second
    ASSERT_EQ(battle->getEnemies().size(), 2u);
    EXPECT_EQ(battle->getBossCount(), 2);
    EXPECT_FALSE(battle->isBossPending());
    EXPECT_FLOAT_EQ(battle->getBossTimer(), 0);

    struct Case {
        int bossCount;
        int record;
        int factor;
    } const cases[] = {{n, 0, 3}, {n + 1, 1, 3}, {2 * n + 1, 1, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bossCount);
        battle->setBossCount(c.bossCount);
        battle->setBossPending(true);
        battle->setBossTimer(1);
        battle->scanEndlessMessage(0);
        int hp = bosses[static_cast<std::size_t>(c.record)].health * c.factor;
        EXPECT_EQ(events("spawn").back()["hp"], hp);
        EXPECT_EQ(battle->getFeedback().getBossMaxHp(), hp) << "the bar shows the new total";
        EXPECT_EQ(battle->getBossCount(), c.bossCount + 1);
    }
}

TEST_F(WaveTest, RescuedEggWeaponIsDrawnFromTenSlots) {
    GameResources* resources = GameResources::getInstance();
    resources->setCurWeapon(2);
    resources->setUserWeaponLevel(1, 1);
    resources->setUserWeaponLevel(2, 3);
    startBattle();
    // Weapon 2 equipped, 1 and 2 owned.
    const int slots[10] = {2, 2, 2, 2, 2, 0, 1, 2, 0, 0};
    std::vector<bool> seen(10, false);
    for (long seed = 1; seed < 200; ++seed) {
        srand48(seed);
        long slot = lrand48() % 10;
        seen[static_cast<std::size_t>(slot)] = true;
        srand48(seed);
        EXPECT_EQ(static_cast<int>(battle->randomWeapon()), slots[slot]) << "seed " << seed;
    }
    EXPECT_EQ(std::count(seen.begin(), seen.end(), true), 10) << "every slot was drawn";
}

TEST_F(WaveTest, SpeedChangesReachListedMonstersNotPendingOnes) {
    startBattle();
    Enemy* listed = addEnemy(EnemyType::Ghost, {100, 100});
    Enemy* pending = battle->createEnemy(static_cast<int>(EnemyType::Ghost), 10, 10, {100, 100},
                                         {0, 0}, 16, true);
    battle->setEnemySpeedScale(0.5f);
    EXPECT_FLOAT_EQ(listed->getSpeedScale(), 0.5f);
    EXPECT_FLOAT_EQ(pending->getSpeedScale(), 1.0f);
}

// --- Skill queues ---

SkillMessage skillShot(Egg* egg, WeaponType weapon, float time, ng::Vec2 target, int param = 0,
                       int radius = 0) {
    SkillMessage m;
    m.egg = ng::WeakHandle<Egg>(egg);
    m.weapon = weapon;
    m.time = time;
    m.target = target;
    m.attack = 70;
    m.param = param;
    m.radius = radius;
    return m;
}

TEST_F(WaveTest, SkillShotsFireEachWeaponsKindOfShot) {
    startBattle();
    ng::Vec2 p = battle->getHomeCentre();
    ng::Vec2 target = p + ng::Vec2{-300, 100};
    Egg* egg = addEgg(p);
    struct Case {
        WeaponType weapon;
        int param;
        int radius;
        BulletType kind;
        ng::Vec2 born;
        ng::Vec2 aim;
        int shotRadius;
    } const cases[] = {
        {WeaponType::Shotgun, 15, 0, BulletType::ShotgunSkillPellet,
         calBulletPosition(target, p, BulletType::MachineGunShot),
         getRotateTargetPoint(p, target, 15), 50},
        {WeaponType::MachineGun, -10, 0, BulletType::MachineGunSkillShot,
         calBulletPosition(target, p, BulletType::ShotgunPellet),
         getRotateTargetPoint(p, target, -10), 50},
        {WeaponType::Rocket, 80, 0, BulletType::Blast, target, target, 80},
        // The beam shifted 100 points to the left of its aim, (-y, x) of the aim's direction.
        {WeaponType::Lazer, 100, 30, BulletType::SkillLazerBeam,
         p + ng::Vec2{-100, -300}.getNormalized() * 100,
         target + ng::Vec2{-100, -300}.getNormalized() * 100, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.weapon));
        battle->getSkillMessages().push_back(
            skillShot(egg, c.weapon, 0, target, c.param, c.radius));
        battle->scanSkillMessage(0);
        EXPECT_TRUE(battle->getSkillMessages().empty());
        ASSERT_EQ(battle->getBullets().size(), 1u);
        Bullet* shot = battle->getBullets()[0].get();
        EXPECT_EQ(shot->getBulletType(), c.kind);
        EXPECT_EQ(shot->getDamage(), 70);
        EXPECT_EQ(shot->getCreator(), egg);
        EXPECT_THAT(shot->getBornPosition(), Vec2Near(c.born));
        EXPECT_THAT(shot->getTargetPosition(), Vec2Near(c.aim));
        EXPECT_EQ(shot->getRadius(), c.shotRadius);
        shot->removeFromParent();
        battle->getBullets().clear();
    }
}

TEST_F(WaveTest, SkillShotsFireStrictlyAfterTheirTimeOnTheUnscaledClock) {
    startBattle();  // elapsed 0.25
    Egg* egg = addEgg(battle->getHomeCentre());
    battle->setTimeScale(0.5f);  // the ice does not slow a skill
    ng::Vec2 target{100, 500};
    battle->getSkillMessages().push_back(skillShot(egg, WeaponType::Rocket, 0.75f, target, 40));
    battle->getSkillMessages().push_back(skillShot(egg, WeaponType::Rocket, 0.5f, target, 40));

    runFrames(1, kQuarter);  // 0.5: neither is due
    EXPECT_EQ(battle->getSkillMessages().size(), 2u);
    runFrames(1, kQuarter);  // 0.75: the later-queued one is due and fires past the first
    ASSERT_EQ(battle->getSkillMessages().size(), 1u);
    EXPECT_FLOAT_EQ(battle->getSkillMessages()[0].time, 0.75f);
    EXPECT_EQ(battle->getBullets().size(), 1u);
    runFrames(1, kQuarter);
    EXPECT_TRUE(battle->getSkillMessages().empty());
}

TEST_F(WaveTest, AnEggNotReadyHoldsBackEveryLaterSkillShot) {
    startBattle();
    ng::Vec2 home = battle->getHomeCentre();
    Egg* caught = addEgg(home, EggStatus::Caught);
    Egg* ready = addEgg(home + ng::Vec2{50, 0});
    ng::Vec2 target{100, 500};
    auto& queue = battle->getSkillMessages();
    queue.push_back(skillShot(ready, WeaponType::Rocket, 0, target, 40));
    queue.push_back(skillShot(caught, WeaponType::Rocket, 0, target, 40));
    queue.push_back(skillShot(ready, WeaponType::Rocket, 0, target, 40));

    battle->scanSkillMessage(0);
    EXPECT_EQ(battle->getBullets().size(), 1u);
    ASSERT_EQ(queue.size(), 2u);
    EXPECT_EQ(queue[0].egg.get(), caught);

    battle->scanSkillMessage(0);
    EXPECT_EQ(battle->getBullets().size(), 1u) << "still held back";

    // Once the caught egg is gone with its messages, the other egg's shot fires.
    caught->setStatus(EggStatus::Dead);
    battle->collectGarbage();
    battle->scanSkillMessage(0);
    EXPECT_EQ(battle->getBullets().size(), 2u);
    EXPECT_TRUE(queue.empty());
}

TEST_F(WaveTest, ASkillShotWhoseEggVanishedIsDroppedNotLeftBlocking) {
    startBattle();
    ng::Vec2 home = battle->getHomeCentre();
    Egg* vanished = addEgg(home);
    Egg* ready = addEgg(home + ng::Vec2{50, 0});
    auto& queue = battle->getSkillMessages();
    queue.push_back(skillShot(vanished, WeaponType::Rocket, 0, {100, 500}, 40));
    queue.push_back(skillShot(ready, WeaponType::Rocket, 0, {100, 500}, 40));
    vanished->removeFromParent();
    battle->getEggs().erase(battle->getEggs().begin());
    ng::AutoreleasePool::getInstance().clear();  // nothing holds the egg any more: it is freed
    ASSERT_TRUE(queue[0].egg.expired());

    battle->scanSkillMessage(0);

    EXPECT_TRUE(queue.empty());
    ASSERT_EQ(battle->getBullets().size(), 1u);
    EXPECT_EQ(battle->getBullets()[0]->getCreator(), ready);
}

TEST_F(WaveTest, SkillEndsWhenItsTimeIsReachedEvenForAnEggNotReady) {
    startBattle();  // elapsed 0.25
    Egg* egg = addEgg(battle->getHomeCentre(), EggStatus::Ready, WeaponType::Lazer);
    egg->setEnergyFull();
    egg->useSkill(2, false, 1, 0.5f);
    ASSERT_TRUE(egg->isUsingSkill());
    egg->setStatus(EggStatus::Fainted);
    auto& queue = battle->getNormalMessages();
    NormalMessage now;
    now.egg = ng::WeakHandle<Egg>(egg);
    now.time = 0.25f;  // reached exactly
    NormalMessage later = now;
    later.time = 0.5f;
    queue.push_back(later);
    queue.push_back(now);

    battle->scanNormalMessage(0);

    EXPECT_FALSE(egg->isUsingSkill());
    ASSERT_EQ(queue.size(), 1u);
    EXPECT_FLOAT_EQ(queue[0].time, 0.5f);
}

}  // namespace

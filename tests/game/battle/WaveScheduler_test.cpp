/*
 * Checks how a battle turns queued records into monsters, rescued eggs and skill shots: when they
 * come, in what order and where they stand. A typical test starts a battle, which leaves the
 * clocks at 0.25, then fills a queue and either runs quarter-second frames or calls a scan
 * directly. Results are read back from the unit roster, which keeps listed and pending monsters
 * apart, and from the logged spawn events. The level's script runs on a clock that follows the
 * time scale, while skill shots go by the unscaled one, so the expected times are worked out
 * differently for the two.
 */
#include "game/battle/WaveScheduler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/RandomSource.h"
#include "engine/director/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/ProgressTimer.h"
#include "game/battle/BattleClocks.h"
#include "game/battle/BattleFeedback.h"
#include "game/battle/CollisionSystem.h"
#include "game/battle/FireControl.h"
#include "game/foundation/PlayerProfile.h"
#include "support/BattleFixture.h"
#include "support/FakeBattleField.h"
#include "support/Vec2Near.h"

namespace nestguard {

namespace {

using WaveTest = BattleTest;

constexpr int kSpiderEgg = static_cast<int>(EnemyType::SpiderEgg);  // stands still

// Reads the hit points from the logged spawns in the order they were logged. The script test gives
// each record its own hit points, so this list tells which records have come out and in what
// order.
std::vector<int> spawnedHp(const std::vector<nlohmann::json>& spawns) {
    std::vector<int> hp;
    for (const auto& spawn : spawns) {
        hp.push_back(spawn["hp"]);
    }
    return hp;
}

TEST_F(WaveTest, ScriptRecordsComeStrictlyAfterTheirTimeAndInFileOrder) {
    startBattle();  // the script clock stands at 0.25
    // The hit points 1 to 4 number the records in queue order. The second record has an earlier
    // time than the first, so it would come out ahead if the queue were sorted or searched for due
    // records.
    setScript({monsterRecord(kSpiderEgg, 0.5f, 1), monsterRecord(kSpiderEgg, 0.25f, 2),
               monsterRecord(kSpiderEgg, 0.5f, 3), monsterRecord(kSpiderEgg, 0.75f, 4)});

    runFrames(1, kQuarter);  // 0.5: the first record is not yet due and holds back the second
    EXPECT_TRUE(events("spawn").empty());

    // At 0.75 the first record is past its time of 0.5, and so are the second and third, so three
    // monsters come in one frame. The fourth is set for exactly 0.75 and stays until the clock has
    // gone beyond it.
    runFrames(1, kQuarter);  // 0.75
    EXPECT_EQ(spawnedHp(events("spawn")), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(battle->getState().levelScript.size(), 1u);

    runFrames(1, kQuarter);  // 1.0
    EXPECT_EQ(spawnedHp(events("spawn")), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_TRUE(battle->getState().levelScript.empty());
    EXPECT_EQ(battle->getRoster().getEnemies().size(), 4u);
}

TEST_F(WaveTest, IceHalvesTheScriptClockAndSlowsWhatItSpawns) {
    startBattle();
    // Each frame now moves the script clock by 0.25 * 0.5 = 0.125. From 0.25 it goes to 0.375, 0.5
    // and 0.625, so the record set for 0.5 comes in the third frame and not in the second, where
    // the times are only equal.
    battle->getState().clocks.timeScale = 0.5f;
    setScript({monsterRecord(kSpiderEgg, 0.5f)});
    runFrames(2, kQuarter);  // script clock 0.5
    EXPECT_TRUE(events("spawn").empty());
    runFrames(1, kQuarter);  // 0.625
    ASSERT_EQ(battle->getRoster().getEnemies().size(), 1u);
    // Nothing in the test sets this speed on the monster; it takes the time scale in force when it
    // is spawned.
    EXPECT_FLOAT_EQ(battle->getRoster().getEnemies()[0]->getSpeedScale(), 0.5f);
    EXPECT_FLOAT_EQ(battle->getState().clocks.elapsed, 1.0f) << "the battle's own clock runs on";
}

TEST_F(WaveTest, RecordFieldsAreHandedToTheMonster) {
    startBattle();
    LevelMessage m = monsterRecord(static_cast<int>(EnemyType::Spider), 0, 300);
    m.isBoss = true;
    m.position = 3;  // right centre, (1136, 320)
    m.distance = 100;
    // Gold and diamonds are fractions in the record but whole numbers on the monster. They are cut
    // off, not rounded: 12.9 becomes 12 and 3.7 becomes 3.
    m.gold = 12.9f;
    m.diamond = 3.7f;
    m.scale = 0.5f;
    m.zorder = 5;
    // The lists for moving, splitting and pregnancy get 3, 2 and 1 entries, so a list handed to
    // the wrong field shows up in the size checks below.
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

    // With the second argument true the place comes from the record's clock position and distance,
    // and the {0, 0} goes unused. The last argument false puts the monster in the enemy list at
    // once instead of leaving it pending.
    Enemy* boss = battle->createEnemyWithMsg(m, true, {0, 0}, false);

    ASSERT_NE(boss, nullptr);
    ng::Size screen = ng::Director::getInstance()->getVisibleSize();
    // The distance is measured from the middle of the screen towards the clock point. On a screen
    // of 1136 by 640 that is 568 + 100, so the boss stands at (668, 320) and not at the edge point
    // (1136, 320).
    EXPECT_EQ(boss->getPosition(), (ng::Vec2{screen.width / 2 + 100, screen.height / 2}));
    EXPECT_EQ(boss->getTargetPosition(), battle->getRoster().getHomeCentre());
    // The record's zorder is a layer number, not a depth: layer 5 becomes depth 22 through the
    // mapping that layerZOrder gives.
    EXPECT_EQ(boss->getLocalZOrder(), 22);
    EXPECT_EQ(boss->getParent(), battle);
    EXPECT_TRUE(holds(battle->getRoster().getEnemies(), boss));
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
    // A boss that is listed at once also brings up the hit point bar, with its own 300 as the
    // bar's total.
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

    // The second argument false makes the given point count instead of the record's clock place.
    // The last argument true keeps the newcomer out of the enemy list for now, so a release made
    // while that list is being walked does not change it.
    Enemy* escort = battle->createEnemyWithMsg(m, false, {200, 150}, true);

    ASSERT_NE(escort, nullptr);
    EXPECT_EQ(escort->getPosition(), (ng::Vec2{200, 150}));
    EXPECT_EQ(escort->getAttackType(), EnemyAttackType::FleeAfterCatch);
    EXPECT_TRUE(battle->getRoster().getEnemies().empty());
    EXPECT_TRUE(holds(battle->getRoster().getPendingEnemies(), escort));
    EXPECT_EQ(battle->getFeedback().getHpBar(), nullptr);
    runFrames(1, kQuarter);
    // The end of the frame moves the monster from the pending list to the enemy list; it is not
    // left in both.
    EXPECT_TRUE(holds(battle->getRoster().getEnemies(), escort));
    EXPECT_TRUE(battle->getRoster().getPendingEnemies().empty());
}

// A monster made by kind (here a slime's split copy) enters the field as surely as a scripted
// one, and is logged as it is made, with the hit points and the place it starts from.
TEST_F(WaveTest, MonstersMadeByKindAreLoggedToo) {
    startBattle();
    Enemy* slime = addEnemy(EnemyType::Slime, {800, 300}, 40);
    slime->setSplitWithTimer(true);
    slime->setSplitTime(kQuarter);
    // Adding the slime logs a spawn too, so one event is the starting count and the split has to
    // add the second.
    ASSERT_EQ(events("spawn").size(), 1u) << "the slime itself";
    runFrames(1, kQuarter);  // the split
    // After the frame the copy may be pending or already listed, and this test does not care
    // which, so both lists are counted together: the slime and one copy.
    ASSERT_EQ(
        battle->getRoster().getPendingEnemies().size() + battle->getRoster().getEnemies().size(),
        2u);
    auto spawns = events("spawn");
    ASSERT_EQ(spawns.size(), 2u);
    // The same checks fit both events, because the copy gets the slime's 40 hit points in full,
    // not a share of them, and starts from the slime's own place.
    for (const auto& spawn : spawns) {
        EXPECT_EQ(spawn["kind"], static_cast<int>(EnemyType::Slime));
        EXPECT_EQ(spawn["hp"], 40);
        EXPECT_EQ(spawn["x"], 800);
        EXPECT_EQ(spawn["y"], 300);
        EXPECT_EQ(spawn["boss"], false);
    }
}

TEST_F(WaveTest, TheRecordsSizeKeepsABallMirroredOnTheLeft) {
    startBattle();
    LevelMessage m = monsterRecord(static_cast<int>(EnemyType::Ball), 0);
    m.scale = 0.5f;
    // A ball that starts on the left is mirrored by a negative x scale. Applying the record's size
    // has to keep that sign, or a plain 0.5 would turn the left ball round again. The y scale
    // stays positive.
    Enemy* left = battle->createEnemyWithMsg(m, false, {100, 300}, true);
    Enemy* right = battle->createEnemyWithMsg(m, false, {1000, 300}, true);
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    EXPECT_FLOAT_EQ(left->getScaleX(), -0.5f);
    EXPECT_FLOAT_EQ(right->getScaleX(), 0.5f);
    EXPECT_FLOAT_EQ(left->getScaleY(), 0.5f);
}

TEST_F(WaveTest, DrawingLayersMapToDepthsAroundTheDarkOverlay) {
    // Layers 1 to 4 give 16 to 19 and layers 5 to 8 give 22 to 25. The two depths between, 20 and
    // 21, belong to no layer, so a monster is clearly below or above whatever is drawn there.
    const int depths[] = {16, 17, 18, 19, 22, 23, 24, 25};
    for (int layer = 1; layer <= 8; ++layer) {
        EXPECT_EQ(WaveScheduler::layerZOrder(layer), depths[layer - 1]) << layer;
    }
    // Numbers outside 1 to 8 are clamped to the nearer end, so an odd value in a record still
    // gives a usable depth.
    EXPECT_EQ(WaveScheduler::layerZOrder(0), 16);
    EXPECT_EQ(WaveScheduler::layerZOrder(-3), 16);
    EXPECT_EQ(WaveScheduler::layerZOrder(9), 25);
}

// The other side of the kinds' range: every kind from the ghost (1) to the bull (8) enters the
// field from the level's script, each with its record's hit points.
TEST_F(WaveTest, EveryKindOfMonsterFromTheScriptSpawns) {
    startBattle();
    std::vector<LevelMessage> records;
    for (int kind = 1; kind <= 8; ++kind) {
        // The time 0.25 is where the clock stands after the start, so the first frame, which takes
        // it to 0.5, makes all eight records due together. Adding the kind to 100 ties the two
        // values to each other: kind 3 has to come with 103 hit points.
        records.push_back(monsterRecord(kind, 0.25f, 100 + kind));
    }
    setScript(records);
    runFrames(1, kQuarter);
    std::vector<std::pair<int, int>> spawned;
    for (const nlohmann::json& spawn : events("spawn")) {
        spawned.emplace_back(spawn["kind"], spawn["hp"]);
    }
    for (int kind = 1; kind <= 8; ++kind) {
        SCOPED_TRACE(kind);
        // The pair is searched for, so neither the order of the log nor further entries in it
        // matter here.
        EXPECT_NE(std::find(spawned.begin(), spawned.end(), std::pair{kind, 100 + kind}),
                  spawned.end());
    }
    EXPECT_TRUE(battle->getState().levelScript.empty());
}

TEST_F(WaveTest, RecordsOfNoKnownKindCreateNothing) {
    startBattle();
    std::size_t children = battle->getChildrenCount();
    // Kind 0 is left out on purpose, since such a record makes a rescued egg; the values here lie
    // on both sides of the range 0 to 8.
    for (int type : {9, 10, -1}) {
        SCOPED_TRACE(type);
        EXPECT_EQ(battle->createEnemyWithMsg(monsterRecord(type, 0), true, {0, 0}, false), nullptr);
    }
    EXPECT_TRUE(battle->getRoster().getEnemies().empty());
    EXPECT_TRUE(battle->getRoster().getEggs().empty());
    // The count of children is compared as well, to show that no half-made node stays on the
    // battle when nullptr comes back.
    EXPECT_EQ(battle->getChildrenCount(), children);
    EXPECT_TRUE(events("spawn").empty());
}

TEST_F(WaveTest, RescuedEggRecordWalksInFromItsClockPointToAFreeHole) {
    startBattle();
    LevelMessage rescue = monsterRecord(0, 0);
    rescue.position = 9;  // left centre

    // The egg is made and listed in the roster, yet the call returns nullptr, as it does for a
    // record of no known kind. A caller can't take nullptr as a sign that nothing was created.
    EXPECT_EQ(battle->createEnemyWithMsg(rescue, true, {0, 0}, false), nullptr);

    ASSERT_EQ(battle->getRoster().getEggs().size(), 1u);
    Egg* egg = battle->getRoster().getEggs()[0].get();
    ng::Size screen = ng::Director::getInstance()->getVisibleSize();
    EXPECT_EQ(egg->getPosition(), (ng::Vec2{0, screen.height / 2}));
    EXPECT_EQ(battle->getRoster().getFreeHoles().size(), 6u);
    EXPECT_TRUE(events("spawn").empty());

    // With no hole to walk to, the same record makes no egg, and the roster keeps just the one
    // from before.
    battle->getRoster().getFreeHoles().clear();
    battle->createEnemyWithMsg(rescue, true, {0, 0}, false);
    EXPECT_EQ(battle->getRoster().getEggs().size(), 1u) << "no hole, no egg";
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
    // The list grows like this: a; b a; b a c; b d a c; b d a c e; f b d a c e. At equal depth the
    // newcomer goes in front, as d does before a and f before b.
    std::vector<ng::RefPtr<Enemy>> expected{f, b, d, a, c, e};
    EXPECT_EQ(battle->getRoster().getEnemies(), expected);
    for (const ng::RefPtr<Enemy>& enemy : expected) {
        EXPECT_EQ(enemy->getParent(), battle);
    }

    // One pass of adjacent swaps over the whole list, whatever order it is in.
    ng::RefPtr<Enemy> deep = make(19);
    ng::RefPtr<Enemy> shallow = make(16);
    // Insertion keeps a sorted list sorted, so the test has to write a list with the deeper
    // monster first into the roster itself.
    battle->getRoster().getEnemies() = {deep, shallow};
    Enemy* middle = make(17);
    // The newcomer at 17 stands in front of 19 and 16. The pass leaves 17 and 19 as they are, then
    // swaps 19 with 16, which gives 17, 16, 19. A full sort would have put 16 first, so a single
    // pass does not repair every list that was out of order.
    EXPECT_EQ(battle->getRoster().getEnemies(),
              (std::vector<ng::RefPtr<Enemy>>{middle, shallow, deep}));

    // A pending monster is already a child of the battle at its own depth; only its place in the
    // ordered enemy list has to wait, so that list still has three entries.
    Enemy* later = battle->createEnemy(kSpiderEgg, 10, 10, {100, 100}, {568, 340}, 18, true);
    EXPECT_EQ(battle->getRoster().getEnemies().size(), 3u);
    EXPECT_EQ(battle->getRoster().getPendingEnemies().back(), later);
    EXPECT_EQ(later->getLocalZOrder(), 18);
    EXPECT_EQ(later->getParent(), battle);
}

TEST_F(WaveTest, ClockPointsAndTheMiddleFollowTheVisibleArea) {
    startBattle();
    ng::Size screen = ng::Director::getInstance()->getVisibleSize();
    // The points are worked out from the visible size, not written as numbers. An angle of 135
    // gives the middle of the right edge, while -90 gives a corner, at x 0 and full height.
    EXPECT_EQ(battle->getWaves().getMiddlePoint(), (ng::Vec2{screen.width / 2, screen.height / 2}));
    EXPECT_EQ(battle->getWaves().radToBornPoint(135), (ng::Vec2{screen.width, screen.height / 2}));
    EXPECT_EQ(battle->getWaves().radToBornPoint(-90), (ng::Vec2{0, screen.height}));
}

// The scheduler needs no battle scene, only the pieces it is given, and it places what it brings
// on the field it is given, here one that is not the screen.
TEST_F(WaveTest, OnAFieldOfItsOwnMonstersEggsAndTheBossBarKeepToThatField) {
    InsetField field;
    std::queue<LevelMessage> script;
    LevelMessage boss = monsterRecord(kSpiderEgg, 0, 300);  // right centre
    boss.isBoss = true;
    LevelMessage rescue = monsterRecord(0, 0);
    rescue.position = 9;  // left centre
    script.push(boss);
    script.push(rescue);
    // The clocks, the script, the roster and the feedback are the test's own objects and are
    // shared with the scheduler, not handed over: the scan empties the very queue checked below.
    // They are declared first and so outlive it.
    WaveScheduler waves(field.clocks, script, field.roster, field.feedback, InsetField::kRect);

    field.clocks.advance(kQuarter);
    // Both records are set for time 0, so a single scan takes them one after the other, the boss
    // first.
    waves.scanLevelMessage(kQuarter);

    const UnitRoster& roster = field.roster;
    EXPECT_TRUE(script.empty());
    ASSERT_EQ(roster.getEnemies().size(), 1u);
    // The field's edges are at x 100 and x 700 and its middle is at height 200. A point taken from
    // the screen instead would be somewhere else, which is what tells the two apart.
    EXPECT_EQ(roster.getEnemies()[0]->getPosition(), ng::Vec2(700, 200));
    EXPECT_EQ(roster.getEnemies()[0]->getParent(), field.stage.get());
    ASSERT_EQ(roster.getEggs().size(), 1u);
    EXPECT_EQ(roster.getEggs()[0]->getPosition(), ng::Vec2(100, 200));
    EXPECT_EQ(roster.getEggs()[0]->getTargetPosition(), InsetField::kHole);
    ng::ProgressTimer* bar = field.feedback.getHpBar();
    ASSERT_NE(bar, nullptr);
    ng::Size frame = bar->getParent()->getContentSize();
    // The bar is a child of a frame, and the frame is what gets placed. Half the frame's size and
    // a margin of 10 are taken off the field's right edge at 700 and its upper edge at 350.
    EXPECT_EQ(bar->getParent()->getPosition(),
              ng::Vec2(700 - frame.width / 2 - 10, 350 - frame.height / 2 - 10));
    EXPECT_EQ(waves.getMiddlePoint(), ng::Vec2(400, 200));
}

TEST_F(WaveTest, EndlessBossesComeOneSecondAfterTheLastAndGrowEachPass) {
    startBattle(0);
    const std::vector<LevelMessage>& bosses = battle->getWaves().getEndless().bosses;
    // At least two bosses are needed, because the cases below expect record 1 to come up again
    // after a full pass.
    ASSERT_GE(bosses.size(), 2u);
    int n = static_cast<int>(bosses.size());
    ASSERT_EQ(battle->getRoster().getEnemies().size(), 1u)
        << "the first boss comes in the first frame";
    EXPECT_EQ(battle->getRoster().getEnemies()[0]->getHp(), bosses[0].health * 2);
    EXPECT_EQ(battle->getWaves().getEndless().bossCount, 1);
    EXPECT_FALSE(battle->getWaves().getEndless().bossPending);

    // Five seconds are more than the one second of waiting, so it is the pending flag that holds
    // the next boss back here, not the time.
    battle->getWaves().scanEndlessMessage(5);
    EXPECT_EQ(battle->getRoster().getEnemies().size(), 1u) << "no boss while none is pending";

    battle->getWaves().getEndless().bossPending = true;
    // The timer starts from 0 again, so time from the earlier scan cannot count. Three scans make
    // 0.75 and the fourth reaches 1.0, where the boss comes. Reaching the time is enough here,
    // unlike for the records of a level's script.
    battle->getWaves().getEndless().bossTimer = 0;
    for (int i = 0; i < 3; ++i) {
        battle->getWaves().scanEndlessMessage(kQuarter);
    }
    EXPECT_EQ(battle->getRoster().getEnemies().size(), 1u);
    battle->getWaves().scanEndlessMessage(kQuarter);  // one second
    ASSERT_EQ(battle->getRoster().getEnemies().size(), 2u);
    EXPECT_EQ(battle->getWaves().getEndless().bossCount, 2);
    EXPECT_FALSE(battle->getWaves().getEndless().bossPending);
    EXPECT_FLOAT_EQ(battle->getWaves().getEndless().bossTimer, 0);

    struct Case {
        int bossCount;
        int record;
        int factor;
    } const cases[] = {{n, 0, 3}, {n + 1, 1, 3}, {2 * n + 1, 1, 4}};
    // The count so far picks the record by its remainder, and each full pass adds one to the
    // health factor, which starts at 2. With five bosses, a count of 5 gives record 0 at 3 times
    // its health, 6 gives record 1 at 3 times, and 11 gives record 1 at 4 times.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bossCount);
        battle->getWaves().getEndless().bossCount = c.bossCount;
        battle->getWaves().getEndless().bossPending = true;
        // With the timer already at one second, a scan of zero length is enough to bring the boss.
        battle->getWaves().getEndless().bossTimer = 1;
        battle->getWaves().scanEndlessMessage(0);
        int hp = bosses[static_cast<std::size_t>(c.record)].health * c.factor;
        EXPECT_EQ(events("spawn").back()["hp"], hp);
        EXPECT_EQ(battle->getFeedback().getBossMaxHp(), hp) << "the bar shows the new total";
        EXPECT_EQ(battle->getWaves().getEndless().bossCount, c.bossCount + 1);
    }
}

TEST_F(WaveTest, RescuedEggWeaponIsDrawnFromTenSlots) {
    PlayerProfile* resources = PlayerProfile::getInstance();
    resources->setCurWeapon(2);
    resources->setUserWeaponLevel(1, 1);
    resources->setUserWeaponLevel(2, 3);
    startBattle();
    // Weapon 2 equipped, 1 and 2 owned.
    const int slots[10] = {2, 2, 2, 2, 2, 0, 1, 2, 0, 0};
    // Slots 0 to 4 give the equipped weapon and slots 5 to 9 give 0, 1, 2, 0 and 0. So weapon 2
    // has six chances in ten, weapon 0 has three and weapon 1 has one.
    std::vector<bool> seen(10, false);
    ng::RandomSource& random = ng::RandomSource::getInstance();
    for (long seed = 1; seed < 200; ++seed) {
        // Seeding twice with the same number replays the same draw: the first time shows the slot,
        // the second lets randomWeapon draw it. This works only as long as randomWeapon decides by
        // its first draw, taken from ten.
        random.seed(seed);
        int slot = random.below(10);
        seen[static_cast<std::size_t>(slot)] = true;
        random.seed(seed);
        EXPECT_EQ(static_cast<int>(battle->getRoster().randomWeapon()), slots[slot])
            << "seed " << seed;
    }
    EXPECT_EQ(std::count(seen.begin(), seen.end(), true), 10) << "every slot was drawn";
}

TEST_F(WaveTest, SpeedChangesReachListedMonstersNotPendingOnes) {
    startBattle();
    Enemy* listed = addEnemy(EnemyType::Ghost, {100, 100});
    Enemy* pending = battle->createEnemy(static_cast<int>(EnemyType::Ghost), 10, 10, {100, 100},
                                         {0, 0}, 16, true);
    // The change goes to the monsters in the enemy list at this moment. The pending one keeps the
    // speed of 1 that it was made with.
    battle->getWaves().setEnemySpeedScale(0.5f);
    EXPECT_FLOAT_EQ(listed->getSpeedScale(), 0.5f);
    EXPECT_FLOAT_EQ(pending->getSpeedScale(), 1.0f);
}

// --- Skill queues ---

SkillMessage skillShot(Egg* egg, WeaponType weapon, float time, ng::Vec2 target, int param = 0,
                       int radius = 0) {
    // The handle is weak, so a queued shot does not keep its egg alive, and the scan has to cope
    // with an egg that is gone. The meaning of param depends on the weapon: an angle for the two
    // guns, the blast radius for the rocket and a sideways shift for the beam.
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
    ng::Vec2 p = battle->getRoster().getHomeCentre();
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
        // Time 0 is already past once a battle has started, so a direct scan fires the shot, and
        // no frame runs in which it could move or hit before it is checked.
        battle->getSkills().queueShot(skillShot(egg, c.weapon, 0, target, c.param, c.radius));
        battle->getSkills().scanSkillMessage();
        EXPECT_TRUE(battle->getSkills().getSkillMessages().empty());
        ASSERT_EQ(battle->getRoster().getBullets().size(), 1u);
        Bullet* shot = battle->getRoster().getBullets()[0].get();
        EXPECT_EQ(shot->getBulletType(), c.kind);
        EXPECT_EQ(shot->getDamage(), 70);
        EXPECT_EQ(shot->getCreator(), egg);
        // The blast is born on its target and has no flight. The beam's aim runs along (-300,
        // 100), whose left side is (-100, -300); at a length of 100 that is about (-31.6, -94.9).
        // The same shift is added to both ends, so the beam moves sideways without turning.
        EXPECT_THAT(shot->getBornPosition(), Vec2Near(c.born));
        EXPECT_THAT(shot->getTargetPosition(), Vec2Near(c.aim));
        // The guns come out with 50 though their messages say 0, the rocket takes its param of 80,
        // and the beam takes the message's radius of 30.
        EXPECT_EQ(shot->getRadius(), c.shotRadius);
        // The scene and the roster each hold the shot. Both have to let go, or the next weapon's
        // check for exactly one bullet would fail.
        shot->removeFromParent();
        battle->getRoster().getBullets().clear();
    }
}

TEST_F(WaveTest, SkillShotsFireStrictlyAfterTheirTimeOnTheUnscaledClock) {
    startBattle();  // elapsed 0.25
    Egg* egg = addEgg(battle->getRoster().getHomeCentre());
    battle->getState().clocks.timeScale = 0.5f;  // the ice does not slow a skill
    ng::Vec2 target{100, 500};
    battle->getSkills().queueShot(skillShot(egg, WeaponType::Rocket, 0.75f, target, 40));
    battle->getSkills().queueShot(skillShot(egg, WeaponType::Rocket, 0.5f, target, 40));

    runFrames(1, kQuarter);  // 0.5: neither is due
    EXPECT_EQ(battle->getSkills().getSkillMessages().size(), 2u);
    // On the scaled clock the time would be only 0.25 + 2 * 0.125 = 0.5 here and nothing would
    // fire, so this frame is the one that tells the two clocks apart.
    runFrames(1, kQuarter);  // 0.75: the later-queued one is due and fires past the first
    ASSERT_EQ(battle->getSkills().getSkillMessages().size(), 1u);
    EXPECT_FLOAT_EQ(battle->getSkills().getSkillMessages()[0].time, 0.75f);
    EXPECT_EQ(battle->getRoster().getBullets().size(), 1u);
    runFrames(1, kQuarter);
    EXPECT_TRUE(battle->getSkills().getSkillMessages().empty());
}

TEST_F(WaveTest, AnEggNotReadyHoldsBackEveryLaterSkillShot) {
    startBattle();
    ng::Vec2 home = battle->getRoster().getHomeCentre();
    Egg* caught = addEgg(home, EggStatus::Caught);
    Egg* ready = addEgg(home + ng::Vec2{50, 0});
    ng::Vec2 target{100, 500};
    const auto& queue = battle->getSkills().getSkillMessages();
    // The caught egg's shot is put in the middle. The one before it fires, the scan stops at it,
    // and the one behind it waits although its own egg is ready. A shot that is merely not due yet
    // does not block the queue in this way.
    battle->getSkills().queueShot(skillShot(ready, WeaponType::Rocket, 0, target, 40));
    battle->getSkills().queueShot(skillShot(caught, WeaponType::Rocket, 0, target, 40));
    battle->getSkills().queueShot(skillShot(ready, WeaponType::Rocket, 0, target, 40));

    battle->getSkills().scanSkillMessage();
    EXPECT_EQ(battle->getRoster().getBullets().size(), 1u);
    ASSERT_EQ(queue.size(), 2u);
    EXPECT_EQ(queue[0].egg.get(), caught);

    battle->getSkills().scanSkillMessage();
    EXPECT_EQ(battle->getRoster().getBullets().size(), 1u) << "still held back";

    // Once the caught egg is gone with its messages, the other egg's shot fires.
    caught->setStatus(EggStatus::Dead);
    // The collection is what takes the dead egg's messages out of the queue, so it has to run
    // before the scan.
    battle->getCollisions().collectGarbage();
    battle->getSkills().scanSkillMessage();
    EXPECT_EQ(battle->getRoster().getBullets().size(), 2u);
    EXPECT_TRUE(queue.empty());
}

TEST_F(WaveTest, ASkillShotWhoseEggVanishedIsDroppedNotLeftBlocking) {
    startBattle();
    ng::Vec2 home = battle->getRoster().getHomeCentre();
    Egg* vanished = addEgg(home);
    Egg* ready = addEgg(home + ng::Vec2{50, 0});
    const auto& queue = battle->getSkills().getSkillMessages();
    battle->getSkills().queueShot(skillShot(vanished, WeaponType::Rocket, 0, {100, 500}, 40));
    battle->getSkills().queueShot(skillShot(ready, WeaponType::Rocket, 0, {100, 500}, 40));
    // The egg is removed by hand and not by the garbage collection, so its message stays in the
    // queue with nothing behind it. The scene, the roster and the autorelease pool all have to let
    // go before the handle expires. It is the roster's first egg because it was added first.
    vanished->removeFromParent();
    battle->getRoster().getEggs().erase(battle->getRoster().getEggs().begin());
    ng::AutoreleasePool::getInstance().clear();  // nothing holds the egg any more: it is freed
    ASSERT_TRUE(queue[0].egg.expired());

    battle->getSkills().scanSkillMessage();

    EXPECT_TRUE(queue.empty());
    // One scan drops the dead message and goes on to the next, so the single bullet is the other
    // egg's.
    ASSERT_EQ(battle->getRoster().getBullets().size(), 1u);
    EXPECT_EQ(battle->getRoster().getBullets()[0]->getCreator(), ready);
}

TEST_F(WaveTest, SkillEndsWhenItsTimeIsReachedEvenForAnEggNotReady) {
    startBattle();  // elapsed 0.25
    Egg* egg = addEgg(battle->getRoster().getHomeCentre(), EggStatus::Ready, WeaponType::Lazer);
    egg->setEnergyFull();
    egg->useSkill(2, false, 1, 0.5f);
    ASSERT_TRUE(egg->isUsingSkill());
    // The status changes after the skill has begun. Ending a skill pays no heed to it, while a
    // shot waits for its egg to be ready; otherwise a fainted egg would stay in its skill.
    egg->setStatus(EggStatus::Fainted);
    const auto& queue = battle->getSkills().getNormalMessages();
    NormalMessage now;
    now.egg = ng::WeakHandle<Egg>(egg);
    now.time = 0.25f;  // reached exactly
    NormalMessage later = now;
    later.time = 0.5f;
    // The later end is queued first, so the other one has to be handled past it. The clock stands
    // at exactly 0.25, which is enough to end a skill, whereas a shot set for that time would
    // still wait.
    battle->getSkills().queueEnd(later);
    battle->getSkills().queueEnd(now);

    battle->getSkills().scanNormalMessage();

    EXPECT_FALSE(egg->isUsingSkill());
    ASSERT_EQ(queue.size(), 1u);
    EXPECT_FLOAT_EQ(queue[0].time, 0.5f);
}

}  // namespace

}  // namespace nestguard

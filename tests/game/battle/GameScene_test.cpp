#include "game/battle/GameScene.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "engine/base/Clock.h"
#include "engine/base/RandomSource.h"
#include "engine/base/Ref.h"
#include "engine/director/Director.h"
#include "engine/render/SdlRenderer.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Helper.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "game/battle/PauseScene.h"
#include "game/battle/ScoreDialog.h"
#include "game/foundation/DataTables.h"
#include "game/foundation/LogSender.h"
#include "game/foundation/PlayerProfile.h"
#include "game/units/Enemy.h"
#include "support/BattleSceneTest.h"
#include "support/RenderTestKit.h"

namespace nestguard {

namespace {

constexpr ng::Vec2 kCentre{568, 340};  // the home centre on a 1136 x 640 screen
// The set-up test asserts that the button's box contains this point, so the taps made here
// elsewhere do hit the button.
constexpr ng::Vec2 kPauseButton{43, 597};
constexpr ng::Vec2 kResumeButton{676, 300};  // in the pause dialog

class GameSceneTest : public BattleSceneTest {
protected:
    PlayerProfile& profile() const { return *PlayerProfile::getInstance(); }

    // The first child of the top scene is the layer being played: the battle itself, or the pause
    // layer while paused. After a change of the scene stack, the back-key test lets a frame pass
    // before asking for it.
    ng::Node* runningLayer() const {
        return ng::Director::getInstance()->getRunningScene()->getChildren().at(0);
    }
    // Finds the dialog by its type among the battle's direct children. It is null while no result
    // is shown, so callers assert on it before reading the panel.
    ScoreDialog* resultDialog() const {
        for (ng::Node* child : battle->getChildren()) {
            if (auto* dialog = dynamic_cast<ScoreDialog*>(child)) {
                return dialog;
            }
        }
        return nullptr;
    }
    // Matches the z order exactly and keeps the child order; nodes nested deeper than the battle's
    // own children are not found.
    std::vector<ng::Node*> childrenAt(int z) const {
        std::vector<ng::Node*> found;
        for (ng::Node* child : battle->getChildren()) {
            if (child->getLocalZOrder() == z) {
                found.push_back(child);
            }
        }
        return found;
    }
};

TEST_F(GameSceneTest, SetUpPlacesHolesFirstEggOverlaysAndHud) {
    // Horn ids start at 101 and the state arrays at 0, so 102 lands in index 1 and 105 in index 4.
    // The gap between them shows whether icons close up, and the different counts, 1 and 3, show
    // that each label reads its own horn.
    profile().setHornNumber(102, 1);
    profile().setHornNumber(105, 3);
    startBattle(1);

    // The first egg holds the centre hole; the other six are free, in their fixed order.
    const std::vector<ng::Vec2> free{{518, 340}, {618, 340}, {543, 390},
                                     {593, 390}, {543, 290}, {593, 290}};
    EXPECT_EQ(battle->getRoster().getHomeCentre(), kCentre);
    EXPECT_EQ(battle->getRoster().getFreeHoles(), free);
    ASSERT_EQ(battle->getRoster().getEggs().size(), 1u);
    EXPECT_EQ(egg()->getTargetPosition(), kCentre);
    EXPECT_EQ(egg()->getPosition(), kCentre);
    EXPECT_EQ(egg()->getWeaponType(), WeaponType::Normal);
    auto eggEvents = events("egg");
    ASSERT_EQ(eggEvents.size(), 1u);
    EXPECT_EQ(eggEvents[0]["weapon"], 0);
    EXPECT_EQ(eggEvents[0]["level"], 1);
    EXPECT_EQ(eggEvents[0]["x"], 568);
    EXPECT_EQ(eggEvents[0]["y"], 340);

    // Only the owned horns have icons, closing up from the left.
    for (int i : {0, 2, 3}) {
        EXPECT_EQ(battle->getState().hornIcons[i].get(), nullptr) << i;
        EXPECT_FALSE(battle->getState().hornUsable[i]) << i;
    }
    ASSERT_NE(battle->getState().hornIcons[1].get(), nullptr);
    ASSERT_NE(battle->getState().hornIcons[4].get(), nullptr);
    // Places go by owned icon, 100 apart: the second owned horn sits at 20 + 1 x 100 = 120,
    // although its index is 4. Placing by index would put it at 420.
    EXPECT_EQ(battle->getState().hornIcons[1].get()->getPosition(), ng::Vec2(20, 20));
    EXPECT_EQ(battle->getState().hornIcons[4].get()->getPosition(), ng::Vec2(120, 20));
    EXPECT_EQ(battle->getState().hornIcons[4].get()->getScale(), 0.5f);
    EXPECT_EQ(battle->getState().hornIcons[4].get()->getLocalZOrder(), GameScene::kHudZ);
    EXPECT_TRUE(battle->getState().hornUsable[1]);
    EXPECT_EQ(battle->getState().hornCounts[4], 3);
    // Each icon says how many of its horn the player holds, on the icon.
    for (int i : {1, 4}) {
        ng::Sprite* icon = battle->getState().hornIcons[i].get();
        auto* count = dynamic_cast<ng::Label*>(icon->getChildByName("count"));
        ASSERT_NE(count, nullptr) << i;
        EXPECT_EQ(count->getString(), std::to_string(battle->getState().hornCounts[i])) << i;
        // The label is a child of the icon, so its box is in the icon's own unscaled coordinates.
        // That is why it is held against the content size and not against the icon's box, which is
        // drawn at half scale.
        ng::Rect box = count->getBoundingBox();
        ng::Size size = icon->getContentSize();
        EXPECT_TRUE(box.getMinX() >= 0 && box.getMaxX() <= size.width && box.getMinY() >= 0 &&
                    box.getMaxY() <= size.height)
            << i;
    }

    ASSERT_NE(battle->getState().pauseButton.get(), nullptr);
    EXPECT_EQ(battle->getState().pauseButton.get()->getLocalZOrder(), GameScene::kHudZ);
    EXPECT_TRUE(battle->getState().pauseButton.get()->getBoundingBox().containsPoint(kPauseButton));

    // The background fills the screen; only the dark overlay is shown at first.
    auto backgrounds = childrenAt(GameScene::kBackgroundZ);
    ASSERT_EQ(backgrounds.size(), 1u);
    ng::Rect box = backgrounds[0]->getBoundingBox();
    // The picture is scaled to the screen, so its size is compared with a small tolerance, while
    // its origin has to be exact.
    EXPECT_NEAR(box.size.width, 1136, 0.01f);
    EXPECT_NEAR(box.size.height, 640, 0.01f);
    EXPECT_EQ(box.origin, ng::Vec2(0, 0));
    EXPECT_TRUE(battle->getState().darkOverlay.get()->isVisible());
    EXPECT_EQ(battle->getState().darkOverlay.get()->getLocalZOrder(), GameScene::kDarkOverlayZ);
    for (ng::Node* overlay :
         {battle->getState().flashOverlay.get(), battle->getState().iceOverlay.get(),
          battle->getState().glowOverlay.get()}) {
        EXPECT_FALSE(overlay->isVisible());
        EXPECT_EQ(overlay->getLocalZOrder(), GameScene::kLightOverlayZ);
        EXPECT_EQ(overlay->getPosition(), ng::Vec2(568, 320));
        // The corner picture covers the top-right quarter of the screen.
        EXPECT_NEAR(overlay->getBoundingBox().size.width, 568, 0.01f);
    }
    EXPECT_TRUE(battle->getState().inputEnabled);
    EXPECT_FALSE(battle->getState().endless);
}

// An SDL software renderer on a surface of the design size; goes after the renderer drawing
// with it (a base class made first).
struct SoftwareOutput {
    // Members are initialised in the order they are declared, and the renderer needs the surface,
    // so the surface has to stay first.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, 1136, 640, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
    // The renderer draws into the surface, so it is destroyed before the surface is freed.
    ~SoftwareOutput() {
        SDL_DestroyRenderer(sdl);
        SDL_FreeSurface(surface);
    }
};

// SDL's software renderer, but one that cannot clip: the battle then draws its plain
// background and the whole darkness over everything, as a frame was always drawn.
class UnclippedRenderer : private SoftwareOutput, public ng::SdlRenderer {
public:
    // Base classes are built in the order they are listed and destroyed in reverse, so the SDL
    // renderer exists before SdlRenderer receives it and outlives it. Held as a data member, the
    // output would be built after the base, and its pointer would be read before it was set.
    UnclippedRenderer() : ng::SdlRenderer(SoftwareOutput::sdl) {}
    bool canClip() const override { return false; }
};

TEST_F(GameSceneTest, TheDarknessFallsOnceOnUnitsAndFieldAlike) {
    startBattle(1, emptyScript);
    // Monsters overlapping one another and the eggs, so that their boxes overlap too.
    const ng::Vec2 places[] = {{300, 200}, {340, 230}, {568, 360}, {900, 500}, {1100, 620}};
    for (ng::Vec2 place : places) {
        ASSERT_NE(battle->createEnemy(static_cast<int>(EnemyType::Spider), 100, 0, place, place, 16,
                                      false),
                  nullptr);
    }
    // The battle is updated once here. After this the test calls drawScene alone, so both
    // renderers are given the same battle to draw.
    ng::Director::getInstance()->mainLoop(kFrame);
    ASSERT_TRUE(battle->getState().darkOverlay.get()->isVisible());

    auto clipped = ng::SdlRenderer::createSoftware(1136, 640);
    UnclippedRenderer unclipped;
    ng::Director* director = ng::Director::getInstance();
    // Twice: the second frame draws from the pictures the first one made.
    for (int frame = 0; frame < 2; ++frame) {
        director->drawScene(*clipped);
        director->drawScene(unclipped);
    }
    // Captured after the loop, so the comparison is made on the second frame, the one drawn from
    // pictures already made.
    std::shared_ptr<ng::Texture> shown = clipped->captureFrame();
    std::shared_ptr<ng::Texture> reference = unclipped.captureFrame();
    // Differences are counted and checked once: a real mismatch then gives one failure with a
    // number instead of up to 1136 x 640 = 727,040 separate ones.
    int differing = 0;
    for (int y = 0; y < 640; ++y) {
        for (int x = 0; x < 1136; ++x) {
            // The darkness laid into the background rounds a little differently.
            differing +=
                rendertest::near(shown->pixelAt(x, y), reference->pixelAt(x, y), 2) ? 0 : 1;
        }
    }
    EXPECT_EQ(differing, 0);
}

TEST_F(GameSceneTest, TheGuidedFirstBattleHasNoPauseButtonLendsWeaponsAndWaits) {
    startBattle(500);
    EXPECT_EQ(battle->getState().pauseButton.get(), nullptr);
    EXPECT_FALSE(battle->getState().inputEnabled);
    // Both ends of the weapon range are included. Level 1 here beside level 0 in the profile below
    // shows that the loan exists in the battle's fire control and is not written to the player's
    // save.
    for (int w = ItemId::kFirstWeapon; w <= ItemId::kLastWeapon; ++w) {
        EXPECT_EQ(battle->getFireControl().getWeaponLevel(w), 1) << w;
    }
    EXPECT_EQ(profile().getUserWeaponLevel(3), 0) << "the profile is not touched";
}

TEST_F(GameSceneTest, AFixedSeedMakesTheBattleRepeatEventForEvent) {
    // Plays one battle and returns every event logged so far, not just its own. The seed is set
    // before the battle starts, because the start event already reports it and anything random
    // after it depends on it.
    auto play = [this] {
        ng::RandomSource::getInstance().seed(4242);
        startBattle(5);
        runFrames(600);
        tap({800, 500});
        runFrames(300);
        std::vector<nlohmann::json> log;
        for (nlohmann::json event : events()) {
            // The frame number is dropped so that the two plays are compared by the content and
            // order of their events alone.
            event.erase("frame");
            log.push_back(event);
        }
        ng::Director::getInstance()->reset();
        return log;
    };
    auto first = play();
    std::size_t firstCount = first.size();
    auto second = play();
    // The log still holds the first play, so the second result begins with a copy of it. With 50
    // events from the first play, the first 50 entries are cut and the rest is what the second
    // battle logged.
    second.erase(second.begin(), second.begin() + static_cast<long>(firstCount));

    // Two empty logs would be equal as well, so the test first makes sure that something was
    // logged, and further down that monsters came.
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first.front()["event"], "battle_start");
    EXPECT_EQ(events("battle_start").at(0)["seed"], 4242);
    EXPECT_EQ(events("battle_start").at(0)["level"], 5);
    EXPECT_FALSE(events("spawn").empty()) << "the script brought monsters";
    EXPECT_EQ(first, second);
}

TEST_F(GameSceneTest, AnEmptyScriptWithAReadyEggIsWonInTheFirstFrameAfterTwoSeconds) {
    profile().setUserGameLevel(1);
    startBattle(1, emptyScript);
    runFrames(7, 0.25f);  // 1/60 + 7 x 0.25 s: still inside the grace period
    EXPECT_EQ(egg()->getStatus(), EggStatus::Ready);
    EXPECT_TRUE(events("battle_end").empty());
    // The clock stands at about 0.017 + 1.75 = 1.767 s here; the end test does not act until it
    // has passed 2 s.
    EXPECT_LE(battle->getState().clocks.elapsed, 2.0f);

    // The eighth step brings the clock to about 2.017 s, the first frame beyond the grace period,
    // and the win has to come in that very frame.
    runFrames(1, 0.25f);
    auto ends = events("battle_end");
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0]["level"], 1);
    EXPECT_EQ(ends[0]["result"], "win");
    // The boss count belongs to the endless mode's report; the endless test below expects it
    // there.
    EXPECT_FALSE(ends[0].contains("bosses"));
    EXPECT_TRUE(battle->getState().ended);
    EXPECT_FALSE(battle->getState().inputEnabled);
    EXPECT_EQ(profile().getUserGameLevel(), 2);

    // The battle stands still once it has ended.
    float stopped = battle->getState().clocks.elapsed;
    runFrames(10);
    // Exact equality is right for these floats: a stopped clock adds nothing, so no rounding can
    // creep in.
    EXPECT_EQ(battle->getState().clocks.elapsed, stopped);
}

TEST_F(GameSceneTest, ALoneWalkingEggDoesNotKeepTheBattleAlive) {
    startBattle(1, [](GameScene& scene) {
        emptyScript(scene);
        // The front egg is the one the set-up placed in the centre hole. With it caught, the egg
        // created next is the only one left to keep the battle going.
        scene.getRoster().getEggs().front()->setStatus(EggStatus::Caught);
        // A rescued egg walking in from the corner: over 3 s on its way.
        scene.getRoster().createEgg(WeaponType::Normal, 1, {0, 0});
    });
    runFrames(7, 0.25f);
    EXPECT_TRUE(events("battle_end").empty()) << "no end test in the first two seconds";
    ASSERT_EQ(battle->getRoster().getEggs().size(), 1u) << "the caught egg has been removed";
    EXPECT_EQ(egg()->getStatus(), EggStatus::Walking);

    runFrames(1, 0.25f);
    auto ends = events("battle_end");
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0]["result"], "loss");
    EXPECT_FALSE(battle->getState().inputEnabled);
    EXPECT_FALSE(egg()->isVisible()) << "units are hidden under the result";
}

TEST_F(GameSceneTest, TheBattleEndsOnlyOnce) {
    profile().setUserGameLevel(5);
    startBattle(5, emptyScript);
    // Nine steps of 0.25 s make at least 2.25 s, past the grace period, so the empty script has
    // been won before the direct calls below.
    runFrames(9, 0.25f);
    ASSERT_EQ(events("battle_end").size(), 1u);
    // Both calls come after the win and must change nothing. A second win would raise the level
    // from 5 to 7 instead of 6, and a loss would hide the eggs, which the last check looks at.
    battle->gameOver();
    battle->gameWin();
    runFrames(5);
    EXPECT_EQ(events("battle_end").size(), 1u);
    EXPECT_EQ(profile().getUserGameLevel(), 6) << "raised once";
    EXPECT_TRUE(battle->getRoster().getEggs().front()->isVisible()) << "the loss did not take over";
}

// However the battle ends (its last egg caught, or its boss removed while the script still
// runs), touches no longer fire and nothing enters the field any more, not even from timed
// actions already under way: here the hatch of a spider egg.
TEST_F(GameSceneTest, EveryEndOfTheBattleStopsInputAndSpawning) {
    // Each row brings about the end through a unit's status, and the battle has to notice it by
    // itself in the next frames. The function is given both scene and boss, so either can be the
    // cause.
    struct Case {
        const char* what;
        std::function<void(GameScene&, Enemy& boss)> end;
        const char* result;
    };
    const Case cases[] = {
        {"the last egg caught",
         [](GameScene& scene, Enemy&) {
             scene.getRoster().getEggs().front()->setStatus(EggStatus::Caught);
         },
         "loss"},
        {"the boss removed", [](GameScene&, Enemy& boss) { boss.setStatus(EnemyStatus::Dead); },
         "win"},
    };
    LevelMessage spider;
    spider.monsterType = static_cast<int>(EnemyType::Spider);
    spider.health = 10;
    spider.speed = 50;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        startBattle(5, quietField);
        runUntilReady();
        runFrames(120);  // past the end tests' grace period
        Enemy* boss = battle->createEnemy(static_cast<int>(EnemyType::Ghost), 100, 1, {1000, 600},
                                          kCentre, 16, false);
        boss->setIsBoss(true);
        Enemy* brood = battle->createEnemy(static_cast<int>(EnemyType::SpiderEgg), 100, 0,
                                           {900, 150}, kCentre, 16, false);
        brood->setSplitEnemys({spider, spider});
        brood->setSplitWithTimer(true);
        brood->setSplitTime(0.1f);
        // The split timer of 0.1 s has to run out before the battle ends, so that the spiders come
        // from an action already under way and not from one that never started.
        runFrames(30);  // the hatch has begun; its brood is due 1.1 s later
        c.end(*battle, *boss);
        runFrames(2);
        ASSERT_TRUE(battle->getState().ended);
        // The log keeps the end of the earlier row too, so the last entry is the one to read.
        EXPECT_EQ(events("battle_end").back()["result"], c.result);
        // Counts are taken once the battle has ended, because the log already holds spawns and
        // sounds from before. Later checks ask that the counts stay the same, not that they are
        // zero.
        std::size_t spawns = events("spawn").size();
        std::size_t sounds = events("sound").size();

        runFrames(90);
        // Without this the test could pass just because the hatch had not come yet; the dead
        // spider egg proves that its moment went by without spawning anything.
        EXPECT_EQ(brood->getStatus(), EnemyStatus::Dead) << "the hatch has played out";
        EXPECT_EQ(events("spawn").size(), spawns);
        EXPECT_TRUE(battle->getRoster().getPendingEnemies().empty());
        EXPECT_FALSE(battle->getState().inputEnabled);
        tap({800, 500});
        EXPECT_TRUE(battle->getRoster().getBullets().empty());
        // The count was taken before the hatch and before the tap, so neither of them may have
        // made a sound.
        EXPECT_EQ(events("sound").size(), sounds);
        ng::Director::getInstance()->reset();
    }
}

TEST_F(GameSceneTest, WinningRaisesProgressAndDropsOnlyForTheNewestLevel) {
    // One row is one win: the level played, the newest level before it and whether the last level
    // had been finished, then the expected progress and rewards. In the second row, level 3 with 5
    // as the newest, progress stays at 5, the 120 gold is kept, the 7 diamonds fall to 0 and
    // nothing drops.
    struct Case {
        int level;
        int newest;
        bool lastFinished;
        int newestAfter;
        bool drops;
        bool diamondsPaid;
    };
    const Case cases[] = {
        {5, 5, false, 6, true, true},     // the newest level: progress, drops, diamonds
        {3, 5, false, 5, false, false},   // an old level: gold only
        {60, 60, false, 60, true, true},  // the last level, first clear: the dialog keeps 60
        {60, 60, true, 60, false, true},  // the last level again: diamonds still paid
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level * 100 + c.newest);
        profile().setUserGameLevel(c.newest);
        profile().setFinishLastLevel(c.lastFinished);
        // The scene is created without being started and won by a direct call, so no frame runs
        // and the rewards are exactly what the test puts in. The RefPtr keeps the scene alive for
        // its row.
        ng::RefPtr<GameScene> scene = GameScene::create(c.level);
        scene->getState().rewards.earnedGold += 120;
        scene->getState().rewards.earnedDiamond += 7;
        scene->gameWin();

        EXPECT_EQ(profile().getUserGameLevel(), c.newestAfter);
        EXPECT_EQ(scene->getState().rewards.earnedGold, 120);
        EXPECT_EQ(scene->getState().rewards.earnedDiamond, c.diamondsPaid ? 7 : 0);
        std::vector<int> expectedDrops;
        if (c.drops) {
            // The expected list is read from the same table as the game data, so a change of the
            // data does not break the test. It must not be empty, or a win that dropped nothing
            // would pass unnoticed.
            expectedDrops = DataTables::getInstance()->getEquipDrops(c.level);
            EXPECT_FALSE(expectedDrops.empty());
        }
        EXPECT_EQ(scene->getState().rewards.drops, expectedDrops);
        // Progress cannot pass 60, so the level number does not tell a first clear from a repeat.
        // The finished flag does: it decides the drops in the last two rows and is set after both.
        if (c.level == 60) {
            EXPECT_TRUE(profile().isFinishLastLevel());
        }
        auto end = events("battle_end").back();
        EXPECT_EQ(end["result"], "win");
        EXPECT_EQ(end["gold"], 120);
        EXPECT_EQ(end["diamond"], c.diamondsPaid ? 7 : 0);
    }
}

TEST_F(GameSceneTest, AConsolationHornOnlyOnTheFirstHornLevelsWhileNewestAndWithoutOne) {
    // A horn is given when three conditions meet: level 3 or 4, that level still the newest, and
    // no horn 101 owned. The first two rows meet them all; each later row breaks one, such as {3,
    // 4, 0, 0}, where level 3 is no longer the newest.
    struct Case {
        int level;
        int newest;
        int hornsBefore;
        int hornsAfter;
    };
    const Case cases[] = {
        {3, 3, 0, 1}, {4, 4, 0, 1},  // stuck on a horn level with no summon horn
        {3, 3, 2, 2},                // already owns one
        {3, 4, 0, 0}, {4, 5, 0, 0},  // replaying an old level
        {5, 5, 0, 0}, {2, 2, 0, 0},  // other levels
    };
    for (const Case& c : cases) {
        // Level and newest level packed into one number for the failure message: level 3 with
        // newest 4 prints 304.
        SCOPED_TRACE(c.level * 100 + c.newest);
        profile().setUserGameLevel(c.newest);
        profile().setHornNumber(101, c.hornsBefore);
        ng::RefPtr<GameScene> scene = GameScene::create(c.level);
        scene->gameOver();
        EXPECT_EQ(profile().getHornNumber(101), c.hornsAfter);
        EXPECT_EQ(profile().getUserGameLevel(), c.newest);
        EXPECT_EQ(events("battle_end").back()["result"], "loss");
    }
}

TEST_F(GameSceneTest, EndlessModeIsNeverWonAndReportsItsBossesWhenLost) {
    startBattle(0);
    EXPECT_TRUE(battle->getState().endless);
    ASSERT_FALSE(battle->getWaves().getEndless().bosses.empty());
    EXPECT_EQ(battle->getWaves().getEndless().bossCount, 1)
        << "the first boss comes in the first frame";
    // Take the boss off the field: an empty field does not end an endless run.
    battle->getWaves().getEndless().bossPending = false;
    for (const auto& enemy : battle->getRoster().getEnemies()) {
        enemy->removeFromParent();
    }
    // Taking the nodes off the scene does not shorten the roster's list, so it is emptied
    // separately.
    battle->getRoster().getEnemies().clear();
    // 12 x 0.25 s is 3 s, well past the point where an ordinary level with an empty field and a
    // ready egg is won.
    runFrames(12, 0.25f);
    EXPECT_TRUE(events("battle_end").empty());

    egg()->setStatus(EggStatus::Caught);
    runFrames(1);
    auto ends = events("battle_end");
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0]["level"], 0);
    EXPECT_EQ(ends[0]["result"], "loss");
    EXPECT_EQ(ends[0]["bosses"], 1);
}

TEST_F(GameSceneTest, MonstersMadeDuringTheFrameJoinTheListAfterTheUnitUpdates) {
    startBattle(1, quietField);
    // A new monster goes to the pending list first and is moved to the roster's list within the
    // next frame. It stays the same object, so the pointer returned here is valid before and after
    // the move.
    Enemy* waiting = battle->createEnemy(1, 100, 50, {100, 100}, kCentre, 16, true);
    ASSERT_NE(waiting, nullptr);
    EXPECT_TRUE(battle->getRoster().getEnemies().empty());
    ASSERT_EQ(battle->getRoster().getPendingEnemies().size(), 1u);
    runFrames(1);
    EXPECT_TRUE(battle->getRoster().getPendingEnemies().empty());
    ASSERT_EQ(battle->getRoster().getEnemies().size(), 1u);
    EXPECT_EQ(battle->getRoster().getEnemies()[0], waiting);
    EXPECT_EQ(waiting->getParent(), battle);
}

TEST_F(GameSceneTest, AReplacedBattleFreesEverythingItMade) {
    // Taken before the battle exists, so objects that the fixture already holds count on both
    // sides of the comparison.
    std::size_t before = ng::Ref::liveCount();
    profile().setHornNumber(103, 2);
    startBattle(5);
    runFrames(400);
    tap({800, 500});
    tap(kPauseButton);  // the pause scene, over the battle
    runFrames(5);
    // Guards the final check: the battle must really have made many objects for their release to
    // mean anything.
    ASSERT_GT(ng::Ref::liveCount(), before + 20);
    // The pause scene lies on top, so it is popped first; replacing at once would swap out the
    // pause scene and leave the battle on the stack below.
    ng::Director::getInstance()->popScene();
    ng::Director::getInstance()->replaceScene(ng::Scene::create());
    runFrames(2);
    EXPECT_EQ(ng::Ref::liveCount(), before + 1) << "only the new, empty scene is left";
}

TEST_F(GameSceneTest, ThePauseSceneShowsTheBattleUprightStandsItStillAndResumes) {
    startBattle(1, quietField);
    runUntilReady();
    tap(kPauseButton);
    // Two scenes on the stack: the pause is pushed over the battle, which stays alive underneath
    // and can be resumed.
    ASSERT_EQ(ng::Director::getInstance()->getSceneStackSize(), 2u);
    auto* pause = dynamic_cast<PauseScene*>(runningLayer());
    ASSERT_NE(pause, nullptr);
    ASSERT_EQ(pause->getChildrenCount(), 1u);
    auto* picture = dynamic_cast<ng::Sprite*>(pause->getChildren()[0]);
    ASSERT_NE(picture, nullptr);
    EXPECT_TRUE(picture->isFlippedY());
    EXPECT_EQ(picture->getPosition(), ng::Vec2(568, 320));
    EXPECT_EQ(picture->getContentSize(), ng::Size(1136, 640));
    // A tap on the field at this stage does fire, as the last test shows, so an empty list means
    // that the button kept the touch to itself.
    EXPECT_TRUE(battle->getRoster().getBullets().empty()) << "the pause touch fired nothing";
    ASSERT_EQ(events("dialog").size(), 1u);
    EXPECT_EQ(events("dialog")[0]["type"], "pause");

    float paused = battle->getState().clocks.elapsed;
    runFrames(30);
    EXPECT_EQ(battle->getState().clocks.elapsed, paused);

    tap({800, 500});  // beside the dialog's buttons: nothing happens
    EXPECT_EQ(ng::Director::getInstance()->getSceneStackSize(), 2u);
    tap(kResumeButton);
    EXPECT_EQ(ng::Director::getInstance()->getSceneStackSize(), 1u);
    // The stack shrinks at once, but a frame is run before the running layer is asked for.
    runFrames(1);
    EXPECT_EQ(runningLayer(), battle);
    EXPECT_TRUE(battle->getRoster().getBullets().empty()) << "the touch that resumes fires nothing";
    runFrames(3);
    EXPECT_GT(battle->getState().clocks.elapsed, paused);
}

// A win is worth three marks with no egg caught, two with one, one with more; the level keeps
// its best, and the dialog says when this win beat it.
TEST_F(GameSceneTest, AWinsMarksAreShownAndTheBestIsKept) {
    // The rows depend on their order, since the profile keeps the best between them. From the
    // implied 1, one mark does not beat it, two marks raise it to 2, one mark leaves it at 2 and
    // three marks raise it to 3.
    struct Case {
        int caught;
        int marks;
        bool newBest;
        int best;
    };
    // Level 1 was won before marks were kept: it shows one mark, which one mark does not beat.
    const Case cases[] = {{2, 1, false, 1}, {1, 2, true, 2}, {3, 1, false, 2}, {0, 3, true, 3}};
    // With level 2 as the newest, level 1 counts as won already, although no marks were stored for
    // it.
    profile().setUserGameLevel(2);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.caught << " eggs caught");
        startBattle(1, emptyScript);
        // Set after the start and before the win, so the marks follow from this number alone; the
        // egg on the field stays ready and lets the battle be won.
        battle->getState().rewards.eggsCaught = c.caught;
        runFrames(150);
        ASSERT_NE(resultDialog(), nullptr);
        ng::Widget* panel = resultDialog()->getPanel();
        ng::Widget* row = ng::Helper::seekWidgetByName(panel, "marks");
        ASSERT_NE(row, nullptr);
        EXPECT_TRUE(row->isVisible());
        for (int k = 1; k <= 3; ++k) {
            auto* mark = dynamic_cast<ng::ImageView*>(
                ng::Helper::seekWidgetByName(row, "mark" + std::to_string(k)));
            ASSERT_NE(mark, nullptr);
            // With two marks, the first two pictures are full and the third is empty.
            EXPECT_EQ(mark->getImage(), k <= c.marks ? "mark.png" : "mark_empty.png") << k;
        }
        auto* line = dynamic_cast<ng::Text*>(ng::Helper::seekWidgetByName(panel, "newBest"));
        ASSERT_NE(line, nullptr);
        // The line is in the panel either way; a win that is no new best leaves its text empty.
        EXPECT_EQ(line->getString().empty(), !c.newBest);
        const nlohmann::json end = events("battle_end").back();
        EXPECT_EQ(end["marks"], c.marks);
        EXPECT_EQ(end["newBest"], c.newBest);
        EXPECT_EQ(end["best"], c.best);
        EXPECT_EQ(profile().getBestMarks(1), c.best);
        ng::Director::getInstance()->reset();
    }
}

TEST_F(GameSceneTest, TheEndlessRecordIsKeptAndShownOnTheEndlessDialog) {
    // The boss on the field when the run ends was not beaten.
    struct Case {
        // The beaten count is the boss count less the one still on the field: 4 with one on the
        // field gives 3. The record carries over between the rows, so the second row's 3 only
        // equals it and is not new, while 5 in the last row beats it.
        int bosses;
        bool onField;
        int beaten;
        bool newRecord;
        int record;
    };
    const Case cases[] = {
        {4, true, 3, true, 3},
        {3, false, 3, false, 3},
        {2, true, 1, false, 3},
        {5, false, 5, true, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bosses << " bosses");
        startBattle(0, quietField);
        runUntilReady();
        EndlessCycle& endless = battle->getWaves().getEndless();
        endless.bossCount = c.bosses;
        // The flag is the reverse of the row's column: while a boss is on the field, the next one
        // is not pending.
        endless.bossPending = !c.onField;
        battle->gameOver();
        ASSERT_NE(resultDialog(), nullptr);
        ng::Widget* panel = resultDialog()->getPanel();
        auto* record = dynamic_cast<ng::Text*>(ng::Helper::seekWidgetByName(panel, "record"));
        auto* beaten = dynamic_cast<ng::Text*>(ng::Helper::seekWidgetByName(panel, "newRecord"));
        ASSERT_NE(record, nullptr);
        ASSERT_NE(beaten, nullptr);
        // The widget's text may hold words around the number, so the number is searched for in it.
        EXPECT_NE(record->getString().find(std::to_string(c.record)), std::string::npos)
            << record->getString();
        EXPECT_EQ(beaten->getString().empty(), !c.newRecord);
        const nlohmann::json end = events("battle_end").back();
        EXPECT_EQ(end["bosses"], c.bosses);
        EXPECT_EQ(end["beaten"], c.beaten);
        EXPECT_EQ(end["record"], c.record);
        EXPECT_EQ(end["newRecord"], c.newRecord);
        ng::Director::getInstance()->reset();
    }
    // The settings are loaded anew before the record is read, so the 5 has to have been saved and
    // not merely kept in memory.
    ng::SettingsStore::getInstance()->reload();
    EXPECT_EQ(profile().getEndlessRecord(), 5);
}

// Escape is the desktop's back key: it pauses as the button does and resumes as "resume" does,
// and once the battle has ended it opens nothing over the result.
TEST_F(GameSceneTest, TheBackKeyPausesAndResumesUntilTheBattleEnds) {
    startBattle(1, quietField);
    runUntilReady();
    releaseKey(ng::KeyCode::Back);
    ASSERT_EQ(ng::Director::getInstance()->getSceneStackSize(), 2u);
    runFrames(1);
    EXPECT_NE(dynamic_cast<PauseScene*>(runningLayer()), nullptr);
    float paused = battle->getState().clocks.elapsed;
    runFrames(10);
    EXPECT_EQ(battle->getState().clocks.elapsed, paused);

    // Another key must leave the pause open; otherwise the next check could not tell the back key
    // from any key.
    releaseKey(ng::KeyCode::Other);
    EXPECT_EQ(ng::Director::getInstance()->getSceneStackSize(), 2u) << "only the back key resumes";
    releaseKey(ng::KeyCode::Back);
    EXPECT_EQ(ng::Director::getInstance()->getSceneStackSize(), 1u);
    runFrames(3);
    EXPECT_EQ(runningLayer(), battle);
    EXPECT_GT(battle->getState().clocks.elapsed, paused);

    battle->gameOver();
    runFrames(1);
    releaseKey(ng::KeyCode::Back);
    // The result dialog is a child of the battle and adds no scene, so a second scene here could
    // only be a pause opened over the result.
    EXPECT_EQ(ng::Director::getInstance()->getSceneStackSize(), 1u);
    EXPECT_EQ(runningLayer(), battle);
}

TEST_F(GameSceneTest, ATouchBesideThePauseButtonGoesToTheField) {
    startBattle(1, quietField);
    runUntilReady();
    // Same x as the button but 60 lower, at y 537. No second scene shows that the button's area
    // does not reach this far, and the single peck shows that the touch was passed on to the
    // field.
    tap({kPauseButton.x, kPauseButton.y - 60});
    EXPECT_EQ(ng::Director::getInstance()->getSceneStackSize(), 1u);
    EXPECT_EQ(shots(BulletType::Peck).size(), 1u);
}

}  // namespace

}  // namespace nestguard

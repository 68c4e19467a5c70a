#include "game/battle/HornEffects.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/base/Clock.h"
#include "engine/base/RandomSource.h"
#include "engine/director/Director.h"
#include "engine/scene/Sprite.h"
#include "game/battle/BattleState.h"
#include "game/foundation/PlayerProfile.h"
#include "game/foundation/PlayerSettings.h"
#include "game/units/Enemy.h"
#include "support/BattleSceneTest.h"

namespace nestguard {

namespace {

constexpr ng::Vec2 kPauseButton{43, 597};
constexpr ng::Vec2 kResumeButton{676, 300};  // in the pause dialog
// Far enough back that no storm is scheduled within a test: nothing lifts the dark overlay
// unless the test says so.
constexpr float kCalm = 60;

class HornEffectsTest : public BattleSceneTest {
protected:
    PlayerProfile& profile() const { return *PlayerProfile::getInstance(); }
    BattleState& state() const { return battle->getState(); }

    // The player owns `count` of each horn of `ids` when the battle is built.
    void own(std::initializer_list<int> ids, int count = 2) {
        for (int id : ids) {
            profile().setHornNumber(id, count);
        }
    }
    // The battle with shotgun eggs (they have a skill energy to fill) on a quiet field, the
    // storm held off; ready to be touched.
    GameScene* startCalmBattle() {
        profile().setUserWeaponLevel(1, 3);
        profile().setCurWeapon(1);
        startBattle(1, [](GameScene& scene) {
            quietField(scene);
            scene.getState().stormTimer = -kCalm;
        });
        runUntilReady();
        return battle;
    }

    ng::Sprite* icon(int id) const { return state().hornIcons[id - ItemId::kFirstHorn].get(); }
    bool usable(int id) const { return state().hornUsable[id - ItemId::kFirstHorn]; }
    // A finger on the middle of horn `id`'s icon, where it stands now.
    void tapHorn(int id) {
        ng::Rect box = icon(id)->getBoundingBox();
        tap({box.getMidX(), box.getMidY()});
    }
    void runSeconds(float seconds) { runFrames(static_cast<int>(seconds * 60 + 0.5f)); }

    std::vector<int> hornEvents() const {
        std::vector<int> ids;
        for (const nlohmann::json& event : events("horn")) {
            ids.push_back(event["id"]);
        }
        return ids;
    }
    int soundsOf(const std::string& file) const {
        int count = 0;
        for (const nlohmann::json& event : events("sound")) {
            count += event["name"] == file ? 1 : 0;
        }
        return count;
    }
    std::size_t childrenAt(int z) const {
        std::size_t count = 0;
        for (ng::Node* child : battle->getChildren()) {
            count += child->getLocalZOrder() == z ? 1 : 0;
        }
        return count;
    }
    bool darkShown() const { return state().darkOverlay->isVisible(); }
};

// With all five owned, the leftmost icon is always the next horn once the row has closed up:
// each acts at once, is spent in the profile as it is blown, and leaves the row.
TEST_F(HornEffectsTest, EveryHornActsAsItIsBlownAndIsSpentInTheProfile) {
    own({101, 102, 103, 104, 105});
    startCalmBattle();
    struct Case {
        int id;
        std::function<bool()> acted;
    };
    const Case cases[] = {
        {101, [this] { return battle->getRoster().getEggs().size() == 2; }},
        {102,
         [this] {
             for (const auto& egg : battle->getRoster().getEggs()) {
                 if (egg->getEnergy() != egg->getNeedMp()) {
                     return false;
                 }
             }
             return true;
         }},
        {103,
         [this] { return state().clocks.timeScale == 0.5f && state().iceOverlay->isVisible(); }},
        {104, [this] { return soundsOf("thunder.ogg") > 0; }},
        {105, [this] { return state().glowOverlay->isVisible(); }},
    };
    std::vector<int> blown;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        ASSERT_EQ(icon(c.id)->getPosition(), ng::Vec2(20, 20)) << "the row has closed up";
        ASSERT_TRUE(usable(c.id));
        ASSERT_FALSE(c.acted());
        tapHorn(c.id);
        blown.push_back(c.id);
        EXPECT_EQ(hornEvents(), blown);
        EXPECT_EQ(profile().getHornNumber(c.id), 1);
        EXPECT_EQ(state().hornCounts[c.id - ItemId::kFirstHorn], 1);
        EXPECT_FALSE(usable(c.id));
        EXPECT_TRUE(shots(BulletType::ShotgunPellet).empty()) << "a touch on a horn fires nothing";
        runSeconds(HornEffects::kIconLeaveTime + 0.1f);
        EXPECT_TRUE(c.acted());
        EXPECT_EQ(icon(c.id), nullptr) << "the icon has left";
    }
    EXPECT_EQ(battle->getRoster().getFreeHoles().size(), 5u) << "the summoned egg took a hole";
    EXPECT_EQ(events("egg").size(), 2u);
    EXPECT_GT(childrenAt(HornEffects::kLightningZ), 0u) << "bolts are drawn";
    runSeconds(3);
    EXPECT_EQ(soundsOf("thunder.ogg"), HornEffects::kThunderStrikes);
}

// The thunder strikes thirty times either way; under less flashing the field stays dark and at
// most three of the bolts show in any second, each at a third of its light.
TEST_F(HornEffectsTest, UnderLessFlashingTheThunderDrawsAFewFaintBoltsOverTheDark) {
    struct Case {
        bool less;
        bool darkDuring;
        std::uint8_t opacity;
    };
    for (const Case& c : {Case{false, false, 255}, Case{true, true, 85}}) {
        SCOPED_TRACE(c.less);
        PlayerSettings::setLessFlashing(c.less);
        own({104});
        startCalmBattle();
        const int strikesBefore = soundsOf("thunder.ogg");
        tapHorn(104);
        // Each new bolt's time, marked as seen by its tag.
        constexpr int kSeen = 7001;
        std::vector<float> boltTimes;
        // The strikes take 3 s, inside the 4 s the thunder lights the field for.
        for (int frame = 0; frame < 210; ++frame) {
            runFrames(1);
            EXPECT_EQ(darkShown(), c.darkDuring) << "frame " << frame;
            for (ng::Node* child : battle->getChildren()) {
                if (child->getLocalZOrder() != HornEffects::kLightningZ ||
                    child->getTag() == kSeen) {
                    continue;
                }
                child->setTag(kSeen);
                boltTimes.push_back(static_cast<float>(frame) / 60);
                EXPECT_EQ(child->getOpacity(), c.opacity);
            }
        }
        EXPECT_EQ(soundsOf("thunder.ogg") - strikesBefore, HornEffects::kThunderStrikes);
        int mostInASecond = 0;
        for (std::size_t first = 0; first < boltTimes.size(); ++first) {
            int within = 0;
            for (std::size_t later = first; later < boltTimes.size(); ++later) {
                within += boltTimes[later] - boltTimes[first] < 1.0f ? 1 : 0;
            }
            mostInASecond = std::max(mostInASecond, within);
        }
        if (c.less) {
            EXPECT_GE(mostInASecond, 1);
            EXPECT_LE(mostInASecond, PlayerSettings::kLessFlashingPerSecond);
        } else {
            EXPECT_EQ(boltTimes.size(), static_cast<std::size_t>(HornEffects::kThunderStrikes));
        }
        ng::Director::getInstance()->reset();
    }
}

// The bright horn lights the field whatever the settings, its glow at a third under less
// flashing.
TEST_F(HornEffectsTest, UnderLessFlashingTheBrightHornStillLightsTheFieldWithAFaintGlow) {
    for (bool less : {false, true}) {
        SCOPED_TRACE(less);
        PlayerSettings::setLessFlashing(less);
        own({105});
        startCalmBattle();
        tapHorn(105);
        runFrames(1);
        EXPECT_FALSE(darkShown());
        EXPECT_TRUE(state().glowOverlay->isVisible());
        EXPECT_EQ(state().glowOverlay->getOpacity(), less ? 85 : 255);
        ng::Director::getInstance()->reset();
    }
}

// The ice halves the script clock and the monsters' speed for five seconds, with fog and
// snow over the lifted dark, and then everything is as it was.
TEST_F(HornEffectsTest, TheIceHalvesTheScriptClockForFiveSecondsAndRestoresIt) {
    own({103});
    startCalmBattle();
    Enemy* monster = battle->createEnemy(static_cast<int>(EnemyType::Spider), 100000, 5, {100, 100},
                                         battle->getRoster().getHomeCentre(), 16, false);
    ASSERT_NE(monster, nullptr);
    tapHorn(103);
    EXPECT_EQ(monster->getSpeedScale(), 0.5f);
    EXPECT_FALSE(darkShown());
    EXPECT_EQ(state().darkHidden, -1);
    EXPECT_EQ(childrenAt(HornEffects::kSnowZ), 50u);
    EXPECT_EQ(soundsOf("icefrozen.ogg"), 50);

    const BattleClocks& clocks = state().clocks;
    float elapsed = clocks.elapsed;
    float script = clocks.scriptTime;
    runSeconds(4.5f);
    EXPECT_NEAR(clocks.scriptTime - script, (clocks.elapsed - elapsed) / 2, 1e-3f);
    EXPECT_TRUE(state().iceOverlay->isVisible());

    runSeconds(0.6f);  // the ice has ended
    EXPECT_EQ(clocks.timeScale, 1.0f);
    EXPECT_EQ(monster->getSpeedScale(), 1.0f);
    EXPECT_FALSE(state().iceOverlay->isVisible());
    EXPECT_TRUE(darkShown());
    EXPECT_EQ(state().darkHidden, 0);
    EXPECT_EQ(childrenAt(HornEffects::kSnowZ), 0u) << "the snow has fallen and gone";
    elapsed = clocks.elapsed;
    script = clocks.scriptTime;
    runSeconds(1);
    EXPECT_NEAR(clocks.scriptTime - script, clocks.elapsed - elapsed, 1e-3f);
}

// A horn that cannot act is not spent: its icon stays where it is, still to be touched.
TEST_F(HornEffectsTest, AHornThatCannotActIsNotSpentAndItsIconStays) {
    struct Case {
        int id;
        const char* why;
        std::function<void(GameScene&)> arrange;
    };
    const Case cases[] = {
        {101, "every hole taken",
         [](GameScene& scene) {
             while (scene.getRoster().createEgg(WeaponType::Shotgun, 1, UnitRoster::kNoPoint)) {
             }
         }},
        // The icon of a blown ice is gone at once; an ice acting is what the clock shows.
        {103, "an ice acting", [](GameScene& scene) { scene.getState().clocks.timeScale = 0.5f; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        own({c.id});
        startCalmBattle();
        c.arrange(*battle);
        std::size_t eggs = battle->getRoster().getEggs().size();
        float timeScale = state().clocks.timeScale;
        ng::Vec2 place = icon(c.id)->getPosition();

        tapHorn(c.id);
        runSeconds(1);
        EXPECT_TRUE(hornEvents().empty());
        EXPECT_EQ(profile().getHornNumber(c.id), 2);
        ASSERT_NE(icon(c.id), nullptr);
        EXPECT_EQ(icon(c.id)->getPosition(), place);
        EXPECT_EQ(icon(c.id)->getOpacity(), 255);
        EXPECT_TRUE(usable(c.id));
        EXPECT_EQ(battle->getRoster().getEggs().size(), eggs);
        EXPECT_EQ(state().clocks.timeScale, timeScale);
        EXPECT_EQ(childrenAt(HornEffects::kSnowZ), 0u);
        EXPECT_TRUE(darkShown());
        ng::Director::getInstance()->reset();
    }
}

// Thunder pays for its kills like any shot, but no egg is credited with them.
TEST_F(HornEffectsTest, ThunderKillsPayGoldButFillNoEgg) {
    ng::RandomSource::getInstance().seed(31);
    own({104});
    startCalmBattle();
    // A row across the field, at a height every strike reaches, 150 points apart: every strike
    // meets one of them at least.
    std::vector<Enemy*> row;
    for (float x = 40; x < 1136; x += 150) {
        Enemy* monster = battle->createEnemy(static_cast<int>(EnemyType::Spider), 250, 1, {x, 470},
                                             {x, 471}, 16, false);
        ASSERT_NE(monster, nullptr);
        monster->setGold(7);
        monster->setDiamond(2);
        row.push_back(monster);
    }
    runFrames(1);  // they walk
    tapHorn(104);
    EXPECT_FALSE(darkShown());
    runSeconds(3.2f);

    std::vector<nlohmann::json> kills = events("kill");
    ASSERT_FALSE(kills.empty());
    for (const nlohmann::json& kill : kills) {
        EXPECT_EQ(kill["by"], "thunder");
        EXPECT_EQ(kill["gold"], 7);
        EXPECT_EQ(kill["diamond"], 2);
    }
    const int killed = static_cast<int>(kills.size());
    EXPECT_EQ(state().rewards.earnedGold, 7 * killed);
    EXPECT_EQ(state().rewards.earnedDiamond, 2 * killed);
    EXPECT_EQ(egg()->getEnergy(), 0.0f) << "no egg earns a thunder kill";
    EXPECT_EQ(soundsOf("thunder.ogg"), HornEffects::kThunderStrikes);
    EXPECT_FALSE(darkShown()) << "lit for 4 s";
    runSeconds(1);
    EXPECT_TRUE(darkShown());
}

// Once the battle is decided its result is shown: the strikes still to come do nothing.
TEST_F(HornEffectsTest, NoThunderStrikesOnceTheBattleHasEnded) {
    own({104});
    startCalmBattle();
    Enemy* monster = battle->createEnemy(static_cast<int>(EnemyType::Spider), 100000, 1, {568, 500},
                                         {568, 501}, 16, false);
    ASSERT_NE(monster, nullptr);
    tapHorn(104);
    runSeconds(0.5f);
    int strikes = soundsOf("thunder.ogg");
    ASSERT_GT(strikes, 0);
    battle->gameOver();
    int hp = monster->getHp();
    runSeconds(3);
    EXPECT_EQ(soundsOf("thunder.ogg"), strikes);
    EXPECT_EQ(monster->getHp(), hp);
    EXPECT_TRUE(events("kill").empty());
}

// A pushed pause scene stands the horns' ends and strikes still with the battle.
TEST_F(HornEffectsTest, ThePauseSceneHoldsTheHornsUntilTheBattleResumes) {
    own({103, 104});
    startCalmBattle();
    tapHorn(103);
    runSeconds(1);
    tapHorn(104);
    runSeconds(0.5f);
    int strikes = soundsOf("thunder.ogg");
    ASSERT_GT(strikes, 0);
    tap(kPauseButton);
    ASSERT_EQ(ng::Director::getInstance()->getSceneStackSize(), 2u);
    runSeconds(10);
    EXPECT_EQ(state().clocks.timeScale, 0.5f) << "the ice still acts";
    EXPECT_EQ(soundsOf("thunder.ogg"), strikes) << "no strike while paused";
    EXPECT_EQ(childrenAt(HornEffects::kSnowZ), 50u);

    tap(kResumeButton);
    runSeconds(4);
    EXPECT_EQ(state().clocks.timeScale, 1.0f);
    EXPECT_EQ(soundsOf("thunder.ogg"), HornEffects::kThunderStrikes);
    EXPECT_TRUE(darkShown());
}

// With horns 102, 103 and 105 at 20, 120 and 220, blowing 102 slides the others into its place
// over half a second, during which they cannot be blown.
TEST_F(HornEffectsTest, TheIconRowClosesUpAndSlidingIconsCannotBeTouched) {
    own({102, 103, 105});
    startCalmBattle();
    ng::RefPtr<ng::Sprite> fire = icon(102);
    ASSERT_EQ(fire->getPosition(), ng::Vec2(20, 20));
    ASSERT_EQ(icon(103)->getPosition(), ng::Vec2(120, 20));
    ASSERT_EQ(icon(105)->getPosition(), ng::Vec2(220, 20));

    tapHorn(102);
    runSeconds(0.2f);
    EXPECT_FALSE(usable(103));
    EXPECT_FALSE(usable(105));
    EXPECT_LT(icon(103)->getPositionX(), 120);
    EXPECT_GT(icon(103)->getPositionX(), 20);
    EXPECT_GT(fire->getPositionY(), 20) << "the used icon rises";
    EXPECT_LT(fire->getOpacity(), 255) << "and fades";
    tapHorn(103);  // where it is now: the touch goes to the field
    EXPECT_EQ(hornEvents(), std::vector<int>{102});
    EXPECT_EQ(profile().getHornNumber(103), 2);

    runSeconds(0.4f);
    EXPECT_EQ(fire->getParent(), nullptr) << "the used icon is gone";
    EXPECT_EQ(icon(102), nullptr);
    EXPECT_NEAR(icon(103)->getPositionX(), 20, 1e-3f);
    EXPECT_NEAR(icon(105)->getPositionX(), 120, 1e-3f);
    EXPECT_EQ(icon(105)->getPositionY(), 20);
    EXPECT_TRUE(usable(103));
    EXPECT_TRUE(usable(105));
    tapHorn(105);
    EXPECT_EQ(hornEvents(), (std::vector<int>{102, 105}));
}

// The dark overlay comes back only once every light has ended: a storm flash overlapping the
// bright horn's ten seconds, before, inside or across its end.
TEST_F(HornEffectsTest, TheDarkReturnsOnlyWhenBothFlashAndBrightHornHaveEnded) {
    struct Case {
        const char* what;
        float flashStart;  // seconds after the set-up
        float flashEnd;
        float brightAt;
        float darkBack;
    };
    const Case cases[] = {
        {"flash first", 0.2f, 1.0f, 0.5f, 10.5f},
        {"flash inside", 3.0f, 3.5f, 0.0f, 10.0f},
        {"flash across the end", 9.8f, 10.5f, 0.0f, 10.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        own({105});
        startCalmBattle();
        state().flashTimes = {-kCalm + c.flashStart, -kCalm + c.flashEnd};
        state().stormTimer = -kCalm;
        const float start = state().clocks.elapsed;
        auto now = [&] { return state().clocks.elapsed - start; };

        runSeconds(c.brightAt);
        std::size_t blown = hornEvents().size();
        tapHorn(105);
        ASSERT_EQ(hornEvents().size(), blown + 1);
        float back = -1;
        while (back < 0 && now() < 12) {
            EXPECT_TRUE(state().glowOverlay->isVisible() || state().flashOverlay->isVisible())
                << "dark while nothing lights the field, at " << now();
            runFrames(1);
            back = darkShown() ? now() : -1;
        }
        EXPECT_NEAR(back, c.darkBack, 0.05f);
        EXPECT_EQ(state().darkHidden, 0);
        EXPECT_FALSE(state().glowOverlay->isVisible());
        EXPECT_FALSE(state().flashOverlay->isVisible());
        ng::Director::getInstance()->reset();
    }
}

}  // namespace

}  // namespace nestguard

// A field far beyond any level's crowd: a thousand monsters and two thousand shots at once.
// The battle must keep every unit in its lists, hit what it hits and keep running; how long
// its frames take is the benchmark's business (bench/BattleFrame, BM_CrowdFrame).

#include <gtest/gtest.h>

#include <random>

#include "engine/director/Director.h"
#include "game/battle/GameScene.h"
#include "game/battle/UnitRoster.h"
#include "game/units/Bullet.h"
#include "game/units/Enemy.h"
#include "support/BattleSceneTest.h"

namespace nestguard {

namespace {

constexpr int kMonsters = 1000;
constexpr int kShots = 2000;
constexpr int kFrames = 20;
constexpr int kEndlessHp = 1 << 30;

class CrowdedFieldTest : public BattleSceneTest {
protected:
    // A point in the bottom or top band of the field, away from the holes (nothing is caught).
    ng::Vec2 bandPoint(bool top) {
        std::uniform_real_distribution<float> x(0, 1136);
        std::uniform_real_distribution<float> y(20, 100);
        const float offset = y(random);
        return {x(random), top ? 640 - offset : offset};
    }
    ng::Vec2 anywhere() {
        std::uniform_real_distribution<float> x(0, 1136);
        std::uniform_real_distribution<float> y(0, 640);
        return {x(random), y(random)};
    }

    std::mt19937 random{7};
};

TEST_F(CrowdedFieldTest, AThousandMonstersAndTwoThousandShotsKeepTheBattleRunning) {
    GameScene* field = startBattle(1, quietField);
    constexpr int kKinds[] = {1, 2, 3, 4, 5, 7, 8};
    for (int i = 0; i < kMonsters; ++i) {
        const bool top = i % 2 == 1;
        Enemy* monster = field->createEnemy(kKinds[i % std::size(kKinds)], kEndlessHp, 30,
                                            bandPoint(top), bandPoint(top), 16, false);
        ASSERT_NE(monster, nullptr);
    }
    Egg* shooter =
        field->getRoster().getEggs().empty() ? nullptr : field->getRoster().getEggs().front().get();
    constexpr BulletType kProjectiles[] = {BulletType::Peck, BulletType::MachineGunShot,
                                           BulletType::ShotgunPellet};
    int shotsFired = 0;
    const long firstFrame = ng::Director::getInstance()->getFrameCount();
    for (int frame = 0; frame < kFrames; ++frame) {
        while (static_cast<int>(field->getRoster().getBullets().size()) < kShots) {
            field->getRoster().createBullet(kProjectiles[shotsFired++ % std::size(kProjectiles)], 1,
                                            600, anywhere(), anywhere(), shooter, 50);
        }
        runFrames(1);
        ASSERT_EQ(field->getRoster().getEnemies().size(), static_cast<std::size_t>(kMonsters))
            << "frame " << frame << ": no monster of endless health may go";
    }
    EXPECT_EQ(ng::Director::getInstance()->getFrameCount(), firstFrame + kFrames);
    EXPECT_GT(shotsFired, kShots) << "shots that hit or left the field were replaced";
    EXPECT_FALSE(events("battle_end").size() > 0) << "the crowd did not end the battle";
}

}  // namespace

}  // namespace nestguard

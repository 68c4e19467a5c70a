#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureAnimation.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/scene/Scene.h"
#include "game/units/Enemy.h"
#include "game/units/UnitSkeletonFiles.h"
#include "support/FakeBattleField.h"
#include "support/GameTest.h"

namespace nestguard {

// Monsters on a running scene with the real skeletons, on a fake battle field that builds
// whatever they release. The battle calls a monster's update once per frame; here the
// scheduler does, so that runFrames drives actions, skeletons and state machines together.
class EnemyTest : public GameTest {
protected:
    static constexpr ng::Vec2 kHome{568, 320};
    // Born right of the screen's centre: not mirrored, tips over clockwise.
    static constexpr ng::Vec2 kRight{1000, 320};
    static constexpr ng::Vec2 kLeft{100, 320};
    // A frame time that sums exactly in binary, for timers compared at their boundary.
    static constexpr float kExactFrame = 1.0f / 64;

    void SetUp() override {
        GameTest::SetUp();
        auto* skeletons = ng::ArmatureDataManager::getInstance();
        for (const char* file : kUnitSkeletonFiles) {
            ASSERT_TRUE(skeletons->addArmatureFileInfo(file)) << file;
        }
        scene = ng::Scene::create();
        runScene(scene);
        field.setStage(scene);
        field.setTarget(kHome);
    }

    // A monster on the field, updated every frame from the next one on.
    Enemy* makeEnemy(EnemyType type, ng::Vec2 born = kRight, ng::Vec2 target = kHome, int hp = 100,
                     float speed = 100) {
        Enemy* enemy = Enemy::create(type, hp, speed, born, target, &field);
        EXPECT_NE(enemy, nullptr);
        scene->addChild(enemy, FakeBattleField::kRecordZOrder);
        enemy->scheduleUpdate();
        return enemy;
    }

    // Runs frames until `enemy` reads `status`, at most `limit`; the frames it took.
    int framesUntil(const Enemy* enemy, EnemyStatus status, int limit = 600, float dt = kFrame) {
        for (int frame = 1; frame <= limit; ++frame) {
            runFrames(1, dt);
            if (enemy->getStatus() == status) {
                return frame;
            }
        }
        return -1;
    }

    static std::string movement(const Enemy* enemy) {
        return enemy->getSkeleton()->getAnimation()->getCurrentMovementID();
    }

    // A path point: walk on from `point` at `speed` (health change 0, rewards unchanged).
    static EnemyActions step(ng::Vec2 point, float speed) {
        return EnemyActions(point, speed, EnemyActions::Move);
    }

    static LevelMessage record(EnemyType type, int hp = 10, float speed = 100) {
        LevelMessage message;
        message.monsterType = static_cast<int>(type);
        message.health = hp;
        message.speed = speed;
        return message;
    }

    ng::Scene* scene = nullptr;
    FakeBattleField field;
};

}  // namespace nestguard

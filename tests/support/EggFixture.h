#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureAnimation.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/armature/Bone.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/SilentBackend.h"
#include "engine/scene/Scene.h"
#include "game/foundation/DataTables.h"
#include "game/foundation/WeaponMessage.h"
#include "game/units/Egg.h"
#include "game/units/UnitSkeletonFiles.h"
#include "support/FakeBattleField.h"
#include "support/GameTest.h"

namespace nestguard {

// Eggs on a running scene with the real egg skeleton, on a fake battle field. The battle calls
// an egg's update once per frame; here the scheduler does, so that runFrames drives actions,
// skeleton and state machine together.
class EggTest : public GameTest {
protected:
    static constexpr ng::Vec2 kHole{568, 320};
    // A frame time that sums exactly in binary, for timers compared at their boundary.
    static constexpr float kExactFrame = 1.0f / 64;

    void SetUp() override {
        GameTest::SetUp();
        for (const char* file : kUnitSkeletonFiles) {
            ASSERT_TRUE(ng::ArmatureDataManager::getInstance()->addArmatureFileInfo(file)) << file;
        }
        scene = ng::Scene::create();
        runScene(scene);
    }

    Egg* makeEgg(WeaponType weapon, int level = 1, ng::Vec2 born = kHole, ng::Vec2 target = kHole) {
        Egg* egg = Egg::create(weapon, level, born, target, &field);
        EXPECT_NE(egg, nullptr);
        scene->addChild(egg, 14);
        egg->scheduleUpdate();
        return egg;
    }

    // An egg standing Ready in its hole, with the sounds so far forgotten.
    Egg* makeReadyEgg(WeaponType weapon, int level = 1) {
        Egg* egg = makeEgg(weapon, level);
        for (int frame = 0; frame < 120 && egg->getStatus() != EggStatus::Ready; ++frame) {
            runFrames(1);
        }
        EXPECT_EQ(egg->getStatus(), EggStatus::Ready);
        sounds().clearPlayed();
        return egg;
    }

    static WeaponMessage record(WeaponType weapon, int level = 1) {
        return DataTables::getInstance()->getWeapon(static_cast<int>(weapon), level);
    }

    static ng::ArmatureAnimation& animation(const Egg* egg) {
        return *egg->getSkeleton()->getAnimation();
    }
    static std::string movement(const Egg* egg) { return animation(egg).getCurrentMovementID(); }
    static bool isIdle(const Egg* egg) {
        std::string name = movement(egg);
        return name == "afraid" || name == "xunshi" || name == "zhuanzhu";
    }
    static int weaponDisplay(const Egg* egg) {
        return egg->getSkeleton()->getBone("Layer24")->getDisplayIndex();
    }

    // The backend in place, which a test may have replaced by one of its own.
    static ng::SilentBackend& sounds() {
        return dynamic_cast<ng::SilentBackend&>(*ng::AudioEngine::getInstance()->getBackend());
    }
    static long timesPlayed(const std::string& sound) {
        const auto& played = sounds().played();
        return std::count(played.begin(), played.end(), sound);
    }

    ng::Scene* scene = nullptr;
    // The battle the eggs fight in: the game's weapon table, the engine's audio.
    FakeBattleField field;
};

}  // namespace nestguard

#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <queue>
#include <vector>

#include "engine/director/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "game/battle/BattleClocks.h"
#include "game/battle/BattleFeedback.h"
#include "game/battle/FireControl.h"
#include "game/battle/GameScene.h"
#include "game/battle/NormalMessage.h"
#include "game/battle/SkillMessage.h"
#include "game/battle/SkillQueue.h"
#include "game/battle/UnitRoster.h"
#include "game/battle/WaveScheduler.h"
#include "game/foundation/LevelMessage.h"
#include "game/foundation/PlayerProfile.h"
#include "game/units/Bullet.h"
#include "game/units/Egg.h"
#include "game/units/Enemy.h"
#include "support/FakeBattleField.h"
#include "support/GameTest.h"

namespace nestguard {

// Pieces of a battle on a bare layer, without a battle scene, around a field that is not the
// screen: for showing that a piece keeps to the field it is given. One home hole is free.
struct InsetField {
    static constexpr ng::Rect kRect{100, 50, 600, 300};
    static constexpr ng::Vec2 kHole{400, 220};

    InsetField() { roster.getFreeHoles().push_back(kHole); }

    ng::RefPtr<ng::Layer> stage = ng::Layer::create();
    FakeBattleField units;
    UnitRoster roster{*stage, units, *PlayerProfile::getInstance(), kHole};
    BattleFeedback feedback{*stage, kRect, units.getRandom()};
    BattleClocks clocks;
};

// A running battle whose field the test sets up by hand: units are put straight into the
// scene's lists, given the status the case needs, and the scene's passes are called directly,
// so that nothing moves between the set-up and the pass under test.
class BattleTest : public GameTest {
protected:
    // A frame time that sums exactly in binary, for clocks compared at a record's time.
    static constexpr float kQuarter = 0.25f;

    // Starts a battle of `level` and runs its first frame, of kQuarter. Unless `keepField`, its
    // script is emptied and its first egg taken off again (its hole freed) before that frame, so
    // that the field starts empty (an endless battle still calls its first boss in that frame).
    GameScene* startBattle(int level = 1, bool keepField = false) {
        battle = GameScene::create(level);
        EXPECT_NE(battle, nullptr);
        if (!keepField) {
            battle->getState().levelScript = {};
            for (const ng::RefPtr<Egg>& egg : battle->getRoster().getEggs()) {
                battle->getRoster().getFreeHoles().push_back(egg->getTargetPosition());
                egg->removeFromParent();
            }
            battle->getRoster().getEggs().clear();
        }
        ng::Scene* scene = ng::Scene::create();
        scene->addChild(battle);
        ng::Director::getInstance()->runWithScene(scene);
        runFrames(1, kQuarter);  // both battle clocks stand at exactly 0.25 s
        return battle;
    }

    // A monster of `type` standing at `at` in the enemy list, in `status`.
    Enemy* addEnemy(EnemyType type, ng::Vec2 at, int hp = 100,
                    EnemyStatus status = EnemyStatus::Walking) {
        Enemy* enemy = battle->createEnemy(static_cast<int>(type), hp, 50, at,
                                           battle->getRoster().getHomeCentre(), 16, false);
        EXPECT_NE(enemy, nullptr);
        enemy->setStatus(status);
        return enemy;
    }

    // An egg standing at `at` (its hole `hole`, default the same point) in the egg list.
    Egg* addEgg(ng::Vec2 at, EggStatus status = EggStatus::Ready,
                WeaponType weapon = WeaponType::Shotgun, ng::Vec2 hole = {-1, -1}) {
        if (hole == ng::Vec2{-1, -1}) {
            hole = at;
        }
        Egg* egg = Egg::create(weapon, 1, at, hole, battle);
        EXPECT_NE(egg, nullptr);
        battle->addChild(egg, 14);
        battle->getRoster().getEggs().push_back(egg);
        egg->setStatus(status);
        return egg;
    }

    // A working shot of `kind` at `at`, flying toward `target` (to the right by default).
    Bullet* addShot(BulletType kind, ng::Vec2 at, int damage = 40, Egg* creator = nullptr,
                    int radius = 50, ng::Vec2 target = {-1, -1}) {
        if (target == ng::Vec2{-1, -1}) {
            target = at + ng::Vec2{100, 0};
        }
        Bullet* shot =
            battle->getRoster().createBullet(kind, damage, 100000, at, target, creator, radius);
        EXPECT_NE(shot, nullptr);
        shot->setIsWorking(true);
        return shot;
    }

    static LevelMessage monsterRecord(int type, float time, int hp = 100) {
        LevelMessage m;
        m.monsterType = type;
        m.time = time;
        m.health = hp;
        m.speed = 40;
        m.position = 3;  // right centre
        return m;
    }

    void setScript(const std::vector<LevelMessage>& records) {
        std::queue<LevelMessage> script;
        for (const LevelMessage& m : records) {
            script.push(m);
        }
        battle->getState().levelScript = script;
    }

    std::size_t childrenAt(int z) const {
        const auto& children = battle->getChildren();
        return static_cast<std::size_t>(
            std::count_if(children.begin(), children.end(),
                          [z](const ng::Node* child) { return child->getLocalZOrder() == z; }));
    }

    template <typename T>
    static bool holds(const std::vector<ng::RefPtr<T>>& list, const T* unit) {
        return std::find(list.begin(), list.end(), unit) != list.end();
    }

    GameScene* battle = nullptr;
};

}  // namespace nestguard

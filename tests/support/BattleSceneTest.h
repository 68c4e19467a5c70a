#pragma once

#include <functional>
#include <limits>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/scene/Scene.h"
#include "game/battle/FireControl.h"
#include "game/battle/GameScene.h"
#include "game/battle/SkillQueue.h"
#include "game/battle/UnitRoster.h"
#include "game/battle/WaveScheduler.h"
#include "game/foundation/LevelMessage.h"
#include "game/units/Bullet.h"
#include "game/units/Egg.h"
#include "support/PreloadedGameTest.h"

namespace nestguard {

// A battle scene test: builds a level's battle, lets a test prepare it before its first frame, and
// keeps a few shortcuts to its units.
class BattleSceneTest : public PreloadedGameTest {
protected:
    // The battle of `level`, made the running scene; `prepare` runs before the first frame.
    GameScene* startBattle(int level, const std::function<void(GameScene&)>& prepare = {}) {
        ng::Scene* scene = GameScene::createScene(level);
        battle = dynamic_cast<GameScene*>(scene->getChildren().at(0));
        if (prepare) {
            prepare(*battle);
        }
        runScene(scene);
        return battle;
    }

    // No monster will come, and the script is never exhausted: the battle runs until a test
    // ends it or its eggs are gone.
    static void quietField(GameScene& scene) {
        emptyScript(scene);
        LevelMessage never;
        never.time = std::numeric_limits<float>::max();
        scene.getState().levelScript.push(never);
    }
    static void emptyScript(GameScene& scene) { scene.getState().levelScript = {}; }

    Egg* egg(std::size_t i = 0) const { return battle->getRoster().getEggs().at(i).get(); }

    // Runs frames until every egg stands ready (at most 2 s).
    void runUntilReady() {
        for (int frame = 0; frame < 120 && !allReady(); ++frame) {
            runFrames(1);
        }
        ASSERT_TRUE(allReady());
    }
    bool allReady() const {
        for (const auto& e : battle->getRoster().getEggs()) {
            if (e->getStatus() != EggStatus::Ready) {
                return false;
            }
        }
        return true;
    }

    // Shots of `kind` on the field now.
    std::vector<Bullet*> shots(BulletType kind) const {
        std::vector<Bullet*> found;
        for (const auto& b : battle->getRoster().getBullets()) {
            if (b->getBulletType() == kind) {
                found.push_back(b.get());
            }
        }
        return found;
    }

    // Remembers every shot that has been on the field, also once it is gone.
    struct ShotLog {
        std::vector<ng::RefPtr<Bullet>> seen;
        void look(GameScene& scene) {
            for (const auto& b : scene.getRoster().getBullets()) {
                bool known = false;
                for (const auto& s : seen) {
                    known = known || s == b;
                }
                if (!known) {
                    seen.push_back(b);
                }
            }
        }
    };
    // Runs `count` frames, logging the shots of each.
    void runFrames(int count, ShotLog& log, float dt = kFrame) {
        for (int i = 0; i < count; ++i) {
            GameTest::runFrames(1, dt);
            log.look(*battle);
        }
    }
    using GameTest::runFrames;

    GameScene* battle = nullptr;
};

}  // namespace nestguard

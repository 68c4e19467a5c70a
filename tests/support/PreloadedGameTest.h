#pragma once

#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "game/shell/LoadingScene.h"
#include "support/GameTest.h"

namespace nestguard {

// A game test after the loading scene's work: the skeletons, effects and layouts it preloads
// before any screen are there, as they are for a player.
class PreloadedGameTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        ng::RefPtr<LoadingScene> loader = LoadingScene::create();
        loader->loadresources();
        loader.reset();
        // What the preloading built and did not keep goes now, not in a test's first frame.
        ng::AutoreleasePool::getInstance().clear();
    }
};

}  // namespace nestguard

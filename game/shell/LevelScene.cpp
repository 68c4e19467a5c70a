/*
 * Creates the level selection as an empty layer, wrapped in a scene of its own by the shared
 * screen factory.
 */
#include "game/shell/LevelScene.h"

#include "engine/base/Create.h"
#include "game/foundation/ScreenFactory.h"

namespace nestguard {

ng::Scene* LevelScene::createScene() {
    return createSceneWith<LevelScene>();
}

LevelScene* LevelScene::create() {
    return ng::createInitialized<LevelScene>();
}

bool LevelScene::init() {
    return ng::Layer::init();
}

}  // namespace nestguard

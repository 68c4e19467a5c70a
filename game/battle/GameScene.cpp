#include "game/battle/GameScene.h"

#include "engine/core/Create.h"
#include "game/foundation/ScreenFactory.h"

ng::Scene* GameScene::createScene(int level) {
    return createSceneWith<GameScene>(level);
}

GameScene* GameScene::create(int level) {
    return ng::createInitialized<GameScene>(level);
}

bool GameScene::init(int battleLevel) {
    if (!ng::Layer::init()) {
        return false;
    }
    level = battleLevel;
    return true;
}

#include "game/shell/MainScene.h"

#include "engine/base/Create.h"
#include "game/foundation/ScreenFactory.h"

namespace nestguard {

ng::Scene* MainScene::createScene() {
    return createSceneWith<MainScene>();
}

MainScene* MainScene::create() {
    return ng::createInitialized<MainScene>();
}

bool MainScene::init() {
    return ng::Layer::init();
}

}  // namespace nestguard

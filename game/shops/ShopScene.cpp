#include "game/shops/ShopScene.h"

#include "engine/base/Create.h"
#include "engine/director/Director.h"
#include "engine/ui/Button.h"
#include "game/foundation/ButtonFeel.h"
#include "game/foundation/ScreenFactory.h"
#include "game/shell/MainScene.h"

namespace nestguard {

namespace {

// Where the shops keep their return button: the top left of the visible area.
constexpr ng::Vec2 kReturnAt{80, 600};

}  // namespace

ng::Scene* ShopScene::createScene() {
    return createSceneWith<ShopScene>();
}

ShopScene* ShopScene::create() {
    return ng::createInitialized<ShopScene>();
}

bool ShopScene::init() {
    if (!ng::Layer::init()) {
        return false;
    }
    ng::Button* back = ng::Button::create("btn_back.png", "btn_back_p.png", "btn_back_d.png");
    back->setName("return");
    back->setPosition(ng::Director::getInstance()->getVisibleOrigin() + kReturnAt);
    back->addTouchEventListener(
        [this](ng::Ref* sender, ng::TouchEventType type) { returnCallback(sender, type); });
    addChild(back);
    return true;
}

void ShopScene::returnCallback(ng::Ref*, ng::TouchEventType type) {
    ButtonFeel::tap(type,
                    [] { ng::Director::getInstance()->replaceScene(MainScene::createScene()); });
}

}  // namespace nestguard

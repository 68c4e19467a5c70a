#include "game/foundation/GameResources.h"

#include "engine/director/Director.h"
#include "game/foundation/ButtonFeel.h"
#include "game/foundation/PlayerProfile.h"
#include "game/shops/ShopScene.h"

namespace nestguard {

void GameResources::gotoWeapon(ng::Ref*, ng::TouchEventType type) {
    ButtonFeel::tap(type, [] {
        PlayerProfile* profile = PlayerProfile::getInstance();
        profile->setNeedLead(true);
        profile->setNeedLeadEquip(true);
        ng::Director::getInstance()->replaceScene(ShopScene::createScene());
    });
}

}  // namespace nestguard

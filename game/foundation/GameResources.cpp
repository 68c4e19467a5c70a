#include "game/foundation/GameResources.h"

#include "game/foundation/ButtonFeel.h"
#include "game/foundation/PlayerProfile.h"
#include "game/foundation/ScreenNavigator.h"

namespace nestguard {

void GameResources::gotoWeapon(ng::Ref*, ng::TouchEventType type) {
    ButtonFeel::tap(type, [] {
        PlayerProfile* profile = PlayerProfile::getInstance();
        profile->setNeedLead(true);
        profile->setNeedLeadEquip(true);
        ScreenNavigator::current().openShop(ScreenNavigator::Shop::Weapons);
    });
}

}  // namespace nestguard

/*
 * Sorts a product code by its range, books it through the profile or the weapon parts, and returns
 * a Reward from which the message is built. The ranges do not overlap, so the order of the tests
 * is free.
 */
#include "game/shops/ProductGrant.h"

#include "engine/base/Log.h"
#include "game/foundation/PlayerProfile.h"
#include "game/foundation/WeaponParts.h"
#include "game/foundation/WeaponType.h"
#include "game/shops/ProductCode.h"

namespace nestguard {

ProductGrant::Reward ProductGrant::grant(int code, ng::Node* partsHost) {
    if (ItemId::isWeapon(code)) {
        return grantPart(code, partsHost);
    }
    if (ItemId::isHorn(code)) {
        PlayerProfile* resources = PlayerProfile::getInstance();
        resources->addHornNumber(code, 1);
        return {code, 0, 0, false};
    }
    if (ProductCode::isCurrency(code)) {
        return grantCurrency(code);
    }
    // A chest code such as -2 ends here too: code 0, with nothing booked.
    return {};
}

ProductGrant::Reward ProductGrant::grantPart(int weapon, ng::Node* partsHost) {
    // The weapon's code is kept even when the part was paid in gold, so the message can still name
    // the part.
    bool asGold = WeaponParts::getInstance()->addWeaponPartOrGold(weapon, partsHost);
    return {weapon, 0, 0, asGold};
}

ProductGrant::Reward ProductGrant::grantCurrency(int code) {
    PlayerProfile* resources = PlayerProfile::getInstance();
    int amount = ProductCode::currencyAmount(code);
    ng::log("type:%d value%d", code, amount);
    if (ProductCode::isDiamonds(code)) {
        resources->addUserDiamond(amount);
        return {-1, amount, 0, false};
    }
    resources->addUserGold(amount);
    return {-1, 0, amount, false};
}

}  // namespace nestguard

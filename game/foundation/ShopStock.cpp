/*
 * Keeps each piece of shop state under its own key in the profile's settings store, so nothing is
 * cached here and a getter reads whatever the store holds now. State that belongs to one slot or
 * item gets its key from ProfileKeys::numbered, and each getter supplies the default for a key not
 * written yet. canShopRefresh only compares the hour it is given with the recorded one; recording
 * a restock is a separate call to setLastShopRefreshHour.
 */
#include "game/foundation/ShopStock.h"

#include <string>

#include "engine/base/ServiceSlot.h"
#include "engine/store/SettingsStore.h"
#include "game/foundation/ProfileKeys.h"

namespace nestguard {

namespace {

// The restock periods of the discount shop: night and morning, late morning, afternoon,
// evening, late evening; -1 for an hour that is no hour of the day.
int shopPeriod(int hour) {
    if (hour < 0 || hour > 23) {
        return -1;
    }
    // The tests run upwards, so each bound is the last hour of its period: 8 gives 1, 9 gives 2,
    // 20 gives 4 and 21 gives 5.
    if (hour <= 8) {
        return 1;
    }
    if (hour <= 11) {
        return 2;
    }
    if (hour <= 17) {
        return 3;
    }
    if (hour <= 20) {
        return 4;
    }
    return 5;
}

}  // namespace

ShopStock* ShopStock::getInstance() {
    return &ng::ServiceSlot<ShopStock>::current();
}

bool ShopStock::isOnSale(int id) {
    return ProfileKeys::store().getBoolForKey(ProfileKeys::numbered("onSale", id), false);
}
void ShopStock::setOnSale(int id, bool onSale) {
    ProfileKeys::store().setBoolForKey(ProfileKeys::numbered("onSale", id), onSale);
}

int ShopStock::getLastShopRefreshHour() {
    return ProfileKeys::store().getIntegerForKey("lastShopRefreshHour", 0);
}
void ShopStock::setLastShopRefreshHour(int hour) {
    ProfileKeys::store().setIntegerForKey("lastShopRefreshHour", hour);
}
bool ShopStock::canShopRefresh(int hour) {
    // With 9 recorded, 11 is still period 2 and gives false, while 12 is period 3 and gives true.
    return shopPeriod(hour) != shopPeriod(getLastShopRefreshHour());
}

int ShopStock::getDiscountType(int slot) {
    return ProfileKeys::store().getIntegerForKey(ProfileKeys::numbered("discount", slot), 0);
}
void ShopStock::setDiscount(int slot, int code) {
    ProfileKeys::store().setIntegerForKey(ProfileKeys::numbered("discount", slot), code);
}
std::string ShopStock::getDiscountPrice(int slot) {
    return ProfileKeys::store().getStringForKey(ProfileKeys::numbered("discountPrice", slot), "");
}
// Packs the currency and the amount into one string, currency first: 500 gold becomes "1 500", and
// a price not in gold starts with 0.
void ShopStock::setDiscountPrice(int slot, bool gold, int amount) {
    ProfileKeys::store().setStringForKey(
        ProfileKeys::numbered("discountPrice", slot),
        std::to_string(gold ? 1 : 0) + " " + std::to_string(amount));
}
bool ShopStock::isFirstInDiscountShop() {
    return ProfileKeys::store().getBoolForKey("firstInDiscountShop", true);
}
void ShopStock::notFirstInDiscountShop() {
    ProfileKeys::store().setBoolForKey("firstInDiscountShop", false);
}
bool ShopStock::isSoldOut(int slot) {
    return ProfileKeys::store().getBoolForKey(ProfileKeys::numbered("isSoldOut", slot), false);
}
void ShopStock::setIsSoldOut(int slot, bool soldOut) {
    ProfileKeys::store().setBoolForKey(ProfileKeys::numbered("isSoldOut", slot), soldOut);
}

}  // namespace nestguard

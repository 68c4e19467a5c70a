#pragma once

#include "game/foundation/WeaponType.h"

namespace nestguard {

// The codes the chest and discount shop sells and gives by: the item ids (1..4 one part of a
// weapon, 101..105 one horn), 1001..1006 an amount of diamonds or gold, and the two chests.
// The profile and "discount.xml" store them, so they never change.
namespace ProductCode {

constexpr int kGoldChest = -2;
constexpr int kDiamondChest = -3;
constexpr int kFiveDiamonds = 1001;
constexpr int kTenDiamonds = 1002;
constexpr int kTwentyDiamonds = 1003;
constexpr int kGold2000 = 1004;
constexpr int kGold4000 = 1005;
constexpr int kGold8000 = 1006;

constexpr bool isChest(int code) {
    return code == kGoldChest || code == kDiamondChest;
}
constexpr bool isDiamonds(int code) {
    return code >= kFiveDiamonds && code <= kTwentyDiamonds;
}
constexpr bool isGold(int code) {
    return code >= kGold2000 && code <= kGold8000;
}
constexpr bool isCurrency(int code) {
    return isDiamonds(code) || isGold(code);
}

// The diamonds or gold a currency code gives; 0 for any other code.
constexpr int currencyAmount(int code) {
    switch (code) {
        case kFiveDiamonds:
            return 5;
        case kTenDiamonds:
            return 10;
        case kTwentyDiamonds:
            return 20;
        case kGold2000:
            return 2000;
        case kGold4000:
            return 4000;
        case kGold8000:
            return 8000;
        default:
            return 0;
    }
}

// The number n of the card template "Button_bg<n>" a code is shown with: 1..5 the horns,
// 6..9 the weapon parts, 11 and 12 the chests, 10 everything else (the currencies).
constexpr int templateNumber(int code) {
    if (ItemId::isHorn(code)) {
        return code - ItemId::kFirstHorn + 1;
    }
    if (ItemId::isWeapon(code)) {
        return code - ItemId::kFirstWeapon + 6;
    }
    if (code == kGoldChest) {
        return 11;
    }
    if (code == kDiamondChest) {
        return 12;
    }
    return 10;
}

}  // namespace ProductCode

}  // namespace nestguard

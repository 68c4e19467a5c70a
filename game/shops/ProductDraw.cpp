/*
 * Turns percent draws into shop outcomes: the product in a chest, whether goods are priced in gold
 * and whether they are discounted. mysteryProduct() and firstChestProduct() are plain table
 * look-ups that use up no random number. randMysteryProduct() does not consult the fixed early
 * chests, so a caller that wants them has to ask firstChestProduct() first.
 */
#include "game/shops/ProductDraw.h"

#include <array>
#include <cstddef>

#include "engine/base/RandomSource.h"
#include "game/foundation/WeaponType.h"
#include "game/shops/ProductCode.h"

namespace nestguard {

namespace {

struct Chance {
    int code;
    int goldWeight;     // percent in the gold chest
    int diamondWeight;  // percent in the diamond chest
};

// Each column adds up to 100, so every draw finds a code.
constexpr std::array<Chance, 15> kChances = {{
    {ItemId::kHornSummon, 20, 5},
    {ItemId::kHornFire, 20, 5},
    {ItemId::kHornIce, 10, 5},
    {ItemId::kHornBright, 10, 5},
    {ItemId::kHornLight, 5, 20},
    {ItemId::kShotgun, 5, 10},
    {ItemId::kMachineGun, 5, 10},
    {ItemId::kRocket, 5, 10},
    {ItemId::kLazer, 5, 10},
    {ProductCode::kFiveDiamonds, 5, 0},
    {ProductCode::kTenDiamonds, 0, 5},
    {ProductCode::kTwentyDiamonds, 0, 5},
    {ProductCode::kGold2000, 0, 5},
    {ProductCode::kGold4000, 5, 5},
    {ProductCode::kGold8000, 5, 0},
}};

constexpr std::array<int, 11> kFirstGoldChests = {101, 1, 105, 1, 101, 1, 105, 1, 1, 105, 101};
constexpr std::array<int, 11> kFirstDiamondChests = {1, 1, 101, 1, 2, 1, 1, 1, 2, 105, 2};

constexpr int kGoldShare = 40;
constexpr int kDiscountShare = 20;

}  // namespace

int ProductDraw::mysteryProduct(bool isGold, int percent) {
    // Walking up from the last entry, the weights passed so far cover the draws below them.
    int covered = 0;
    // In the gold chest 0 to 4 give kGold8000, 5 to 9 kGold4000 and 10 to 14 kFiveDiamonds, as the
    // zero weights between them add nothing. Reordering the table moves these ranges even when the
    // weights stay the same.
    for (auto chance = kChances.rbegin(); chance != kChances.rend(); ++chance) {
        covered += isGold ? chance->goldWeight : chance->diamondWeight;
        // Strictly below, or a draw of 0 would pick kGold8000 in the diamond chest, where its
        // weight is 0.
        if (percent < covered) {
            return chance->code;
        }
    }
    // Reached only by a percent of 100 or more.
    return kChances.front().code;
}

int ProductDraw::randMysteryProduct(bool isGold) {
    return mysteryProduct(isGold, nextPercent());
}

std::optional<int> ProductDraw::firstChestProduct(bool isGold, int opened) {
    const auto& fixed = isGold ? kFirstGoldChests : kFirstDiamondChests;
    // The sign is tested before the cast, which would turn -1 into a huge index.
    if (opened < 0 || static_cast<std::size_t>(opened) >= fixed.size()) {
        return std::nullopt;
    }
    return fixed[static_cast<std::size_t>(opened)];
}

bool ProductDraw::randIsGold() {
    return nextPercent() < kGoldShare;
}

bool ProductDraw::randIsDiscount() {
    return nextPercent() < kDiscountShare;
}

int ProductDraw::nextPercent() {
    return ng::RandomSource::getInstance().below(100);
}

}  // namespace nestguard

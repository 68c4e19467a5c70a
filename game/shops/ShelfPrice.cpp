/*
 * Works out the price of a slot when it is stocked and reads it back from its stored text. Weapon
 * parts have fixed prices, while horn prices are derived from their cost in diamonds. The upper
 * limit kHighestAmount holds on both sides, so a horn price made here stays within what parse()
 * accepts.
 */
#include "game/shops/ShelfPrice.h"

#include <algorithm>
#include <charconv>
#include <string_view>

#include "engine/base/Log.h"
#include "game/foundation/Wallet.h"
#include "game/foundation/WeaponType.h"

namespace nestguard {

namespace {

constexpr int kPartGold = 2000;
constexpr int kPartDiamonds = 5;
constexpr int kHalfPartGold = 1000;
constexpr int kHalfPartDiamonds = 2;
constexpr double kHalf = 0.5;
// No shelf price comes near this; a larger one can only be damage.
constexpr int kHighestAmount = 100'000'000;

// The next decimal number of `text` after blanks, moving `text` past it.
std::optional<int> readNumber(std::string_view& text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    int value = 0;
    // from_chars skips no blanks itself, stops at the first character that is not part of the
    // number, and reports an error for missing digits or a value too large for int.
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{}) {
        return std::nullopt;
    }
    text.remove_prefix(static_cast<std::size_t>(end - text.data()));
    return value;
}

}  // namespace

ShelfPrice ShelfPrice::forGoods(int code, int hornDiamonds, bool discounted, bool inGold) {
    if (ItemId::isWeapon(code)) {
        int amount = inGold ? (discounted ? kHalfPartGold : kPartGold)
                            : (discounted ? kHalfPartDiamonds : kPartDiamonds);
        return {inGold, amount};
    }
    // The product is taken in double so that a huge cost cannot overflow an int, and it is clamped
    // before the cast. A discounted horn of 7 diamonds comes to 3.5 and costs 3.
    double base = inGold ? static_cast<double>(hornDiamonds) * Wallet::kGoldPerDiamond
                         : static_cast<double>(hornDiamonds);
    double price = std::clamp(discounted ? base * kHalf : base, 0.0, double{kHighestAmount});
    return {inGold, static_cast<int>(price)};
}

std::optional<ShelfPrice> ShelfPrice::parse(const std::string& text) {
    std::string_view rest = text;
    std::optional<int> flag = readNumber(rest);
    // Each read moves `rest` on: "1 2000" leaves " 2000", then nothing. A joined "12000" is read
    // as the flag, so the amount is missing.
    std::optional<int> amount = flag ? readNumber(rest) : std::nullopt;
    // Nothing may follow: "1 1e3" or "1 2.5" is no price of 1 gold but damage.
    if (!flag || !amount || !rest.empty() || (*flag != 0 && *flag != 1) || *amount < 0 ||
        *amount > kHighestAmount) {
        ng::log("discount shop: the stored price \"%s\" is not a price; the slot is not sold",
                text.c_str());
        return std::nullopt;
    }
    return ShelfPrice{*flag == 1, *amount};
}

}  // namespace nestguard

/*
 * Checks both ends of a shelf price: working one out for a goods code, whole or halved and in
 * either currency, and reading one back from its text form. That text is a flag, 1 for gold and 0
 * for diamonds, followed by the amount. Each test walks a table of cases, and a failure names the
 * case it came from.
 */
#include "game/shops/ShelfPrice.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace nestguard {

namespace {

TEST(ShelfPrice, GoodsPricesInBothCurrenciesWholeAndHalved) {
    struct Case {
        const char* what;
        int code;
        // The part rows pass 0 here and still expect 5 diamonds, so a part's price must not depend
        // on this argument.
        int hornDiamonds;
        bool discounted;
        bool inGold;
        int amount;
    };
    // Gold is 400 for a diamond and is halved after that conversion: 3 diamonds give 1200, then
    // 600. Diamonds halve by whole division, so 5 becomes 2 and 3 becomes 1.
    const Case cases[] = {
        {"part, diamonds", 1, 0, false, false, 5},
        {"part, gold", 4, 0, false, true, 2000},
        {"part, halved diamonds", 2, 0, true, false, 2},
        {"part, halved gold", 3, 0, true, true, 1000},
        {"horn of 5, diamonds", 101, 5, false, false, 5},
        {"horn of 5, gold", 101, 5, false, true, 2000},
        {"horn of 5, halved diamonds", 101, 5, true, false, 2},
        {"horn of 5, halved gold", 101, 5, true, true, 1000},
        {"horn of 3, halved diamonds", 105, 3, true, false, 1},
        {"horn of 3, halved gold", 105, 3, true, true, 600},
        {"horn of 10, halved diamonds", 104, 10, true, false, 5},
    };
    for (const Case& c : cases) {
        ShelfPrice price = ShelfPrice::forGoods(c.code, c.hornDiamonds, c.discounted, c.inGold);
        EXPECT_EQ(price.gold, c.inGold) << c.what;
        EXPECT_EQ(price.amount, c.amount) << c.what;
    }
}

TEST(ShelfPrice, OnlyACurrencyFlagAndAnAmountFromZeroUpAreReadAsAPrice) {
    struct Case {
        // At most one of the two amounts is set; with both empty the text must be refused.
        std::string text;
        std::optional<int> goldAmount;     // set when read as a gold price
        std::optional<int> diamondAmount;  // set when read as a diamond price
    };
    const Case cases[] = {
        {"1 2000", 2000, std::nullopt},
        {"0 5", std::nullopt, 5},
        {"0 0", std::nullopt, 0},
        {"1  40", 40, std::nullopt},
        {"", std::nullopt, std::nullopt},
        {"1", std::nullopt, std::nullopt},
        {"2 5", std::nullopt, std::nullopt},
        {"1 -3", std::nullopt, std::nullopt},
        {"-1 3", std::nullopt, std::nullopt},
        {"gold 5", std::nullopt, std::nullopt},
        {"1 99999999999999", std::nullopt, std::nullopt},
        // Part of a number, or more after it, is damage, not the price its first digits spell.
        {"1 1e3", std::nullopt, std::nullopt},
        {"0 5x", std::nullopt, std::nullopt},
        {"1 7 8", std::nullopt, std::nullopt},
        {"1 2.5", std::nullopt, std::nullopt},
        {"0 5 ", std::nullopt, std::nullopt},
        {"1.5 5", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("\"" + c.text + "\"");
        testing::internal::CaptureStderr();
        std::optional<ShelfPrice> price = ShelfPrice::parse(c.text);
        const std::string log = testing::internal::GetCapturedStderr();
        ASSERT_EQ(price.has_value(), c.goldAmount.has_value() || c.diamondAmount.has_value());
        // A refusal must leave something in the log, and an accepted price must leave nothing.
        EXPECT_EQ(log.empty(), price.has_value()) << log;
        if (price) {
            EXPECT_EQ(price->gold, c.goldAmount.has_value());
            EXPECT_EQ(price->amount, c.goldAmount.value_or(c.diamondAmount.value_or(-1)));
        }
    }
}

}  // namespace

}  // namespace nestguard

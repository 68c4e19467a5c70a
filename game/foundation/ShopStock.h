#pragma once

#include <string>

namespace nestguard {

// What the shops keep in the profile between visits: the horns on sale, the discount shop's
// goods, prices and sold-out marks, and the hour of its last restock. Read and written at
// once, as the profile is.
class ShopStock {
public:
    // The current instance: the one the game's services own while they live.
    static ShopStock* getInstance();

    bool isOnSale(int id);
    void setOnSale(int id, bool onSale);
    int getLastShopRefreshHour();
    void setLastShopRefreshHour(int hour);
    // True when `hour` falls in another period of the day than the last restock.
    bool canShopRefresh(int hour);
    int getDiscountType(int slot);
    void setDiscount(int slot, int code);
    std::string getDiscountPrice(int slot);
    void setDiscountPrice(int slot, bool gold, int amount);
    bool isFirstInDiscountShop();
    void notFirstInDiscountShop();
    bool isSoldOut(int slot);
    void setIsSoldOut(int slot, bool soldOut);
};

}  // namespace nestguard

#pragma once

#include <functional>

#include "engine/scene/Layer.h"
#include "game/shops/DiscountType.h"
#include "game/shops/ShelfPrice.h"

namespace ng {
class Ref;
class Scene;
class Widget;
enum class TouchEventType;
}  // namespace ng

namespace nestguard {

// The chest and discount screen, in one of its two modes. In chest mode the gold and the
// diamond chest open one at a time, turning over to show what they gave, or five gold or ten
// diamond chests at once. In shop mode six goods are on sale, each once until the shelf is
// restocked: by itself when a new period of the day begins, or on demand for diamonds.
// Whatever is bought goes straight into the profile; the screen keeps nothing of its own but
// the layout.
class Discount : public ng::Layer {
public:
    // The card of shelf slot i carries the tag kCardTagBase + i.
    static constexpr int kCardTagBase = 10000;
    // The guided step's blocker and ring on the shelf.
    static constexpr int kBlockerTag = 10010;
    static constexpr int kRingTag = 10011;
    // The tutorial places ("isgotoshop%d") whose guided steps opening the gold chest and
    // buying a weapon part complete.
    static constexpr int kChestStepPlace = 3;
    static constexpr int kShopStepPlace = 12;
    // The buttons opening five gold or ten diamond chests at once.
    static constexpr int kFiveChestsTag = 3315;
    static constexpr int kTenChestsTag = 3326;
    static constexpr int kFiveChestsGold = 10000;
    static constexpr int kTenChestsDiamonds = 50;
    static constexpr int kRestockDiamonds = 10;
    // The messages of chests opened together stand this far apart, downwards.
    static constexpr float kMessageSpacing = 50;

    explicit Discount(DiscountType mode);

    // Null (logged) when the layout cannot be read or lacks its shelf.
    static ng::Scene* createScene(DiscountType mode);
    static Discount* create(DiscountType mode);
    bool init() override;
    // The balances, every frame.
    void update(float dt) override;

    // Restocks the profile's slots for this mode.
    void refreshShop();
    // Puts the cards of this mode's slots on the shelf, as the profile has them.
    void initShop();
    // A copy of the card template for product `code`; null when the layout lacks it.
    ng::Widget* getProductByType(int code) const;

    void buyCallback(ng::Ref* sender, ng::TouchEventType type);
    void severalChest(ng::Ref* sender, ng::TouchEventType type);
    void refreshCallback(ng::Ref* sender, ng::TouchEventType type);
    void returnCallback(ng::Ref* sender, ng::TouchEventType type);

    DiscountType getMode() const { return mode; }
    ng::Widget* getRoot() const { return root; }
    // "bg2", where the cards stand.
    ng::Widget* getShelf() const { return shelf; }
    // The card of slot `slot` on the shelf; null when it has none.
    ng::Widget* getCard(int slot) const;
    // The cards' scale as the layout has them.
    float getProductScale() const { return productScale; }

private:
    bool findShelf();
    void connectButtons();
    void showMode();
    void placeCard(int slot);
    void showPrice(ng::Widget* card, int slot);
    static bool isHalfPrice(int slot, const ShelfPrice& price);
    void showGuidedStep();
    void highlight(ng::Widget* card);
    void endGuidedStep();
    void skipGuidedStep();

    void buy(int slot);
    std::function<void()> purchaseOf(int slot, int code);
    void pay(ShelfPrice price, const std::function<void()>& purchase);
    void openChest(int slot);
    int drawChestProduct(bool isGold);
    ng::Widget* revealProduct(int code, ng::Widget* chest);
    void sellGoods(int slot, int code);
    void buySeveralChests(int buttonTag);
    void openSeveralChests(int count, bool isGold);

    ng::Widget* root = nullptr;
    ng::Widget* templates = nullptr;
    ng::Widget* shelf = nullptr;
    float productScale = 1.0f;
    DiscountType mode;
    long severalChestsFrame = -1;  // the frame of the last purchase of several chests
};

}  // namespace nestguard

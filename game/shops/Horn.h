#pragma once

#include "engine/ui/Widget.h"
#include "game/foundation/WeaponMessage.h"
#include "game/shops/ShopScreen.h"

namespace ng {
class Scene;
}

namespace nestguard {

// The horn shop: one page per horn kind 101..105 with its name, description, the number owned
// and a buy button. A horn is priced in diamonds; after each purchase a draw decides whether
// the next one of that kind costs gold instead, at 400 gold per diamond of its price.
class Horn : public ShopScreen {
public:
    static constexpr int kKinds = 5;
    // Chance in percent that the next horn of a kind is offered for gold.
    static constexpr int kGoldPriceChance = 30;
    // The tutorial place whose horn hint has been shown.
    static constexpr int kHintPlace = 2;

    static ng::Scene* createScene();
    static Horn* create();
    bool init() override;

    void perInit(ng::Widget* page, int kind);
    void updateWeaponPanel(ng::Widget* page, const WeaponMessage& record);
    void updateButtonCost(ng::Widget* button, const WeaponMessage& record);

    void buyCallback(ng::Ref* sender, ng::TouchEventType type);
    // Completes the purchase asked for last: one more horn and a new draw of its price.
    void dialogOkCallback();

    // The page of a horn kind; null when the layout lacks it.
    ng::Widget* page(int kind) const;

private:
    void buy(int kind);
    void showHint(ng::Widget* page);

    int hornKind = 0;
};

}  // namespace nestguard

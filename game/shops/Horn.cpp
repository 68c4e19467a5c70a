/*
 * Sells horns from a layout with one page per kind, each priced in gold or in diamonds. A touch is
 * turned from the button's tag into a kind and passed to buy, which takes the payment. Delivery
 * runs through dialogOkCallback, whether the payment went through at once or by way of the dialog.
 * That method takes the kind from hornKind, so the field has to be set before each call. After
 * delivery the currency for the next sale is drawn and the page is filled again.
 */
#include "game/shops/Horn.h"

#include <limits>
#include <string>

#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "engine/store/SettingsStore.h"
#include "game/foundation/ButtonFeel.h"
#include "game/foundation/DataTables.h"
#include "game/foundation/GbkMessages.h"
#include "game/foundation/GuideRing.h"
#include "game/foundation/PlayerProfile.h"
#include "game/foundation/ScreenFactory.h"
#include "game/foundation/ShopStock.h"
#include "game/foundation/Wallet.h"
#include "game/foundation/WeaponType.h"
#include "game/shops/SureDialog.h"

namespace nestguard {

namespace {

// The buy buttons' tags, by kind 101..105.
constexpr int kBuyTags[Horn::kKinds] = {21, 777, 790, 829, 862};

// The tag's position in the table gives the kind: 790 stands at index 2, which makes 103. An
// unknown tag gives 0, which buy ignores.
int kindOf(int buyTag) {
    for (int i = 0; i < Horn::kKinds; ++i) {
        if (kBuyTags[i] == buyTag) {
            return ItemId::kFirstHorn + i;
        }
    }
    return 0;
}

constexpr float kHintScale = 0.72f;
const ng::Vec2 kHintAt{150, 156};

int goldPrice(const WeaponMessage& record) {
    return record.diamondCost * Wallet::kGoldPerDiamond;
}

}  // namespace

ng::Scene* Horn::createScene() {
    return createSceneWith<Horn>();
}

Horn* Horn::create() {
    return ng::createInitialized<Horn>();
}

bool Horn::init() {
    if (!ng::Layer::init() || !initShop("horn.json")) {
        return false;
    }
    for (int kind = ItemId::kFirstHorn; kind <= ItemId::kLastHorn; ++kind) {
        ng::Widget* shown = page(kind);
        if (shown == nullptr) {
            ng::log("horn shop: the layout has no page of horn %d", kind);
            // A missing page costs just its own horn; the others still open for sale.
            continue;
        }
        perInit(shown, kind);
    }
    return true;
}

ng::Widget* Horn::page(int kind) const {
    // Page names count from 1, so kind 101 is on "bg_1" and kind 105 on "bg_5".
    return child(child(child(root, "bg"), "ScrollView"),
                 ("bg_" + std::to_string(kind - ItemId::kFirstHorn + 1)).c_str());
}

void Horn::perInit(ng::Widget* shown, int kind) {
    WeaponMessage record = DataTables::getInstance()->getWeapon(kind, 1);
    if (ng::Widget* button = child(shown, "Button_buy")) {
        // Connected here and not in updateWeaponPanel, which runs again after each purchase.
        button->addTouchEventListener(
            [this](ng::Ref* sender, ng::TouchEventType type) { buyCallback(sender, type); });
    }
    updateWeaponPanel(shown, record);
}

void Horn::updateWeaponPanel(ng::Widget* shown, const WeaponMessage& record) {
    PlayerProfile* game = PlayerProfile::getInstance();
    setLabel(shown, "hornNumber", std::to_string(game->getHornNumber(record.type)));
    if (game->isNeedLead()) {
        showHint(shown);
    }
    showNameAndSkill(shown, record);
    if (ng::Widget* button = child(shown, "Button_buy")) {
        updateButtonCost(button, record);
    }
}

// The flag is cleared at once, so only the first page filled shows the hint.
void Horn::showHint(ng::Widget* shown) {
    PlayerProfile* game = PlayerProfile::getInstance();
    game->setNeedLead(false);
    game->setGotoShop(kHintPlace);
    ng::Widget* count = child(shown, "hornNumber");
    if (count == nullptr) {
        return;
    }
    ng::Size size = count->getContentSize();
    // The centre in the label's own coordinates: a label of 80 by 30 gives {40, 15}.
    GuideRing::around(*count, *count, {size.width / 2, size.height / 2}, 0);
    // On the page, in the gap between the count and the description.
    addHint(shown, GbkMessages::kHornCountHint, kHintScale, kHintAt);
}

void Horn::updateButtonCost(ng::Widget* button, const WeaponMessage& record) {
    // On sale means priced in gold here, not cheaper. buy makes the same test and uses the same
    // goldPrice, so both places have to change together for the price shown to be the price
    // charged.
    bool inGold = ShopStock::getInstance()->isOnSale(record.type);
    showPrice(button, inGold ? goldPrice(record) : record.diamondCost, inGold);
}

void Horn::buyCallback(ng::Ref* sender, ng::TouchEventType type) {
    auto* button = dynamic_cast<ng::Widget*>(sender);
    if (button == nullptr) {
        return;
    }
    int kind = kindOf(button->getTag());
    ButtonFeel::press(sender, type, [this, kind] { buy(kind); });
}

void Horn::buy(int kind) {
    if (kind == 0) {
        return;
    }
    if (PlayerProfile::getInstance()->getHornNumber(kind) == std::numeric_limits<int>::max()) {
        // The count cannot grow: a payment now would buy nothing.
        ng::log("horn shop: horn %d is held as many times as the profile can count; not sold",
                kind);
        return;
    }
    // Set before the payment, since dialogOkCallback below delivers whatever kind stands here.
    hornKind = kind;
    ng::SettingsStore::Batch purchase;
    Wallet* game = Wallet::getInstance();
    WeaponMessage record = DataTables::getInstance()->getWeapon(kind, 1);
    bool paid = ShopStock::getInstance()->isOnSale(kind)
                    ? game->costGold(this, goldPrice(record), SureDialog::goldShortfall(),
                                     [this, kind] {
                                         // Set again because the field is shared by all purchases
                                         // and may hold another kind by the time the dialog is
                                         // confirmed.
                                         hornKind = kind;
                                         dialogOkCallback();
                                     })
                    : game->costDiamond(this, record.diamondCost);
    // When the dialog has taken over, paid is false and the horn is delivered from the closure
    // above, once.
    if (paid) {
        dialogOkCallback();
    }
}

void Horn::dialogOkCallback() {
    if (hornKind == 0) {
        return;
    }
    PlayerProfile* game = PlayerProfile::getInstance();
    // Drawn after the payment, so it affects the next purchase and not this one. Both this and the
    // new count must be stored before the page is refreshed, as updateWeaponPanel reads them back.
    ShopStock::getInstance()->setOnSale(hornKind, rollPercent() < kGoldPriceChance);
    game->addHornNumber(hornKind, 1);
    if (ng::Widget* shown = page(hornKind)) {
        updateWeaponPanel(shown, DataTables::getInstance()->getWeapon(hornKind, 1));
    }
}

}  // namespace nestguard

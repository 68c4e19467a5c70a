/*
 * Fills a shelf with cards cloned from the layout's templates and turns a touch on a card into a
 * purchase. ShopStock holds each slot's product, price and sold-out mark, so stock has to be in
 * place before cards are built from it. A touch runs from buyCallback to buy, which gets a closure
 * from purchaseOf and hands it with the price to pay; the closure delivers once the money is
 * taken. The five and ten chest buttons go through buySeveralChests instead. A guided step lives
 * in two places, tagged nodes on the shelf and flags in PlayerProfile, which have to change
 * together.
 */
#include "game/shops/Discount.h"

#include <limits>
#include <string>

#include "engine/base/Color3B.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Helper.h"
#include "engine/ui/TextBMFont.h"
#include "engine/ui/Widget.h"
#include "game/foundation/ButtonFeel.h"
#include "game/foundation/CurrencyLabels.h"
#include "game/foundation/DataTables.h"
#include "game/foundation/HostCalls.h"
#include "game/foundation/PlayerProfile.h"
#include "game/foundation/ScreenFactory.h"
#include "game/foundation/ScreenLayout.h"
#include "game/foundation/ScreenNavigator.h"
#include "game/foundation/ShopStock.h"
#include "game/foundation/TutorialHighlight.h"
#include "game/foundation/Wallet.h"
#include "game/foundation/WeaponParts.h"
#include "game/foundation/WeaponType.h"
#include "game/shops/ChestFlip.h"
#include "game/shops/ProductCode.h"
#include "game/shops/ProductDraw.h"
#include "game/shops/ProductGrant.h"
#include "game/shops/RewardMessage.h"
#include "game/shops/ShopRestock.h"
#include "game/shops/SureDialog.h"

namespace nestguard {

namespace {

// The guided step's card stands above its blocker, the ring above the card.
constexpr int kGuidedCardZOrder = 1001;
constexpr float kBlockerScale = 2;

ng::Widget* child(ng::Node* parent, const std::string& name) {
    return ng::Helper::seekWidgetByName(parent, name);
}

// Accepts null, so the result of child can be passed straight in and a part the layout lacks is
// skipped.
void setVisibleAndEnabled(ng::Widget* widget, bool shown) {
    if (widget != nullptr) {
        widget->setVisible(shown);
        widget->setEnabled(shown);
    }
}

void setWidgetVisible(ng::Widget* widget, bool visible) {
    if (widget != nullptr) {
        widget->setVisible(visible);
    }
}

// The number is read in two ways: getProductByType passes a template number to find the card to
// copy, placeCard a slot number to find where the card stands. Number 3 gives "Button_bg3" in
// both.
std::string templateName(int number) {
    return "Button_bg" + std::to_string(number);
}

// A currency card shows the amount, in gold colours for gold.
void dressCurrencyCard(ng::Widget* card, int code) {
    // Null when the part is missing or is not a bitmap font label, hence the checks below.
    auto* amount = dynamic_cast<ng::TextBMFont*>(child(card, "diamond"));
    // There is no branch for diamonds: apart from the amount, their card stays as the template has
    // it.
    if (ProductCode::isGold(code)) {
        setWidgetVisible(child(card, "product_diamond"), false);
        setWidgetVisible(child(card, "product_gold"), true);
        if (amount != nullptr) {
            amount->setColor(ng::Color3B::kYellow);
        }
    }
    if (amount != nullptr) {
        amount->setString(std::to_string(ProductCode::currencyAmount(code)));
    }
}

}  // namespace

Discount::Discount(DiscountType mode) : mode(mode) {}

ng::Scene* Discount::createScene(DiscountType mode) {
    return createSceneWith<Discount>(mode);
}

Discount* Discount::create(DiscountType mode) {
    auto* screen = new Discount(mode);
    // The screen is handed to autorelease after init has succeeded; until then it belongs to this
    // function, which deletes it on failure.
    if (!screen->init()) {
        delete screen;
        return nullptr;
    }
    screen->autorelease();
    return screen;
}

bool Discount::init() {
    if (!ng::Layer::init()) {
        return false;
    }
    root = ScreenLayout::load(this, "discountPanel.json");
    // Later code uses templates and shelf without a null check, so the screen must not come up
    // without them.
    if (root == nullptr || !findShelf()) {
        return false;
    }
    connectButtons();
    showMode();
    // The restock comes before initShop, which builds the cards from the stored slots. The guided
    // step comes last, as it looks up its card on the filled shelf.
    ShopRestock::restockOnEntry(mode, HostCalls::getInstance()->getLocalDate());
    initShop();
    showGuidedStep();
    scheduleUpdate();
    return true;
}

bool Discount::findShelf() {
    templates = child(root, "bg");
    shelf = child(root, "bg2");
    if (templates == nullptr || shelf == nullptr) {
        ng::log("discountPanel.json: no card templates (\"bg\") or no shelf (\"bg2\")");
        return false;
    }
    return true;
}

void Discount::connectButtons() {
    auto connect = [this](const char* name,
                          void (Discount::*handler)(ng::Ref*, ng::TouchEventType)) {
        if (ng::Widget* button = child(root, name)) {
            button->addTouchEventListener([this, handler](ng::Ref* sender, ng::TouchEventType t) {
                (this->*handler)(sender, t);
            });
        } else {
            ng::log("discountPanel.json: no \"%s\"", name);
        }
    };
    connect("return", &Discount::returnCallback);
    connect("refresh", &Discount::refreshCallback);
    // Both buttons share a handler; their tags tell it whether five or ten chests are meant.
    connect("Button_five", &Discount::severalChest);
    connect("Button_ten", &Discount::severalChest);
}

void Discount::showMode() {
    bool chests = mode == DiscountType::ChestMode;
    setWidgetVisible(child(root, "Label_112"), false);
    setWidgetVisible(child(root, "Label_112_0"), false);
    setWidgetVisible(child(root, "Image_titleChest"), chests);
    setWidgetVisible(child(root, "Image_titleShop"), !chests);
    setWidgetVisible(child(root, "title"), !chests);
    // Buttons of the other mode are disabled as well as hidden, while plain pictures and labels
    // are just hidden.
    setVisibleAndEnabled(child(root, "refresh"), !chests);
    setVisibleAndEnabled(child(root, "Button_five"), chests);
    setVisibleAndEnabled(child(root, "Button_ten"), chests);
}

void Discount::update(float) {
    CurrencyLabels::refresh(root);
}

// --- The shelf ---

void Discount::refreshShop() {
    ShopRestock::refreshShop(mode);
}

// Adds cards without removing old ones. Before a second call the shelf has to be emptied, as
// refreshCallback does, or two cards would carry the same tag and getCard could return the stale
// one.
void Discount::initShop() {
    // The templates are hidden but must stay in the layout: cards are cloned from them and take
    // their positions from them, also after init.
    setVisibleAndEnabled(templates, false);
    setVisibleAndEnabled(shelf, true);
    if (mode == DiscountType::ChestMode) {
        placeCard(ShopRestock::kGoldChestSlot);
        placeCard(ShopRestock::kDiamondChestSlot);
        return;
    }
    for (int slot = ShopRestock::kFirstGoodsSlot; slot <= ShopRestock::kLastGoodsSlot; ++slot) {
        placeCard(slot);
    }
}

ng::Widget* Discount::getProductByType(int code) const {
    ng::Widget* original = child(templates, templateName(ProductCode::templateNumber(code)));
    if (original == nullptr) {
        ng::log("discountPanel.json: no card template %s for product %d",
                templateName(ProductCode::templateNumber(code)).c_str(), code);
        return nullptr;
    }
    // The copy has no place on the shelf yet; the caller positions it, adds it and makes it
    // visible.
    return original->clone();
}

ng::Widget* Discount::getCard(int slot) const {
    // Slot 3 is found under tag 10003. Slot numbers have to stay below 10, because 10010 and 10011
    // are the tags of the guide's blocker and ring on the same shelf.
    return dynamic_cast<ng::Widget*>(shelf->getChildByTag(kCardTagBase + slot));
}

void Discount::placeCard(int slot) {
    ng::Widget* card = getProductByType(ShopStock::getInstance()->getDiscountType(slot));
    ng::Widget* place = child(templates, templateName(slot));
    if (card == nullptr || place == nullptr) {
        ng::log("discount shop: slot %d cannot be shown", slot);
        return;
    }
    // Each card placed overwrites this, so the last one decides. openChest passes it on as the
    // scale of both the chest and its product, which presumes that the cards share one scale.
    productScale = card->getScaleX();
    setVisibleAndEnabled(card, true);
    // The position is taken over without conversion, so the place's parent and the shelf need
    // matching coordinates.
    card->setPosition(place->getPosition());
    // buyCallback subtracts the same base to get the slot back, so tag and slot must be kept in
    // step.
    card->setTag(kCardTagBase + slot);
    card->addTouchEventListener(
        [this](ng::Ref* sender, ng::TouchEventType t) { buyCallback(sender, t); });
    shelf->addChild(card);
    showPrice(card, slot);
}

// A slot whose stored price cannot be read stays covered as if sold out: it cannot be bought
// until the next restock.
void Discount::showPrice(ng::Widget* card, int slot) {
    ShopStock* resources = ShopStock::getInstance();
    std::optional<ShelfPrice> price = ShelfPrice::parse(resources->getDiscountPrice(slot));
    if (!price) {
        return;
    }
    setWidgetVisible(child(card, "Image_gold"), price->gold);
    setWidgetVisible(child(card, "Image_diamond"), !price->gold);
    if (auto* value = dynamic_cast<ng::TextBMFont*>(child(card, "value"))) {
        value->setString(std::to_string(price->amount));
    }
    setWidgetVisible(child(card, "discount"), isHalfPrice(slot, *price));
    // Nothing here puts the cover on: a sold slot keeps the one its template came with.
    if (!resources->isSoldOut(slot)) {
        setVisibleAndEnabled(child(card, "Button_soldout"), false);
    }
}

// Goods put on sale at less than their full price in the same currency; the chests have fixed
// prices.
bool Discount::isHalfPrice(int slot, const ShelfPrice& price) {
    if (slot < ShopRestock::kFirstGoodsSlot || slot > ShopRestock::kLastGoodsSlot) {
        return false;
    }
    ShopStock* resources = ShopStock::getInstance();
    int code = resources->getDiscountType(slot);
    // The full price is worked out in the currency of the stored one, as amounts in gold and
    // diamonds cannot be compared. With a full price of 80, a card at 40 gets the mark and a card
    // at 80 does not.
    ShelfPrice full = ShelfPrice::forGoods(
        code, DataTables::getInstance()->getWeapon(code, 1).diamondCost, false, price.gold);
    return price.amount < full.amount;
}

// --- The guided step ---

void Discount::showGuidedStep() {
    PlayerProfile* resources = PlayerProfile::getInstance();
    if (!resources->isNeedLead()) {
        return;
    }
    if (mode == DiscountType::ChestMode) {
        highlight(getCard(ShopRestock::kGoldChestSlot));
        return;
    }
    // The step is wanted while the weapon is at level 0 and its parts fall short. If 5 parts are
    // needed, a player with 3 is led to the card; with 5, or with the weapon already built, the
    // step is marked done below without a purchase.
    bool firstWeaponWanted = resources->getUserWeaponLevel(ItemId::kShotgun) == 0 &&
                             WeaponParts::getInstance()->getWeaponParts(ItemId::kShotgun) <
                                 WeaponParts::getInstance()->getWeaponTotalParts(ItemId::kShotgun);
    if (firstWeaponWanted) {
        // The card highlighted is that of the first goods slot, whatever product it holds; nothing
        // here checks that it is the weapon tested above.
        highlight(getCard(ShopRestock::kFirstGoodsSlot));
        return;
    }
    resources->setNeedLead(false);
    resources->setGotoShop(kShopStepPlace);
}

void Discount::highlight(ng::Widget* card) {
    if (card == nullptr) {
        return;
    }
    // The ring is returned and gets its tag here; the blocker is found by the tag passed in.
    // endGuidedStep removes both by these tags, so they must not be used for anything else on the
    // shelf.
    ng::Node* ring = TutorialHighlight::show(shelf, card, kBlockerTag, kGuidedCardZOrder);
    ring->setTag(kRingTag);
    if (ng::Node* blocker = shelf->getChildByTag(kBlockerTag)) {
        blocker->setScale(kBlockerScale);
    }
    // A player who cannot pay for the highlighted card must still be able to leave.
    if (ng::Widget* back = child(root, "return")) {
        // The blocker is a child of the shelf, so one step above the shelf's own order lifts the
        // button over it.
        back->setLocalZOrder(shelf->getLocalZOrder() + 1);
    }
}

void Discount::endGuidedStep() {
    PlayerProfile* resources = PlayerProfile::getInstance();
    // The flag is cleared below, so after the first purchase of a guided step later calls end
    // here. Marking the place as visited is left to the callers, since it differs between the two
    // modes.
    if (!resources->isNeedLead()) {
        return;
    }
    shelf->removeChildByTag(kBlockerTag);
    shelf->removeChildByTag(kRingTag);
    resources->setNeedLead(false);
}

// --- Buying ---

void Discount::buyCallback(ng::Ref* sender, ng::TouchEventType type) {
    auto* card = dynamic_cast<ng::Widget*>(sender);
    // A chest turning over is dimmed until it is back.
    if (card == nullptr || !card->isBright()) {
        return;
    }
    // The reverse of placeCard: tag 10003 gives slot 3.
    int slot = card->getTag() - kCardTagBase;
    // Just the slot is captured; buy reads product, price and sold-out mark afresh from the stock.
    ButtonFeel::press(sender, type, [this, slot] { buy(slot); });
}

void Discount::buy(int slot) {
    ShopStock* resources = ShopStock::getInstance();
    // A second finger on the card lands after the first has bought it.
    if (mode == DiscountType::ShopMode && resources->isSoldOut(slot)) {
        return;
    }
    int code = resources->getDiscountType(slot);
    std::optional<ShelfPrice> price = ShelfPrice::parse(resources->getDiscountPrice(slot));
    // Asked for before any money moves. An empty function converts to false, which is how
    // purchaseOf refuses a product.
    std::function<void()> purchase = purchaseOf(slot, code);
    if (!price || !purchase) {
        // Nothing would be given for the money.
        ng::log("discount shop: slot %d holds product %d, which is not sold", slot, code);
        return;
    }
    pay(*price, purchase);
}

// Gives back the delivery to run after payment and delivers nothing itself. A code that is no
// chest, weapon or horn ends in the empty function at the bottom, so currency, which a chest can
// give, is not sold from the shelf.
std::function<void()> Discount::purchaseOf(int slot, int code) {
    if (ProductCode::isChest(code)) {
        return [this, slot] { openChest(slot); };
    }
    if (ItemId::isHorn(code) &&
        PlayerProfile::getInstance()->getHornNumber(code) == std::numeric_limits<int>::max()) {
        return {};  // the count cannot grow
    }
    if (ItemId::isWeapon(code) || ItemId::isHorn(code)) {
        return [this, slot, code] { sellGoods(slot, code); };
    }
    return {};
}

// A gold price the player falls short of asks to cover the rest in diamonds; the purchase is
// then made by the dialog.
void Discount::pay(ShelfPrice price, const std::function<void()>& purchase) {
    // Opened before the payment so that it spans both the payment and the purchase made below.
    ng::SettingsStore::Batch whole;
    Wallet* resources = Wallet::getInstance();
    // A false result from costGold can also mean that the dialog has taken the purchase over;
    // running it here regardless could deliver twice. A diamond payment is given no such closure,
    // so when it fails nothing more happens.
    bool paid = price.gold
                    ? resources->costGold(this, price.amount, SureDialog::goldShortfall(), purchase)
                    : resources->costDiamond(this, price.amount);
    if (paid) {
        purchase();
    }
}

// The product is the player's as soon as the chest is paid for; the turn only shows it, so
// leaving the screen during it loses nothing.
void Discount::openChest(int slot) {
    ng::Widget* chest = getCard(slot);
    if (chest == nullptr) {
        return;
    }
    bool isGold = ShopStock::getInstance()->getDiscountType(slot) == ProductCode::kGoldChest;
    int product = drawChestProduct(isGold);
    // This must be asked before endGuidedStep, which clears the flag.
    if (isGold && PlayerProfile::getInstance()->isNeedLead()) {
        PlayerProfile::getInstance()->setGotoShop(kChestStepPlace);
    }
    endGuidedStep();
    ProductGrant::Reward reward = ProductGrant::grant(product, root);
    // The closure runs once the chest has turned edge-on, after openChest has returned, so it
    // holds copies of the product and the reward.
    ChestFlip::open(chest, productScale, [this, product, reward, chest] {
        // Without a template for the product this is null: ChestFlip then just turns the chest
        // back, and the message still names the reward.
        ng::Widget* card = revealProduct(product, chest);
        RewardMessage::showLabel(shelf, reward, {0, 0});
        return card;
    });
}

int Discount::drawChestProduct(bool isGold) {
    PlayerProfile* resources = PlayerProfile::getInstance();
    int drawn = ProductDraw::randMysteryProduct(isGold);
    // The count before this chest, so the very first one is looked up as 0 while 1 is stored.
    int opened = isGold ? resources->getGoldChestNumber() : resources->getDiamondChestNumber();
    // Stops at the largest int, since adding one to it would overflow.
    int counted = opened == std::numeric_limits<int>::max() ? opened : opened + 1;
    if (isGold) {
        resources->setGoldChestNumber(counted);
    } else {
        resources->setDiamondChestNumber(counted);
    }
    // A product set for this early chest replaces the random one; without one the draw stands. The
    // draw has been made in either case.
    return ProductDraw::firstChestProduct(isGold, opened).value_or(drawn);
}

ng::Widget* Discount::revealProduct(int code, ng::Widget* chest) {
    ng::Widget* card = getProductByType(code);
    if (card == nullptr) {
        return nullptr;
    }
    // The product takes the chest's spot but no slot tag, so getCard keeps finding the chest.
    card->setPosition(chest->getPosition());
    shelf->addChild(card);
    setVisibleAndEnabled(card, true);
    // The templates are made for the sale shelf; price, currency pictures and sold-out cover mean
    // nothing on a product just won.
    setWidgetVisible(child(card, "Image_diamond"), false);
    setWidgetVisible(child(card, "Image_gold"), false);
    setWidgetVisible(child(card, "value"), false);
    setVisibleAndEnabled(child(card, "Button_soldout"), false);
    if (ProductCode::isCurrency(code)) {
        dressCurrencyCard(card, code);
    }
    return card;
}

void Discount::sellGoods(int slot, int code) {
    PlayerProfile* resources = PlayerProfile::getInstance();
    ProductGrant::Reward reward = ProductGrant::grant(code, root);
    if (ng::Widget* card = getCard(slot)) {
        setVisibleAndEnabled(child(card, "Button_soldout"), true);
    }
    // Stored even if the card is not found: buy tests this mark and not the cover, and showPrice
    // reads it when the shelf is built again.
    ShopStock::getInstance()->setIsSoldOut(slot, true);
    if (ItemId::isWeapon(code)) {
        // A weapon bought outside the guided step marks the place too, so the chooser will not
        // lead the player here afterwards. A horn leaves the step open.
        resources->setGotoShop(kShopStepPlace);
        endGuidedStep();
    }
    RewardMessage::showLabel(shelf, reward, {0, 0});
}

void Discount::severalChest(ng::Ref* sender, ng::TouchEventType type) {
    auto* button = dynamic_cast<ng::Node*>(sender);
    if (button == nullptr) {
        return;
    }
    if (type == ng::TouchEventType::Began) {
        ButtonFeel::playClick();
    } else if (type == ng::TouchEventType::Ended) {
        // The purchase is made on release; other touch types, such as a move, do nothing.
        buySeveralChests(button->getTag());
    }
}

void Discount::buySeveralChests(int buttonTag) {
    // Fingers landing together on the button make one purchase.
    long frame = ng::Director::getInstance()->getFrameCount();
    if (frame == severalChestsFrame) {
        return;
    }
    // Noted before the payment, so a refused purchase uses up the frame as well. The starting
    // value of -1 matches no frame.
    severalChestsFrame = frame;
    ng::SettingsStore::Batch whole;
    Wallet* resources = Wallet::getInstance();
    if (buttonTag == kFiveChestsTag) {
        // One closure for both ways of paying: called below when the gold suffices, or by the
        // dialog when diamonds cover the rest.
        auto fiveGold = [this] { openSeveralChests(5, true); };
        if (resources->costGold(this, kFiveChestsGold, SureDialog::goldShortfall(), fiveGold)) {
            fiveGold();
        }
    } else if (buttonTag == kTenChestsTag && resources->costDiamond(this, kTenChestsDiamonds)) {
        openSeveralChests(10, false);
    }
}

// Chests opened together follow the weights alone and leave the counts of chests opened one
// at a time alone.
void Discount::openSeveralChests(int count, bool isGold) {
    ng::Vec2 offset{0, 0};
    for (int i = 0; i < count; ++i) {
        ProductGrant::Reward reward =
            ProductGrant::grant(ProductDraw::randMysteryProduct(isGold), root);
        RewardMessage::showLabel(shelf, reward, offset);
        // Each message stands 50 below the one before: five chests give offsets 0, -50, -100, -150
        // and -200, and the tenth of ten lands at -450.
        offset.y -= kMessageSpacing;
    }
}

// --- Restock on demand and the way out ---

void Discount::refreshCallback(ng::Ref*, ng::TouchEventType type) {
    ButtonFeel::tap(type, [this] {
        SureDialog* dialog = SureDialog::create(kRestockDiamonds, SureType::SureDiamond, [this] {
            // The order matters: the old cards go first, as the new ones reuse their tags, and the
            // slots are restocked before initShop reads them.
            shelf->removeAllChildren();
            refreshShop();
            initShop();
        });
        if (dialog != nullptr) {
            addChild(dialog);
        }
    });
}

void Discount::returnCallback(ng::Ref*, ng::TouchEventType type) {
    ButtonFeel::tap(type, [this] {
        // Comes before the change of screen because it reads this screen's shelf.
        skipGuidedStep();
        ScreenNavigator::current().openShop(ScreenNavigator::Shop::Chooser);
    });
}

// Leaving during the guided step counts it as done: the home screen would otherwise send the
// player straight back to a card they cannot pay for.
void Discount::skipGuidedStep() {
    // The blocker on the shelf is the sign that a step is still open. Once a purchase has ended
    // the step it is gone, and leaving marks nothing.
    if (shelf->getChildByTag(kBlockerTag) == nullptr) {
        return;
    }
    PlayerProfile::getInstance()->setGotoShop(mode == DiscountType::ChestMode ? kChestStepPlace
                                                                              : kShopStepPlace);
    endGuidedStep();
}

}  // namespace nestguard

/*
 * Runs the weapon shop, where a card's front serves to equip, combine parts and level up, and its
 * back shows attribute bars. init() loads the layout and wires the cards through perInit();
 * touches return through the callbacks, which mostly find the weapon by the widget's tag. A new
 * level goes to the profile first, then updateWeaponPanel() refills the card from the tables. For
 * weapon 1 that refill also drives the tutorial: it may lay a copy of a button or card over a
 * blocker, which dialogOkCallback() and equip() take away again.
 */
#include "game/shops/ShopScene.h"

#include <cstdint>
#include <string>

#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/FadeIn.h"
#include "engine/action/FadeOut.h"
#include "engine/action/RemoveSelf.h"
#include "engine/action/RepeatForever.h"
#include "engine/action/ScaleTo.h"
#include "engine/action/Sequence.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/LoadingBar.h"
#include "game/foundation/ButtonFeel.h"
#include "game/foundation/DataTables.h"
#include "game/foundation/FloatingMessages.h"
#include "game/foundation/GameTables.h"
#include "game/foundation/GbkMessages.h"
#include "game/foundation/GuideRing.h"
#include "game/foundation/PlayerProfile.h"
#include "game/foundation/ScreenFactory.h"
#include "game/foundation/SoundFiles.h"
#include "game/foundation/TutorialHighlight.h"
#include "game/foundation/Wallet.h"
#include "game/foundation/WeaponParts.h"
#include "game/shops/SureDialog.h"

namespace nestguard {

namespace {

// The tags the layout gives each card's widgets; the handlers tell the weapons apart by them.
struct CardTags {
    int front;
    int buy;
    int levelup;
    int flip;
    int back;
};
// Row 0 is weapon 1. The numbers have to match the tags in the layout, or weaponOf() answers 0 and
// the touch finds no weapon.
constexpr CardTags kCardTags[ShopScene::kWeapons] = {
    {2705, 21, 361, 662, 667},
    {2708, 585, 601, 664, 687},
    {2709, 608, 624, 665, 696},
    {2710, 631, 647, 666, 705},
};

// The weapon (1..4) whose card widget of that kind carries `tag`; 0 for none.
int weaponOf(int tag, int CardTags::*kind) {
    // `kind` picks the column to search: tag 601 gives weapon 2 under levelup but 0 under buy.
    for (int weapon = 1; weapon <= ShopScene::kWeapons; ++weapon) {
        if (kCardTags[weapon - 1].*kind == tag) {
            return weapon;
        }
    }
    return 0;
}

// In the same order as `attributes` in updateWeaponPanel(), which pairs names and values by index.
constexpr const char* kBars[] = {"normalAttackAttr", "intervalAttr", "radiusAttr", "skillAttr"};
// Both limits apply to one roll in randLvlupCrit() and are not separate chances: a roll of 0 to 9
// gives three levels, 10 to 29 two, and 30 or more one.
constexpr int kCritical3Below = 10;
constexpr int kCritical2Below = 30;
constexpr float kTurnSeconds = 0.2f;
constexpr float kRefillDelay = 0.1f;
constexpr float kBlinkSeconds = 0.5f;
// Lets showButtons() find the blink that an earlier call started.
constexpr int kBlinkTag = 7301;
constexpr float kDpsPopScale = 2;
constexpr float kDpsPopSeconds = 0.1f;
constexpr float kDpsBackSeconds = 0.2f;
constexpr float kFlashSeconds = 1;
constexpr std::uint8_t kFlipHeldOpacity = 100;
constexpr int kCriticalFontSize = 20;
constexpr int kPartsHintZOrder = 2000;
constexpr int kCombineCopyZOrder = 1001;
// On the card, in the gap between the parts counter and the description.
const ng::Vec2 kPartsHintAt{125, 146};
constexpr float kPartsHintScale = 0.7f;
const ng::Color3B kCaptionGrey{128, 128, 128};

ng::Widget* widgetOf(ng::Ref* sender) {
    return dynamic_cast<ng::Widget*>(sender);
}

void setUsable(ng::Widget* widget, bool usable) {
    // Enabled and visible change together, so a widget hidden here does not go on taking touches.
    if (widget != nullptr) {
        widget->setEnabled(usable);
        widget->setVisible(usable);
    }
}

// Scales `from` away to a line, then shows `to` growing out of it.
ng::FiniteTimeAction* turnOver(ng::Widget* from, ng::Widget* to) {
    // Has to be run on `from`, because the first ScaleTo acts on the node that runs it. `from`
    // stays at width 0 until a later turn brings it back as `to`. `to` grows in an action of its
    // own, which the returned sequence does not wait for.
    return ng::Sequence::create(
        {ng::ScaleTo::create(kTurnSeconds, 0, 1), ng::CallFunc::create([from, to] {
             setUsable(from, false);
             setUsable(to, true);
             to->setScaleX(0);
             to->runAction(ng::ScaleTo::create(kTurnSeconds, 1, 1));
         })});
}

// The bars read attributes on a scale of 0 to 1000; an empty bar still shows a sliver.
float barPercent(int attribute) {
    // Whole-number division: 1000 gives 100, 457 gives 45, and 0 to 9 give 0, which is raised to
    // 1.
    int percent = attribute / 10;
    return static_cast<float>(percent == 0 ? 1 : percent);
}

}  // namespace

ng::Scene* ShopScene::createScene() {
    return createSceneWith<ShopScene>();
}

ShopScene* ShopScene::create() {
    return ng::createInitialized<ShopScene>();
}

bool ShopScene::init() {
    // The layout has to be loaded before the loop below, since cardFront() and cardBack() search
    // it.
    if (!ng::Layer::init() || !initShop("Shop2_1.json")) {
        return false;
    }
    for (int weapon = 1; weapon <= kWeapons; ++weapon) {
        ng::Widget* front = cardFront(weapon);
        ng::Widget* back = cardBack(weapon);
        // A card with a side missing is logged and left unwired; the screen still opens with the
        // others.
        if (front == nullptr || back == nullptr) {
            ng::log("weapon shop: the layout has no card front or back of weapon %d", weapon);
            continue;
        }
        perInit(front, back, weapon);
    }
    return true;
}

ng::Widget* ShopScene::cardFront(int weapon) const {
    return child(child(child(root, "bg"), "ScrollView"), ("bg_" + std::to_string(weapon)).c_str());
}

ng::Widget* ShopScene::cardBack(int weapon) const {
    return child(child(child(root, "bg"), "ScrollView"),
                 ("Button_bg" + std::to_string(weapon)).c_str());
}

void ShopScene::perInit(ng::Widget* front, ng::Widget* back, int weapon) {
    // The front takes the touches until the card is flipped, so the back starts hidden and
    // disabled.
    setUsable(back, false);
    DataTables* game = DataTables::getInstance();
    WeaponMessage record =
        game->getWeapon(weapon, PlayerProfile::getInstance()->getUserWeaponLevel(weapon));
    front->addTouchEventListener(
        [this](ng::Ref* sender, ng::TouchEventType type) { equipCallback(sender, type); });
    back->addTouchEventListener(
        [this](ng::Ref* sender, ng::TouchEventType type) { flipBackCallback(sender, type); });
    if (ng::Widget* buy = child(front, "Button_buy")) {
        buy->addTouchEventListener([this](ng::Ref* sender, ng::TouchEventType type) {
            combinationCallback(sender, type);
        });
    }
    if (ng::Widget* levelup = child(front, "Button_levelup")) {
        levelup->addTouchEventListener(
            [this](ng::Ref* sender, ng::TouchEventType type) { levelupCallback(sender, type); });
    }
    if (ng::Widget* flip = child(front, "Button_flip")) {
        flip->addTouchEventListener(
            [this](ng::Ref* sender, ng::TouchEventType type) { flipCallback(sender, type); });
    }
    // It stands in for the combine button while parts are missing, and says how many.
    if (ng::Widget* equipBy = child(front, "Button_equipBy")) {
        // It looks disabled but is not, so a tap can still be answered with the number of missing
        // parts. The weapon is captured because kCardTags has no column for this button.
        equipBy->setBright(false);
        equipBy->addTouchEventListener([this, weapon](ng::Ref*, ng::TouchEventType type) {
            ButtonFeel::tap(type, [this, weapon] { showShortOfParts(weapon); });
        });
    }
    updateWeaponPanel(front, back, record);
}

void ShopScene::updateWeaponPanel(ng::Widget* front, ng::Widget* back,
                                  const WeaponMessage& record) {
    // The order of the steps below counts. showButtons() may hide labels that were shown before
    // it, and the guided step follows because it tests and copies the widgets in their final
    // state.
    WeaponParts* game = WeaponParts::getInstance();
    bool equipped = PlayerProfile::getInstance()->getCurWeapon() == record.type;
    setShown(front, "Image_equip", equipped);
    setShown(front, "Image_equip2", equipped);
    setShown(front, "notHave", false);

    bool owned = record.level > 0;
    setShown(front, "Image_parts", !owned);
    setShown(front, "partsNumber", !owned);
    setShown(front, "BitmapLabel_91", owned);
    setShown(front, "lvlup_des", owned);
    // A card not owned is dimmed, and its equip handler ignores it.
    front->setBright(owned);

    showNameAndSkill(front, record);
    setLabel(front, "DPS", std::to_string(record.DPS));
    setLabel(child(front, "Image_lvl_name"), "level", std::to_string(record.level));
    // The label shows what the next level would add: 40 DPS now and 55 next gives 15. At the top
    // level updateButtonCost() hides it again.
    WeaponMessage next = DataTables::getInstance()->getWeapon(record.type, record.level + 1);
    setLabel(front, "lvlup_des", std::to_string(next.DPS - record.DPS));
    setLabel(front, "partsNumber",
             std::to_string(game->getWeaponParts(record.type)) + " / " +
                 std::to_string(game->getWeaponTotalParts(record.type)));

    showButtons(front, record);
    if (record.type == 1) {
        showGuidedStep(front);
    }
    int attributes[] = {record.normalAttackAttr, record.intervalAttr, record.radiusAttr,
                        record.skillAttr};
    for (int i = 0; i < 4; ++i) {
        if (auto* bar = dynamic_cast<ng::LoadingBar*>(child(back, kBars[i]))) {
            bar->setPercent(barPercent(attributes[i]));
        }
    }
}

void ShopScene::showButtons(ng::Widget* front, const WeaponMessage& record) {
    WeaponParts* game = WeaponParts::getInstance();
    ng::Widget* levelup = child(front, "Button_levelup");
    ng::Widget* buy = child(front, "Button_buy");
    ng::Widget* equipBy = child(front, "Button_equipBy");
    bool owned = record.level > 0;
    setShown(front, "Image_dps", owned);
    setShown(front, "DPS", owned);
    setShown(front, "Image_parts", !owned);
    setShown(front, "partsNumber", !owned);
    setUsable(levelup, owned);
    ng::Widget* caption = child(buy, "BitmapLabel_24");
    // A refill can come while the caption still blinks, for instance after a flip. Without the
    // stop, a second endless blink would be added to the first.
    if (caption != nullptr) {
        caption->stopActionByTag(kBlinkTag);
    }
    if (owned) {
        setUsable(buy, false);
        setUsable(equipBy, false);
        if (levelup != nullptr) {
            // More than a look: levelupCallback() ignores a button that is not bright, so this
            // also ends levelling at the top level.
            levelup->setBright(record.level < GameTables::kMaxWeaponLevel);
            updateButtonCost(levelup, record);
        }
        return;
    }
    front->setColor(ng::Color3B::kWhite);
    // Surplus parts count as complete too: 6 of 5 still offers the combine button.
    bool complete = game->getWeaponParts(record.type) >= game->getWeaponTotalParts(record.type);
    if (buy != nullptr) {
        buy->setBright(complete);
        setUsable(buy, complete);
    }
    setUsable(equipBy, !complete);
    setShown(equipBy, "Label_price", false);
    if (caption == nullptr) {
        return;
    }
    caption->setColor(complete ? ng::Color3B::kWhite : kCaptionGrey);
    if (complete) {
        ng::Action* blink = ng::RepeatForever::create(ng::Sequence::create(
            {ng::FadeIn::create(kBlinkSeconds), ng::FadeOut::create(kBlinkSeconds)}));
        // Without the tag the stop at the top of this method would not find the blink.
        blink->setTag(kBlinkTag);
        caption->runAction(blink);
    }
}

void ShopScene::updateButtonCost(ng::Widget* button, const WeaponMessage& record) {
    if (record.level < GameTables::kMaxWeaponLevel) {
        bool inGold = record.goldCost != 0;
        showPrice(button, inGold ? record.goldCost : record.diamondCost, inGold);
        return;
    }
    // From here on the weapon is at its top level. The price and the gain labels go, including
    // those updateWeaponPanel() has just shown, and the caption moves to the middle of the button.
    button->setBright(false);
    if (ng::Widget* caption = child(button, "BitmapLabel_24")) {
        setLabel(button, "BitmapLabel_24", fromGbk(GbkMessages::kMaxLevel));
        ng::Size size = button->getContentSize();
        caption->setPosition(size.width / 2, size.height / 2);
    }
    setShown(button, "value", false);
    setShown(button, "coin", false);
    setShown(button, "diamond", false);
    setShown(button->getParent(), "BitmapLabel_91", false);
    setShown(button->getParent(), "lvlup_des", false);
}

void ShopScene::updateEquip() {
    int equipped = PlayerProfile::getInstance()->getCurWeapon();
    // Goes over all the cards, since equipping one weapon takes the mark off another. With 0
    // equipped, no card is marked.
    for (int weapon = 1; weapon <= kWeapons; ++weapon) {
        ng::Widget* front = cardFront(weapon);
        setShown(front, "Image_equip", weapon == equipped);
        setShown(front, "Image_equip2", weapon == equipped);
    }
}

int ShopScene::randLvlupCrit() {
    int roll = rollPercent();
    if (roll < kCritical3Below) {
        return 3;
    }
    return roll < kCritical2Below ? 2 : 1;
}

void ShopScene::equipCallback(ng::Ref* sender, ng::TouchEventType type) {
    ng::Widget* front = widgetOf(sender);
    if (front == nullptr || !front->isBright()) {
        return;
    }
    // The guided copy of the first card was added under kGuideCopyTag, so its look-up gives 0
    // here; equip() turns that into weapon 1 while the equip step is pending.
    int weapon = weaponOf(front->getTag(), &CardTags::front);
    ButtonFeel::press(sender, type, [this, weapon] { equip(weapon); });
}

void ShopScene::equip(int weapon) {
    PlayerProfile* game = PlayerProfile::getInstance();
    if (game->isNeedLeadEquip()) {
        // The guided step's copy of the first card stands in for it until now.
        weapon = 1;
        game->setNeedLeadEquip(false);
        // raiseCopy() hid the original card, so it has to come back before its copy is removed.
        setShown(child(child(root, "bg"), "ScrollView"), "bg_1", true);
        root->removeChildByTag(kBlockerTag);
        root->removeChildByTag(kGuideCopyTag);
    }
    // Tested after the guided step is cleared away, so the blocker is gone even when nothing gets
    // equipped. 0 means a tag that names no card, level 0 a weapon not owned.
    if (weapon == 0 || game->getUserWeaponLevel(weapon) == 0) {
        return;
    }
    // Works as a switch: with weapon 2 in use, pressing 2 stores 0 for none, while pressing 3
    // stores 3.
    game->setCurWeapon(game->getCurWeapon() == weapon ? 0 : weapon);
    if (game->isSoundOn()) {
        ng::AudioEngine::getInstance()->playEffect(
            SoundFiles::getInstance()->soundsfileshipei("equip"), false, 1.0f, 0.0f, 1.0f);
    }
    updateEquip();
}

void ShopScene::combinationCallback(ng::Ref* sender, ng::TouchEventType type) {
    ng::Widget* button = widgetOf(sender);
    if (button == nullptr || !button->isBright()) {
        return;
    }
    // The guided step's copy carries the step's tag instead of the first weapon's.
    int weapon = button->getTag() == kGuideCopyTag ? 1 : weaponOf(button->getTag(), &CardTags::buy);
    ButtonFeel::press(sender, type, [this, weapon] {
        // dialogOkCallback() takes no argument and reads the weapon from this field, so it has to
        // be set first.
        combineWeapon = weapon;
        dialogOkCallback();
    });
}

void ShopScene::dialogOkCallback() {
    PlayerProfile* game = PlayerProfile::getInstance();
    // A second finger on the button lands once the weapon is made.
    if (combineWeapon == 0 || game->getUserWeaponLevel(combineWeapon) != 0) {
        return;
    }
    // The count is read afresh here and does not rely on how the button looked at the last refill.
    if (WeaponParts::getInstance()->getWeaponParts(combineWeapon) <
        WeaponParts::getInstance()->getWeaponTotalParts(combineWeapon)) {
        showShortOfParts(combineWeapon);
        return;
    }
    ng::SettingsStore::Batch whole;
    // Ends the combine step: the flag goes off, the button hidden by raiseCopy() is shown again,
    // and blocker and copy are removed. The refill below then sees the first weapon as owned and
    // disables that button for good measure of its new state.
    if (game->isNeedLead()) {
        game->setNeedLead(false);
        setShown(cardFront(1), "Button_buy", true);
        root->removeChildByTag(kBlockerTag);
        root->removeChildByTag(kGuideCopyTag);
    }
    // Free: the parts are not used up, an owned weapon reads as complete from now on.
    game->setUserWeaponLevel(combineWeapon, 1);
    // With the combine flag now off and the equip flag still on, this refill of weapon 1 leads
    // showGuidedStep() straight into the equip step. The new level has to be stored by then,
    // because equip() refuses a weapon at level 0.
    updateWeaponPanel(cardFront(combineWeapon), cardBack(combineWeapon),
                      DataTables::getInstance()->getWeapon(combineWeapon, 1));
}

void ShopScene::showShortOfParts(int weapon) {
    WeaponParts* game = WeaponParts::getInstance();
    // The number in the message is what is still missing: 3 parts of 5 gives 2.
    FloatingMessages::getInstance()->showMessage(
        this, GbkMessages::kShortOfParts,
        game->getWeaponTotalParts(weapon) - game->getWeaponParts(weapon));
}

void ShopScene::levelupCallback(ng::Ref* sender, ng::TouchEventType type) {
    ng::Widget* button = widgetOf(sender);
    if (button == nullptr || !button->isBright()) {
        return;
    }
    ButtonFeel::press(sender, type, [this, button] { levelUp(button); });
}

// The whole price is charged at once or not at all: the diamond part too waits for the
// shortfall dialog's answer when the gold is short.
void ShopScene::levelUp(ng::Widget* button) {
    PlayerProfile* game = PlayerProfile::getInstance();
    int weapon = weaponOf(button->getTag(), &CardTags::levelup);
    int level = game->getUserWeaponLevel(weapon);
    if (weapon == 0 || level == 0) {
        return;
    }
    // The record of the present level holds the price of leaving it, so a weapon at level 4 pays
    // what row 4 says.
    WeaponMessage price = DataTables::getInstance()->getWeapon(weapon, level);
    ng::SettingsStore::Batch whole;
    // The level is captured together with the price it belongs to, so a later answer to the dialog
    // raises the weapon from the level that was paid for. The button is held as a plain pointer
    // and must still exist when the action runs.
    auto action = [this, weapon, level, button] { applyLevelUp(weapon, level, button); };
    // True means the price is paid and the action runs now. Otherwise it stays with the shortfall
    // dialog, and calling it here as well would raise the level without payment.
    if (Wallet::getInstance()->costGoldAndDiamond(this, price.goldCost, price.diamondCost,
                                                  SureDialog::goldShortfall(), action)) {
        action();
    }
}

void ShopScene::applyLevelUp(int weapon, int fromLevel, ng::Widget* button) {
    FloatingMessages* game = FloatingMessages::getInstance();
    // Drawn after the payment, so a critical costs no more: a triple from level 4 lands on 7 for
    // the price of one level.
    int levels = randLvlupCrit();
    if (levels > 1) {
        game->showLabel(
            this,
            fromGbk(levels == 3 ? GbkMessages::kCriticalLevelUp3 : GbkMessages::kCriticalLevelUp2),
            ng::Color3B::kRed, kCriticalFontSize, {0, 0});
    }
    PlayerProfile::getInstance()->setUserWeaponLevel(weapon, fromLevel + levels);
    // The new level is already stored, so a button without a card above it loses just the effects
    // and the refill.
    auto* card = dynamic_cast<ng::Widget*>(button->getParent());
    if (card == nullptr) {
        return;
    }
    if (ng::Widget* dps = child(card, "DPS")) {
        dps->runAction(ng::Sequence::create({ng::ScaleTo::create(kDpsPopSeconds, kDpsPopScale),
                                             ng::ScaleTo::create(kDpsBackSeconds, 1)}));
    }
    if (ng::Widget* flash = child(card, "Image_lvlupeft")) {
        // The flash plays on a copy that removes itself after fading, which leaves the original
        // ready to be cloned for the next level-up.
        ng::Widget* copy = flash->clone();
        card->addChild(copy, flash->getLocalZOrder());
        copy->setVisible(true);
        copy->runAction(
            ng::Sequence::create({ng::FadeOut::create(kFlashSeconds), ng::RemoveSelf::create()}));
    }
    updateWeaponPanel(card, cardBack(weapon),
                      DataTables::getInstance()->getWeapon(weapon, fromLevel + levels));
}

void ShopScene::flipCallback(ng::Ref* sender, ng::TouchEventType type) {
    ng::Widget* button = widgetOf(sender);
    if (button == nullptr) {
        return;
    }
    // The held look is handled here, so Ended and Canceled both have to restore full opacity;
    // otherwise a finger sliding off would leave the button faint.
    switch (type) {
        case ng::TouchEventType::Began:
            ButtonFeel::playClick();
            button->setOpacity(kFlipHeldOpacity);
            break;
        case ng::TouchEventType::Moved:
            break;
        case ng::TouchEventType::Canceled:
            button->setOpacity(255);
            break;
        case ng::TouchEventType::Ended:
            button->setOpacity(255);
            flipToBack(weaponOf(button->getTag(), &CardTags::flip));
            break;
    }
}

void ShopScene::flipToBack(int weapon) {
    ng::Widget* front = cardFront(weapon);
    ng::Widget* back = cardBack(weapon);
    if (front == nullptr || back == nullptr) {
        return;
    }
    // The refill runs 0.3 seconds after the start, 0.2 for the front to fold and 0.1 of delay,
    // while the back is still growing. The level is read at that moment and not when the button
    // was touched.
    front->runAction(ng::Sequence::create(
        {turnOver(front, back), ng::DelayTime::create(kRefillDelay),
         ng::CallFunc::create([this, front, back, weapon] {
             DataTables* game = DataTables::getInstance();
             updateWeaponPanel(
                 front, back,
                 game->getWeapon(weapon, PlayerProfile::getInstance()->getUserWeaponLevel(weapon)));
         })}));
}

void ShopScene::flipBackCallback(ng::Ref* sender, ng::TouchEventType type) {
    ng::Widget* back = widgetOf(sender);
    if (back == nullptr || type != ng::TouchEventType::Ended) {
        return;
    }
    // No refill is needed on the way back, as flipToBack() has already refilled both sides.
    ng::Widget* front = cardFront(weaponOf(back->getTag(), &CardTags::back));
    if (front != nullptr) {
        back->runAction(turnOver(back, front));
    }
}

void ShopScene::showGuidedStep(ng::Widget* front) {
    PlayerProfile* game = PlayerProfile::getInstance();
    // Two flags select the step: `lead` alone gives the parts hint, unless its place is already
    // marked; both together give the combine step; `leadEquip` alone gives the equip step. With
    // neither set nothing is shown.
    bool lead = game->isNeedLead();
    bool leadEquip = game->isNeedLeadEquip();
    if (lead && !leadEquip && !game->isGotoShop(kPartsHintPlace)) {
        showPartsHint(front);
    } else if (lead && leadEquip) {
        showCombineStep(front);
    } else if (leadEquip) {
        showEquipStep(front);
    }
}

void ShopScene::showPartsHint(ng::Widget* front) {
    ng::Widget* parts = child(front, "partsNumber");
    if (parts == nullptr) {
        return;
    }
    GuideRing::around(*front, *parts, parts->getPosition(), kPartsHintZOrder);
    addHint(front, GbkMessages::kPartsCountHint, kPartsHintScale, kPartsHintAt);
    PlayerProfile* game = PlayerProfile::getInstance();
    // Both marks are set once the hint is up, so it is not repeated. A card without the counter
    // returned earlier and leaves them untouched.
    game->setNeedLead(false);
    game->setGotoShop(kPartsHintPlace);
}

// A combine button the player cannot press would leave the blocker over the whole screen: an
// owned first weapon goes straight on to the equip step, one without complete parts gets no
// step on this visit.
void ShopScene::showCombineStep(ng::Widget* front) {
    ng::Widget* buy = child(front, "Button_buy");
    if (buy == nullptr || !buy->isVisible()) {
        // A bright front means the weapon is owned, as updateWeaponPanel() sets it. Clearing the
        // flag first keeps the next refill from coming back to the combine step.
        if (front->isBright()) {
            PlayerProfile::getInstance()->setNeedLead(false);
            showEquipStep(front);
        }
        return;
    }
    ng::Widget* copy = buy->clone();
    copy->addTouchEventListener(
        [this](ng::Ref* sender, ng::TouchEventType type) { combinationCallback(sender, type); });
    // After this call the copy carries kGuideCopyTag, which combinationCallback() takes for weapon
    // 1.
    raiseCopy(buy, copy, kCombineCopyZOrder);
    ng::Size size = copy->getContentSize();
    // The ring is placed in the copy's own space, so the centre is half the copy's size and not
    // its position on the screen.
    GuideRing::around(*copy, *copy, {size.width / 2, size.height / 2}, 0);
}

void ShopScene::showEquipStep(ng::Widget* front) {
    if (!front->isBright()) {
        return;
    }
    ng::Widget* copy = front->clone();
    copy->addTouchEventListener(
        [this](ng::Ref* sender, ng::TouchEventType type) { equipCallback(sender, type); });
    // The copy gets the same z-order as the blocker, so its place on top rests on raiseCopy()
    // adding the blocker first.
    raiseCopy(front, copy, TutorialHighlight::kBlockerZOrder);
    // The whole card is what the player touches, and no ring on the screen goes round a card:
    // one across it would cross its name plate and buttons, so it glows from behind.
    GuideRing::behind(*copy);
}

// Puts the blocker over the screen and a copy of `original` at the same spot above it. The two
// tags are how equip() and dialogOkCallback() find the pair to remove, and whichever ends the step
// also has to show the original again.
void ShopScene::raiseCopy(ng::Widget* original, ng::Widget* copy, int zOrder) {
    ng::Button* blocker = ng::Button::create("grey.png", "grey.png");
    ng::Size rootSize = root->getContentSize();
    blocker->setPosition(rootSize.width / 2, rootSize.height / 2);
    root->addChild(blocker, TutorialHighlight::kBlockerZOrder, kBlockerTag);
    // The original's position counts in its parent, inside the scroll view. Going through world
    // space into the root's space keeps the copy in the same place on the screen.
    ng::Vec2 onScreen = original->getParent()->convertToWorldSpace(original->getPosition());
    original->setVisible(false);
    copy->setPosition(root->convertToNodeSpace(onScreen));
    root->addChild(copy, zOrder, kGuideCopyTag);
}

}  // namespace nestguard

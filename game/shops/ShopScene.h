#pragma once

#include "engine/ui/Widget.h"
#include "game/foundation/WeaponMessage.h"
#include "game/shops/ShopScreen.h"

namespace ng {
class Scene;
}

namespace nestguard {

// The weapon shop: one card per weapon 1..4, front (name, level, damage, skill, parts and the
// combine, level-up and flip buttons) and back (four attribute bars). Weapons are combined
// from complete parts for free, levelled up for gold or diamonds with a chance of two or three
// levels at once, and equipped or unequipped by touching their card. The shop also runs the
// weapon part of the tutorial: the parts hint, then the guided combine and equip steps.
class ShopScene : public ShopScreen {
public:
    static constexpr int kWeapons = 4;
    // The guided steps' grey blocker and the raised copy of the button they lead to.
    static constexpr int kBlockerTag = 10010;
    static constexpr int kGuideCopyTag = 10011;
    // The tutorial place whose parts hint has been shown.
    static constexpr int kPartsHintPlace = 4;

    static ng::Scene* createScene();
    static ShopScene* create();
    bool init() override;

    // Wires and fills the card of `weapon` (1..4).
    void perInit(ng::Widget* front, ng::Widget* back, int weapon);
    void updateWeaponPanel(ng::Widget* front, ng::Widget* back, const WeaponMessage& record);
    // The level-up price on `button`, or the maximum-level mark from level 60 on.
    void updateButtonCost(ng::Widget* button, const WeaponMessage& record);
    // Shows the equipped marks on the equipped weapon's card only.
    void updateEquip();
    // The levels one level-up adds: 1 (70 %), 2 (20 %) or 3 (10 %).
    int randLvlupCrit();

    void equipCallback(ng::Ref* sender, ng::TouchEventType type);
    void combinationCallback(ng::Ref* sender, ng::TouchEventType type);
    void levelupCallback(ng::Ref* sender, ng::TouchEventType type);
    void flipCallback(ng::Ref* sender, ng::TouchEventType type);
    void flipBackCallback(ng::Ref* sender, ng::TouchEventType type);
    // Completes the combination asked for last.
    void dialogOkCallback();

    // The front and the back of a weapon's card; null when the layout lacks them.
    ng::Widget* cardFront(int weapon) const;
    ng::Widget* cardBack(int weapon) const;

private:
    void equip(int weapon);
    void levelUp(ng::Widget* button);
    // A floating message: how many parts `weapon` still needs.
    void showShortOfParts(int weapon);
    void applyLevelUp(int weapon, int fromLevel, ng::Widget* button);
    void flipToBack(int weapon);
    void showButtons(ng::Widget* front, const WeaponMessage& record);
    void showGuidedStep(ng::Widget* front);
    void showPartsHint(ng::Widget* front);
    void showCombineStep(ng::Widget* front);
    void showEquipStep(ng::Widget* front);
    // The guided step's copy of `original`, raised above the blocker at the same place.
    void raiseCopy(ng::Widget* original, ng::Widget* copy, int zOrder);

    int combineWeapon = 0;
};

}  // namespace nestguard

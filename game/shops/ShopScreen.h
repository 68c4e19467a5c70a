#pragma once

#include <string>

#include "engine/scene/Layer.h"
#include "engine/ui/Widget.h"
#include "game/foundation/WeaponMessage.h"

namespace nestguard {

// What the weapon shop and the horn shop have in common: their layout with the balances at the
// top and "bg"/"return" leading home, the draws they make, the price shown on
// a buy button and the pulsing ring and yellow hint of their guided steps.
class ShopScreen : public ng::Layer {
public:
    // Refreshes the gold and diamond labels.
    void update(float dt) override;
    // Takes the layout down with the screen.
    void onExit() override;

    void returnCallback(ng::Ref* sender, ng::TouchEventType type);

    // The layout's root; null once the screen has left.
    ng::Widget* getRoot() const { return root; }

protected:
    // Loads and places the layout, wires "return" and starts the per-frame update. False (logged)
    // when the layout is missing.
    bool initShop(const std::string& layoutFile);
    // The next draw of the run's random source, 0..99, each equally likely.
    static int rollPercent();

    // The widget named `name` under `parent` (depth first); null when either is missing.
    static ng::Widget* child(ng::Node* parent, const char* name);
    static void setShown(ng::Node* parent, const char* name, bool shown);
    // Sets the text (UTF-8) of the text or bitmap-font label `name` under `parent`.
    static void setLabel(ng::Node* parent, const char* name, const std::string& text);
    // A message of the game's own (GBK) as labels show it, in the player's language.
    static std::string fromGbk(const char* gbk);
    // The record's name and description (GBK) in "Image_lvl_name"/"name" and "skill_des".
    static void showNameAndSkill(ng::Node* page, const WeaponMessage& record);
    // `price` in the button's "value" label, with the "coin" picture shown for gold and the
    // "diamond" one for diamonds.
    static void showPrice(ng::Widget* button, int price, bool inGold);
    // A yellow hint (GBK `message`) of the guided steps, added to `host` at `at`.
    static void addHint(ng::Node* host, const char* message, float scale, ng::Vec2 at);

    ng::Widget* root = nullptr;
};

}  // namespace nestguard

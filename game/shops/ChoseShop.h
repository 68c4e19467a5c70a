#pragma once

#include "engine/scene/Layer.h"

namespace ng {
class Ref;
class Scene;
class Widget;
enum class TouchEventType;
}  // namespace ng

namespace nestguard {

// The two doors between the home screen and the chest and discount screen: the chests, always
// open, and the discount shop, open once the first chapter is cleared. It carries the first
// part of the guided visit to either.
class ChoseShop : public ng::Layer {
public:
    // The discount shop opens from this game level on (the first chapter cleared).
    static constexpr int kShopLevel = 13;

    // Null (logged) when the layout cannot be read.
    static ng::Scene* createScene();
    static ChoseShop* create();
    bool init() override;

    void returnCallback(ng::Ref* sender, ng::TouchEventType type);
    void chestCallback(ng::Ref* sender, ng::TouchEventType type);
    void shopCallback(ng::Ref* sender, ng::TouchEventType type);

    ng::Widget* getRoot() const { return root; }
    // The guided step's ring; null when no step is shown.
    ng::Node* getGuideRing() const { return guideRing; }

private:
    // The discount shop's door shows a lock until it opens.
    void showShopLock();
    void connectButtons();
    void showGuidedStep();

    ng::Widget* root = nullptr;
    ng::Node* guideRing = nullptr;
};

}  // namespace nestguard

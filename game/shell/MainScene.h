#pragma once

#include <array>
#include <string>

#include "engine/base/RefPtr.h"
#include "engine/base/Size.h"
#include "engine/input/KeyCode.h"
#include "engine/scene/Layer.h"
#include "engine/ui/Widget.h"

namespace ng {
class Armature;
class Bone;
class Event;
class EventListenerTouchOneByOne;
class Node;
class Scene;
class Sprite;
}  // namespace ng

namespace nestguard {

// The home screen: a living landscape (swaying trees, blinking eyes, a drifting cloud, a crow
// that can be scared off, the player's egg with its weapon) and the entrances to the other
// screens, which open one by one as the unlocked level grows. After certain levels a guided
// step dims the landscape and leaves one entrance usable.
class MainScene : public ng::Layer {
public:
    // Unlocked levels from which the entrances open.
    static constexpr int kHornShopLevel = 3;
    static constexpr int kChestShopLevel = 4;
    static constexpr int kEndlessLevel = 17;
    // The level of the endless battle.
    static constexpr int kEndlessBattle = 0;
    // Tags of the buttons under the menu node, and of the nodes of "mainscene.json".
    static constexpr int kLevelsButton = 5;
    static constexpr int kEndlessButton = 6;
    static constexpr int kWeaponShopButton = 7;
    static constexpr int kMenuNode = 10003;
    static constexpr int kEggNode = 10013;
    static constexpr int kHornNode = 10016;
    static constexpr int kCrowNode = 10017;
    static constexpr int kCloudNode = 10027;
    // The gear under the menu node that opens the settings.
    static constexpr const char* kSettingsButton = "settings";

    static ng::Scene* createScene();
    static MainScene* create();
    bool init() override;

    void button_callback(ng::Ref* sender, ng::TouchEventType type);

    void tree2callback(float dt);
    void tree1callback(float dt);
    void treeleft2callback(float dt);
    void righttreecallback(float dt);
    void eyecallback(float dt);
    void yuncallback(float dt);
    void eggattack_back(float dt);
    void action_back(float dt);
    void xunshicallback(float dt);
    void wuyaincallback(float dt);
    void update(float dt) override;

    void flyoutend(ng::Bone* bone, const std::string& eventName, int originFrame, int currentFrame);
    void wuyaopacity();
    void onKeyReleased(ng::KeyCode keyCode, ng::Event* event);
    // The settings panel over the home screen (the gear's action).
    void openSettings();

    // The node built from "mainscene.json" (tests find the landscape through it).
    ng::Node* getRoot() const { return root; }
    // The chest/discount shop's sign "onsale.png".
    ng::Sprite* getChestShopSign() const { return onSale; }
    // The ring of the guided step, or null when none is shown.
    ng::Node* getGuideRing() const { return guideRing; }

    MainScene();

private:
    static constexpr int kEyeCount = 6;
    static constexpr int kTreeFlagCount = 4;

    void listenForKeys();
    bool findNodes();
    void placeEyes();
    void registerButtons();
    // The endless record under the endless button, once there is one.
    void showEndlessRecord();
    void setUpEgg();
    void setUpCrow();
    void addChestShopSign();
    void addTouchListeners();
    void startCloud();
    void startTimers();
    void showGuidedStep();
    void freezeLandscape();
    void addGuideRingAndOverlay();
    void guideToChestShop();
    void guideToButton();
    void guideToHornShop();
    void setButtonsTouchable(bool touchable) const;
    ng::Widget* menuButton(int tag) const;
    ng::Widget* settingsButton() const;

    // A touch listener for a picture entrance: it presses like a button and opens `open`.
    ng::EventListenerTouchOneByOne* pictureEntrance(ng::Node* picture, void (*open)());
    void scareCrow();
    void playWeaponSound();

    ng::Size visibleSize;
    ng::Node* root;
    int curWeapon;
    std::array<bool, kTreeFlagCount> treeFlags;
    bool eyeFlag;
    int eyeIndex;
    // Held here as well: the sixth eye is never added to the scene.
    std::array<ng::RefPtr<ng::Sprite>, kEyeCount> eyes;
    ng::Armature* treeA;
    ng::Armature* treeB;
    ng::Armature* treeC;
    ng::Armature* egg;
    ng::Armature* crow;
    ng::Sprite* crowMarkA;
    ng::Sprite* crowMarkB;
    ng::Sprite* hornPicture;
    ng::Node* cloud;
    ng::Sprite* onSale;
    ng::Node* guideRing;
    bool crowReady;
    bool crowPerched;
    unsigned crowSoundId;
    unsigned machineGunSoundId;
    unsigned rocketSoundId;
    ng::EventListenerTouchOneByOne* onSaleListener;
    ng::EventListenerTouchOneByOne* hornListener;
    ng::EventListenerTouchOneByOne* eggListener;
    ng::EventListenerTouchOneByOne* crowListener;
};

}  // namespace nestguard

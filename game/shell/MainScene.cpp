/*
 * Builds the home screen from a scene file and runs it: menu buttons, the egg with its weapon, a
 * crow, blinking eyes, swaying trees and a cloud. Timers raise flags that the frame update turns
 * into animations, one per frame, while the egg and the crow run on their own chains of delayed
 * calls and frame events. Touches go either to the menu's widgets or to listeners on single
 * pictures, whose enabled state follows the player's unlocked level. Setup order matters: nodes
 * are found first, then dressed, then given listeners and timers, and the guided step comes last
 * because it stops or disables what the earlier steps started.
 */
#include "game/shell/MainScene.h"

#include "engine/action/Blink.h"
#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/FadeIn.h"
#include "engine/action/FadeOut.h"
#include "engine/action/MoveBy.h"
#include "engine/action/RepeatForever.h"
#include "engine/action/Sequence.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureAnimation.h"
#include "engine/armature/Bone.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Color3B.h"
#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "engine/base/RandomSource.h"
#include "engine/base/Rect.h"
#include "engine/director/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerKeyboard.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/input/Touch.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Helper.h"
#include "engine/ui/SceneNode.h"
#include "engine/ui/SceneReader.h"
#include "engine/ui/Text.h"
#include "game/foundation/BestResults.h"
#include "game/foundation/ButtonFeel.h"
#include "game/foundation/FloatingMessages.h"
#include "game/foundation/GameText.h"
#include "game/foundation/GbkMessages.h"
#include "game/foundation/GuideRing.h"
#include "game/foundation/HostCalls.h"
#include "game/foundation/PlayerProfile.h"
#include "game/foundation/ScreenFactory.h"
#include "game/foundation/ScreenNavigator.h"
#include "game/foundation/SettingsPanel.h"
#include "game/foundation/SoundFiles.h"
#include "game/shell/QuitDialog.h"

namespace nestguard {

namespace {

// The fixed size given to the root node, whatever the screen measures. Anchoring by the middle
// needs it: on a 1280 x 720 screen with its origin at 0, the root's centre stands at (640, 360)
// and its lower left corner at (72, 40).
constexpr ng::Size kSceneSize{1136, 640};
constexpr ng::Size kCloudSize{974, 145};
constexpr float kCloudHeight = 0.75f;  // of the visible height
// Must stay below the 25 s period of yuncallback. A crossing still running when the next one
// starts would add its movement to the new one and push the cloud along too fast.
constexpr float kCloudCrossing = 20;   // seconds

// Scale and position of one eye. The eyes are added to the scene's root, so `at` needs no
// conversion.
struct EyePlace {
    float scaleX, scaleY;
    ng::Vec2 at;  // in the scene file's coordinates
};
// Eyes in the dark bushes on the right; the sixth is made but never shown.
constexpr std::array<EyePlace, 6> kEyePlaces{{
    {0.68f, 0.7f, {1047, 240}},
    {0.4f, 0.37f, {1122, 124}},
    {0.57f, 0.55f, {1021, 210}},
    {0.42f, 0.45f, {1049, 196}},
    {0.47f, 0.5f, {961, 128}},
    {0.47f, 0.57f, {1074, 323}},
}};
// The eyes at indices 0 to 4 enter the scene, and eyecallback draws only from these.
constexpr int kShownEyes = 5;
constexpr int kEyeZOrder = 2;
// Lengthening this can hang eyecallback. With 4 s each way a blink would last 8 s, so the draws at
// 1.5 s intervals could have all five shown eyes busy at once, and the loop there would find no
// free one.
constexpr float kBlinkFade = 2;  // seconds in and again out

// Guided steps: the overlay dims everything at this z-order, what the player may press sits
// above it and the ring above that.
constexpr int kOverlayZOrder = 5;
// Above the guided step's overlay, its ring and the button it lifts.
constexpr int kQuitDialogZOrder = kOverlayZOrder + 10;
// The settings share the quit dialog's level, so they too are drawn over a guided step.
constexpr int kSettingsZOrder = kQuitDialogZOrder;
constexpr float kRingFade = 1;

constexpr float kPressedScale = 0.9f;
constexpr float kEggAttackTime = 0.7f;
constexpr float kEggSearchTime = 3.3f;
// Counted from the moment the crow is scared, so the flight away is part of these seconds.
constexpr float kCrowReturnDelay = 4;

// Tests in the node's own coordinates, so the node's position and scale are already accounted for:
// a picture shrunk to 0.9 answers on a correspondingly smaller piece of the screen. Opacity plays
// no part, so a hidden picture still counts as hit unless its listener is disabled.
bool isInside(ng::Node* node, ng::Touch* touch) {
    ng::Vec2 local = node->convertToNodeSpace(touch->getLocation());
    ng::Size size = node->getContentSize();
    return ng::Rect{0, 0, size.width, size.height}.containsPoint(local);
}

// Anchors a skeleton at the corner of its box and moves it back by half the box; the scene
// file places the egg and the crow with that in mind.
void anchorAtCorner(ng::Node* node) {
    // A 200 x 100 box at (300, 200) ends up at (200, 150). Call this once per node, since a second
    // call would move it by half the box again.
    ng::Size size = node->getContentSize();
    node->setAnchorPoint({0, 0});
    node->setPosition(node->getPosition() - ng::Vec2{size.width / 2, size.height / 2});
}

// Yields null both when the component is missing and when it is of another type; findNodes relies
// on that to detect an unsuitable layout.
ng::Sprite* componentSprite(ng::Node* node) {
    return dynamic_cast<ng::Sprite*>(ng::SceneNode::getComponent(node, "sprite"));
}

ng::Armature* componentArmature(ng::Node* node) {
    return dynamic_cast<ng::Armature*>(ng::SceneNode::getComponent(node, "armature"));
}

void openLevelSelection() {
    ScreenNavigator::current().showLevels();
}

void openWeaponShop() {
    ScreenNavigator::current().openShop(ScreenNavigator::Shop::Weapons);
}

void openShopChooser() {
    ScreenNavigator::current().openShop(ScreenNavigator::Shop::Chooser);
}

void openHornShop() {
    ScreenNavigator::current().openShop(ScreenNavigator::Shop::Horns);
}

// The home screen built again in the language just chosen, with the settings still open
// over it so that the player sees the choice take.
void redrawInNewLanguage() {
    // The home layer is looked up as the new scene's first child, so anything added to the scene
    // ahead of it would keep the settings from opening. The new layer's openSettings passes this
    // same function on, so a second change of language works the same way.
    ScreenNavigator::current().showHomeDressed([](ng::Scene& scene) {
        if (auto* home = dynamic_cast<MainScene*>(scene.getChildren().front())) {
            home->openSettings();
        }
    });
}

}  // namespace

ng::Scene* MainScene::createScene() {
    return createSceneWith<MainScene>();
}

MainScene* MainScene::create() {
    return ng::createInitialized<MainScene>();
}

// Pointers start null because init can return early and still leave a live layer. The key handler
// works in that state, as it uses only this layer's own children.
MainScene::MainScene()
    : root(nullptr),
      curWeapon(0),
      treeFlags{},
      eyeFlag(false),
      eyeIndex(0),
      eyes{},
      treeA(nullptr),
      treeB(nullptr),
      treeC(nullptr),
      egg(nullptr),
      crow(nullptr),
      crowMarkA(nullptr),
      crowMarkB(nullptr),
      hornPicture(nullptr),
      cloud(nullptr),
      onSale(nullptr),
      guideRing(nullptr),
      crowReady(false),
      crowPerched(false),
      crowSoundId(0),
      machineGunSoundId(0),
      rocketSoundId(0),
      onSaleListener(nullptr),
      hornListener(nullptr),
      eggListener(nullptr),
      crowListener(nullptr) {}

// Returns false only when the base layer fails. A missing or incomplete scene file is logged and
// still gives true, which keeps a layer that answers the back key.
bool MainScene::init() {
    if (!ng::Layer::init()) {
        return false;
    }
    PlayerProfile* resources = PlayerProfile::getInstance();
    HostCalls::getInstance()->showAdvert();
    // The loading scene sends a profile at level 0 to the prologue. Raising the level on arrival
    // here ends that condition for as long as the profile keeps the value.
    if (resources->getUserGameLevel() == 0) {
        resources->setUserGameLevel(1);
    }

    ng::Director* director = ng::Director::getInstance();
    visibleSize = director->getVisibleSize();
    ng::Vec2 origin = director->getVisibleOrigin();
    // Read once per home screen: the egg's look, its firing animation and its sound all use this
    // copy, so a weapon chosen later shows only when the screen is built again.
    curWeapon = resources->getCurWeapon();
    // Everything starts due, so the first frames start treeB, treeA, treeC and then eye 0, one
    // after another, without waiting for the timers.
    treeFlags.fill(true);
    eyeFlag = true;
    eyeIndex = 0;
    crowReady = true;
    crowPerched = false;

    // Even a home screen that cannot be built lets the player leave the game.
    listenForKeys();
    root = ng::SceneReader::getInstance()->createNodeWithSceneFile("mainscene.json");
    if (root == nullptr) {
        ng::log("MainScene: \"mainscene.json\" could not be built; the home screen stays empty");
        return true;
    }
    addChild(root);
    root->setContentSize(kSceneSize);
    root->setAnchorPoint({0.5f, 0.5f});
    root->setPosition(origin + ng::Vec2{visibleSize.width / 2, visibleSize.height / 2});
    if (!findNodes()) {
        ng::log(
            "MainScene: \"mainscene.json\" lacks a node the home screen needs; its "
            "landscape stays still and its entrances closed");
        return true;
    }

    int unlocked = resources->getUserGameLevel();
    // yuncallback derives the cloud's start and travel from this size, so it has to be set before
    // startCloud.
    cloud->setContentSize(kCloudSize);
    crowMarkA->setOpacity(0);
    crowMarkB->setOpacity(0);
    hornPicture->setOpacity(unlocked < kHornShopLevel ? 0 : 255);
    ng::AudioEngine::getInstance()->resumeBackgroundMusic();

    placeEyes();
    registerButtons();
    showEndlessRecord();
    treeA->getAnimation()->stop();
    treeB->getAnimation()->stop();
    treeC->getAnimation()->stop();
    setUpEgg();
    setUpCrow();
    addChestShopSign();
    addTouchListeners();
    startCloud();
    startTimers();
    // Has to follow addTouchListeners and startTimers: the guided steps switch the listeners on
    // and off and cancel the timers, and would meet null listeners or have their freeze undone if
    // they ran earlier.
    showGuidedStep();
    return true;
}

void MainScene::listenForKeys() {
    auto* keys = ng::EventListenerKeyboard::create();
    keys->onKeyReleased = [this](ng::KeyCode key, ng::Event* event) { onKeyReleased(key, event); };
    ng::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys,
                                                                                              this);
}

// Collects the nodes by tag and reports whether the set is complete. The code that init runs
// afterwards dereferences these members and the three menu buttons without checking, so a node
// newly used there belongs in this test too. The settings button is left out because its users
// check for null themselves.
bool MainScene::findNodes() {
    auto armatureOf = [this](int tag) { return componentArmature(root->getChildByTag(tag)); };
    treeA = armatureOf(10005);
    treeB = armatureOf(10006);
    treeC = armatureOf(10007);
    egg = armatureOf(kEggNode);
    crow = armatureOf(kCrowNode);
    ng::Node* markNode = root->getChildByTag(10019);
    crowMarkA = componentSprite(markNode);
    // The second mark hangs below the first one's node, so a missing parent must be caught before
    // its child is asked for.
    crowMarkB = markNode == nullptr ? nullptr : componentSprite(markNode->getChildByTag(10022));
    hornPicture = componentSprite(root->getChildByTag(kHornNode));
    cloud = root->getChildByTag(kCloudNode);
    bool buttonsFound = menuButton(kLevelsButton) != nullptr &&
                        menuButton(kEndlessButton) != nullptr &&
                        menuButton(kWeaponShopButton) != nullptr;
    return treeA != nullptr && treeB != nullptr && treeC != nullptr && egg != nullptr &&
           crow != nullptr && crowMarkA != nullptr && crowMarkB != nullptr &&
           hornPicture != nullptr && cloud != nullptr && buttonsFound;
}

// Searches the widget tree attached to the menu node. Null is possible only until findNodes has
// succeeded for the three known tags; callers after that use the result directly.
ng::Widget* MainScene::menuButton(int tag) const {
    ng::Node* menu = ng::SceneNode::getComponent(root->getChildByTag(kMenuNode), "ui");
    return menu == nullptr ? nullptr : ng::Helper::seekWidgetByTag(menu, tag);
}

void MainScene::placeEyes() {
    for (std::size_t i = 0; i < eyes.size(); ++i) {
        ng::Sprite* eye = ng::Sprite::create("simple_eye.png");
        eye->setScale(kEyePlaces[i].scaleX, kEyePlaces[i].scaleY);
        eye->setPosition(kEyePlaces[i].at);
        eye->setOpacity(0);
        eyes[i] = eye;
    }
    for (int i = 0; i < kShownEyes; ++i) {
        // `eyes` keeps its own hold on the sprites, so the sixth stays usable in loops over the
        // array although it has no parent.
        root->addChild(eyes[static_cast<std::size_t>(i)].get(), kEyeZOrder);
    }
}

void MainScene::registerButtons() {
    for (int tag : {kLevelsButton, kEndlessButton, kWeaponShopButton}) {
        menuButton(tag)->addTouchEventListener(
            [this](ng::Ref* sender, ng::TouchEventType type) { button_callback(sender, type); });
    }
    if (ng::Widget* gear = settingsButton()) {
        gear->addTouchEventListener([this](ng::Ref* sender, ng::TouchEventType type) {
            ButtonFeel::press(sender, type, [this] { openSettings(); });
        });
    }
}

ng::Widget* MainScene::settingsButton() const {
    ng::Node* menu = ng::SceneNode::getComponent(root->getChildByTag(kMenuNode), "ui");
    return menu == nullptr ? nullptr : ng::Helper::seekWidgetByName(menu, kSettingsButton);
}

// Hangs the panel on this layer rather than on `root`, so it does not depend on the scene file
// having been built.
void MainScene::openSettings() {
    SettingsPanel::open(this, kSettingsZOrder, redrawInNewLanguage);
}

void MainScene::showEndlessRecord() {
    int record = PlayerProfile::getInstance()->getEndlessRecord();
    auto* line =
        dynamic_cast<ng::Text*>(ng::Helper::seekWidgetByName(menuButton(kEndlessButton), "record"));
    if (line != nullptr) {
        // A record of 0 blanks the line instead of leaving whatever text the layout holds.
        line->setString(record > 0 ? BestResults::recordLine(record) : "");
    }
}

void MainScene::setUpEgg() {
    // A weapon outside 0 to 4 has no display to switch to here; the egg then keeps the one it was
    // loaded with.
    if (curWeapon >= 0 && curWeapon <= 4) {
        egg->getBone("Layer24")->changeDisplayWithIndex(curWeapon, true);
    }
    // Starts the egg's endless alternation between "afraid" and "xunshi", in which each callback
    // schedules the other.
    action_back(0);
    anchorAtCorner(egg);
    float eggHeight = egg->getContentSize().height;
    for (const char* picture : {"egglight.png", "eggshadow.png"}) {
        ng::Sprite* sprite = ng::Sprite::create(picture);
        sprite->setAnchorPoint({0.5f, 0.5f});
        // Both pictures sit near the foot of the egg: for a height of 200 the y is 50 - 100 = -50.
        // They get z-order 0 and the egg 1, so the egg is drawn over them.
        sprite->setPosition(0, 50 - eggHeight / 2);
        sprite->setScale(2);
        egg->getParent()->addChild(sprite, 0);
    }
    egg->setLocalZOrder(1);
}

void MainScene::setUpCrow() {
    // The callback is installed before "flyin" starts, because the crow only becomes touchable
    // through that animation's frame events.
    crow->getAnimation()->setFrameEventCallFunc(
        [this](ng::Bone* bone, const std::string& name, int originFrame, int currentFrame) {
            flyoutend(bone, name, originFrame, currentFrame);
        });
    crow->getAnimation()->play("flyin");
    anchorAtCorner(crow);
}

void MainScene::addChestShopSign() {
    onSale = ng::Sprite::create("onsale.png");
    onSale->setName("onsale");
    onSale->setAnchorPoint({0.5f, 0.5f});
    // High enough above the screen's bottom for the guided step's ring to go round it.
    onSale->setPosition(0.46f * visibleSize.width, 0.22f * visibleSize.height);
    onSale->setLocalZOrder(2);
    // Below its level the sign is invisible but still added, since its touch listener needs a node
    // to be attached to.
    onSale->setOpacity(PlayerProfile::getInstance()->getUserGameLevel() < kChestShopLevel ? 0
                                                                                          : 255);
    root->addChild(onSale);
}

// Makes a picture behave like a button that shrinks while pressed and calls `open` when the finger
// lifts inside it. `open` is a plain function pointer, so it cannot capture anything. The handlers
// keep the bare `picture` pointer, which therefore has to outlive the listener.
ng::EventListenerTouchOneByOne* MainScene::pictureEntrance(ng::Node* picture, void (*open)()) {
    auto* listener = ng::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [picture](ng::Touch* touch, ng::Event*) {
        if (!isInside(picture, touch)) {
            return false;
        }
        ButtonFeel::playClick();
        picture->setScale(kPressedScale);
        return true;
    };
    listener->onTouchMoved = [picture](ng::Touch* touch, ng::Event*) {
        // Sliding off the picture restores its size and sliding back shrinks it again, so the
        // player sees whether lifting the finger would open anything.
        picture->setScale(isInside(picture, touch) ? kPressedScale : 1.0f);
    };
    listener->onTouchEnded = [picture, open](ng::Touch* touch, ng::Event*) {
        if (isInside(picture, touch)) {
            open();
        } else {
            picture->setScale(1);
        }
    };
    listener->onTouchCancelled = [picture](ng::Touch*, ng::Event*) { picture->setScale(1); };
    return listener;
}

void MainScene::addTouchListeners() {
    int unlocked = PlayerProfile::getInstance()->getUserGameLevel();
    onSaleListener = pictureEntrance(onSale, openShopChooser);
    // Uses the same level as the sign's opacity. The two must agree, because the hit test would
    // accept a touch on an invisible sign.
    onSaleListener->setEnabled(unlocked >= kChestShopLevel);
    hornListener = pictureEntrance(hornPicture, openHornShop);
    hornListener->setEnabled(unlocked >= kHornShopLevel);

    eggListener = ng::EventListenerTouchOneByOne::create();
    eggListener->onTouchBegan = [this](ng::Touch* touch, ng::Event*) {
        if (!isInside(egg, touch)) {
            return false;
        }
        scheduleOnce([this](float dt) { eggattack_back(dt); }, 0, "eggattack_back");
        playWeaponSound();
        // Firing the egg's weapon also drives the crow away, under the same two conditions as
        // touching the crow itself.
        if (crowReady && crowPerched) {
            scareCrow();
        }
        return true;
    };

    crowListener = ng::EventListenerTouchOneByOne::create();
    crowListener->onTouchBegan = [this](ng::Touch* touch, ng::Event*) {
        // Returning false leaves the touch unclaimed, so a crow in flight does not swallow it.
        if (!isInside(crow, touch) || !crowReady || !crowPerched) {
            return false;
        }
        scareCrow();
        return true;
    };

    ng::EventDispatcher* dispatcher = ng::Director::getInstance()->getEventDispatcher();
    dispatcher->addEventListenerWithSceneGraphPriority(onSaleListener, onSale);
    dispatcher->addEventListenerWithSceneGraphPriority(hornListener, hornPicture);
    dispatcher->addEventListenerWithSceneGraphPriority(eggListener, egg);
    dispatcher->addEventListenerWithSceneGraphPriority(crowListener, crow);
}

void MainScene::playWeaponSound() {
    ng::AudioEngine* audio = ng::AudioEngine::getInstance();
    std::string sound = SoundFiles::getInstance()->soundsfileshipei(std::to_string(curWeapon));
    // The machine gun's and the rocket's sounds are long: a new shot cuts the last one off.
    unsigned* lastShot = curWeapon == 2   ? &machineGunSoundId
                         : curWeapon == 3 ? &rocketSoundId
                                          : nullptr;
    // Weapons other than 2 and 3 keep no sound id, so their shots may overlap.
    if (lastShot == nullptr) {
        audio->playEffect(sound);
        return;
    }
    audio->stopEffect(*lastShot);
    *lastShot = audio->playEffect(sound);
}

// Callers check crowReady and crowPerched first. Clearing crowReady at once blocks a second scare
// during the flight; the frame event "110" sets it again and "120" marks the crow as perched, and
// only then does it react to touches.
void MainScene::scareCrow() {
    crowReady = false;
    crowMarkA->setOpacity(0);
    // Ends the endless blinking begun at "120"; otherwise its next round would call wuyaopacity
    // and bring both marks back while the crow is away.
    crowMarkB->stopAllActions();
    crowMarkB->setOpacity(0);
    crow->getAnimation()->play("flyout");
    crowSoundId = ng::AudioEngine::getInstance()->playEffect(
        SoundFiles::getInstance()->soundsfileshipei("wuyajiao"));
    scheduleOnce([this](float dt) { wuyaincallback(dt); }, kCrowReturnDelay, "wuyaincallback");
}

void MainScene::startCloud() {
    yuncallback(0);
}

void MainScene::startTimers() {
    // The first call by timer comes after 25 s, which is why startCloud sends the first cloud off
    // by hand.
    schedule([this](float dt) { yuncallback(dt); }, 25, "yuncallback");
    schedule([this](float dt) { eyecallback(dt); }, 1.5f, "eyecallback");
    schedule([this](float dt) { tree2callback(dt); }, 1, "tree2callback");
    schedule([this](float dt) { tree1callback(dt); }, 1.2f, "tree1callback");
    schedule([this](float dt) { treeleft2callback(dt); }, 1.2f, "treeleft2callback");
    schedule([this](float dt) { righttreecallback(dt); }, 2, "righttreecallback");
    scheduleUpdate();
}

// --- Guided steps ---

void MainScene::showGuidedStep() {
    PlayerProfile* resources = PlayerProfile::getInstance();
    if (!resources->isNeedLead()) {
        return;
    }
    int level = resources->getUserGameLevel();
    if ((level == 4 && !resources->isGotoShop(3)) || (level == 13 && !resources->isGotoShop(12))) {
        guideToChestShop();
    } else if ((level == 5 && !resources->isGotoShop(4)) ||
               (level == kEndlessLevel && !resources->isGotoShop(16))) {
        guideToButton();
    } else if (level == kHornShopLevel && !resources->isGotoShop(2)) {
        guideToHornShop();
    }
}

void MainScene::freezeLandscape() {
    // A guided step leaves one entrance usable, and the settings are none.
    if (ng::Widget* gear = settingsButton()) {
        gear->setTouchEnabled(false);
    }
    // Also drops the egg's pending "xunshicallback" left by setUpEgg, which would otherwise set
    // the stopped egg moving again. The frame update is not a named callback and needs its own
    // call.
    unscheduleAllCallbacks();
    unscheduleUpdate();
    cloud->stopAllActions();
    // A resting place in view: on a 1136 x 640 screen this is (454.4, 480).
    cloud->setPosition(0.4f * visibleSize.width, kCloudHeight * visibleSize.height);
    crow->getAnimation()->stop();
    // The crow is held where its flight stands, off its perch: its marks go with it rather
    // than float alone over the dimming.
    for (ng::Sprite* mark : {crowMarkA, crowMarkB}) {
        mark->stopAllActions();
        mark->setOpacity(0);
    }
    for (const auto& eye : eyes) {
        eye->setOpacity(255);
        eye->stopAllActions();
    }
    for (ng::Armature* tree : {treeA, treeB, treeC}) {
        tree->getParent()->stopAllActions();
    }
    egg->getAnimation()->stop();
}

// Call this before placing the ring, as it sets guideRing. The ring is added at the default
// z-order, beneath the overlay, so each guided step has to raise it afterwards.
void MainScene::addGuideRingAndOverlay() {
    ng::Sprite* ring = ng::Sprite::create("guangquan.png");
    ring->setOpacity(0);
    ring->runAction(ng::RepeatForever::create(
        ng::Sequence::create({ng::FadeIn::create(kRingFade), ng::FadeOut::create(kRingFade)})));
    root->addChild(ring);
    guideRing = ring;

    ng::Sprite* overlay = ng::Sprite::create("grey.png");
    overlay->setAnchorPoint({0.5f, 0.5f});
    overlay->setPosition(visibleSize.width / 2, visibleSize.height / 2);
    root->addChild(overlay, kOverlayZOrder);
}

void MainScene::setButtonsTouchable(bool touchable) const {
    for (int tag : {kLevelsButton, kEndlessButton, kWeaponShopButton}) {
        menuButton(tag)->setTouchEnabled(touchable);
    }
}

void MainScene::guideToChestShop() {
    freezeLandscape();
    addGuideRingAndOverlay();
    // Sign and ring are both children of `root`, so the position carries over unchanged.
    guideRing->setPosition(onSale->getPosition());
    guideRing->setLocalZOrder(kOverlayZOrder + 1);
    GuideRing::fit(*guideRing, *onSale);
    setButtonsTouchable(false);
    // The same z-order as the overlay, set after it was added: drawn above it.
    onSale->setLocalZOrder(kOverlayZOrder);
    onSaleListener->setEnabled(true);
    hornListener->setEnabled(false);
    eggListener->setEnabled(false);
    crowListener->setEnabled(false);
}

void MainScene::guideToButton() {
    freezeLandscape();
    addGuideRingAndOverlay();
    PlayerProfile* resources = PlayerProfile::getInstance();
    ng::Widget* target = menuButton(kWeaponShopButton);
    if (resources->getUserGameLevel() == kEndlessLevel) {
        target = menuButton(kEndlessButton);
        // Nothing leads on from the endless battle to clear the step, so it is shown once.
        resources->setNeedLead(false);
        resources->setGotoShop(16);
    }
    // The real button sits inside the menu's widget tree, where its z-order counts only among its
    // siblings, so it cannot be lifted over an overlay that is a child of `root`. A copy placed
    // directly in `root` can. button_callback tells buttons apart by tag, so the copy must carry
    // the tag of its original.
    ng::Widget* copy = target->clone();
    copy->addTouchEventListener(
        [this](ng::Ref* sender, ng::TouchEventType type) { button_callback(sender, type); });
    // Outside the menu the copy no longer inherits the parent's scale and takes it on itself. One
    // factor serves both directions, which presumes the menu is scaled evenly.
    copy->setScale(target->getParent()->getScaleX());
    // Goes from the menu's coordinates through the world's to those of `root`, so that the copy
    // covers the original exactly.
    copy->setPosition(
        root->convertToNodeSpace(target->getParent()->convertToWorldSpace(target->getPosition())));
    root->addChild(copy, kOverlayZOrder + 1);
    guideRing->setPosition(copy->getPosition());
    guideRing->setLocalZOrder(kOverlayZOrder + 2);
    GuideRing::fit(*guideRing, *copy);
    menuButton(kLevelsButton)->setTouchEnabled(false);
    menuButton(kEndlessButton)->setTouchEnabled(false);
    menuButton(kWeaponShopButton)->setLocalZOrder(kOverlayZOrder);
    for (ng::EventListenerTouchOneByOne* listener :
         {onSaleListener, hornListener, eggListener, crowListener}) {
        listener->setEnabled(false);
    }
}

void MainScene::guideToHornShop() {
    freezeLandscape();
    addGuideRingAndOverlay();
    hornPicture->setOpacity(255);
    ng::Node* hornNode = hornPicture->getParent();
    // The picture is a component of this node, and it is the node that stands beside the overlay
    // in `root`; raising the picture alone would leave it dimmed.
    hornNode->setLocalZOrder(kOverlayZOrder + 1);
    guideRing->setPosition(hornNode->getPosition());
    guideRing->setLocalZOrder(kOverlayZOrder + 2);
    GuideRing::fit(*guideRing, *hornPicture);
    setButtonsTouchable(false);
    hornListener->setEnabled(true);
    eggListener->setEnabled(false);
    crowListener->setEnabled(false);
}

// --- Buttons and keys ---

void MainScene::button_callback(ng::Ref* sender, ng::TouchEventType type) {
    // The click sounds on touching down, while the action waits for the finger to lift on the
    // button; moves and cancelled touches do nothing.
    if (type == ng::TouchEventType::Began) {
        ButtonFeel::playClick();
        return;
    }
    auto* button = dynamic_cast<ng::Node*>(sender);
    if (type != ng::TouchEventType::Ended || button == nullptr) {
        return;
    }
    PlayerProfile* resources = PlayerProfile::getInstance();
    switch (button->getTag()) {
        case kLevelsButton:
            openLevelSelection();
            break;
        case kEndlessButton:
            // The endless button stays touchable below its level so that it can explain what is
            // missing.
            if (resources->getUserGameLevel() < kEndlessLevel) {
                std::string text = GameText::shownGbk(GbkMessages::kUnlockAfterLevel16);
                FloatingMessages::getInstance()->showLabel(root, text, ng::Color3B::kYellow, 20,
                                                           {0, 0});
            } else {
                ScreenNavigator::current().startBattle(kEndlessBattle);
            }
            break;
        case kWeaponShopButton:
            openWeaponShop();
            break;
        default:
            break;
    }
}

// The back key asks before the game ends, and a second press takes the question away again;
// every other key does nothing, so that a stray key on a desktop keyboard loses nothing.
void MainScene::onKeyReleased(ng::KeyCode keyCode, ng::Event*) {
    if (keyCode != ng::KeyCode::Back) {
        return;
    }
    // The dialog is found by its name, so no pointer to it has to be kept or cleared when it
    // closes in some other way.
    if (ng::Node* open = getChildByName(QuitDialog::kName)) {
        open->removeFromParent();
        return;
    }
    QuitDialog* dialog = QuitDialog::create();
    if (dialog == nullptr) {
        // Without its question the back key still lets the player leave.
        HostCalls::getInstance()->exitGame();
        return;
    }
    addChild(dialog, kQuitDialogZOrder);
}

// --- Timers and the frame update ---

void MainScene::tree2callback(float) {
    treeFlags[0] = true;
}

void MainScene::tree1callback(float) {
    treeFlags[1] = true;
}

void MainScene::treeleft2callback(float) {
    treeFlags[2] = true;
}

void MainScene::righttreecallback(float) {
    treeFlags[3] = true;
}

void MainScene::eyecallback(float) {
    // A blink lasts 4 s and a new one is chosen every 1.5 s, so at most three of the five
    // shown eyes are busy: the draw always finds a free one.
    int k = 0;
    do {
        // The eye drawn last is excluded as well, even if idle, so the same eye never gets two
        // turns in a row.
        k = ng::RandomSource::getInstance().below(kShownEyes);
    } while (k == eyeIndex || eyes[static_cast<std::size_t>(k)]->getNumberOfRunningActions() > 0);
    eyeIndex = k;
    eyeFlag = true;
}

// A flag stays raised until its turn comes, so a change is delayed rather than lost, and raising a
// flag twice still gives one start. The eyes come last and wait whenever a tree is due.
void MainScene::update(float) {
    // One change a frame, so that the trees and the eyes do not all start together.
    if (treeFlags[0]) {
        treeFlags[0] = false;
        treeB->getAnimation()->play("tree", -1, 0);
    } else if (treeFlags[1]) {
        treeFlags[1] = false;
        treeA->getAnimation()->play("tree2", -1, 0);
    } else if (treeFlags[3]) {
        treeFlags[3] = false;
        treeC->getAnimation()->play("tree", -1, 0);
    } else if (eyeFlag) {
        eyes[static_cast<std::size_t>(eyeIndex)]->runAction(ng::Sequence::create(
            {ng::FadeIn::create(kBlinkFade), ng::FadeOut::create(kBlinkFade)}));
        eyeFlag = false;
    }
}

void MainScene::yuncallback(float) {
    float width = cloud->getContentSize().width;
    // The cloud starts with its centre half a width left of the screen and travels the screen's
    // width plus its own: at 1136 wide, from -487 by 2110 to 1623. It then rests out of sight
    // until the next call.
    cloud->setPosition(-width / 2, kCloudHeight * visibleSize.height);
    cloud->runAction(ng::MoveBy::create(kCloudCrossing, {visibleSize.width + width, 0}));
}

void MainScene::action_back(float) {
    egg->getAnimation()->play("afraid");
    // Waits at least 1 s; a draw of 0.5 gives 1 + 1.75 = 2.75 s. The random part keeps the egg's
    // rhythm from looking mechanical.
    scheduleOnce([this](float dt) { xunshicallback(dt); },
                 1 + 3.5f * static_cast<float>(ng::RandomSource::getInstance().fraction()),
                 "xunshicallback");
}

void MainScene::xunshicallback(float) {
    egg->getAnimation()->play("xunshi", -1, 1);
    scheduleOnce([this](float dt) { action_back(dt); }, kEggSearchTime, "action_back");
}

void MainScene::eggattack_back(float) {
    // One of these two is normally pending and would interrupt the shot. The names must match
    // those given to scheduleOnce, or the old chain would run on beside the new one.
    unschedule("action_back");
    unschedule("xunshicallback");
    // "0<weapon digit>1", the weapon's firing animation.
    std::string firing(1, '0');
    // Weapon 3 gives "031".
    firing += std::to_string(curWeapon);
    firing += '1';
    egg->getAnimation()->play(firing);
    // Rejoins the usual alternation after the shot, at "xunshi".
    scheduleOnce([this](float dt) { xunshicallback(dt); }, kEggAttackTime, "xunshicallback");
}

void MainScene::wuyaincallback(float) {
    crow->getAnimation()->play("flyin");
}

// The animation's frame events drive the crow's state: "110" makes it ready but not perched, "120"
// perched. Other event names are ignored.
void MainScene::flyoutend(ng::Bone*, const std::string& eventName, int, int) {
    if (eventName == "110") {
        crowReady = true;
        crowPerched = false;
    } else if (eventName == "120") {
        crowPerched = true;
        wuyaopacity();
        // scareCrow may have stopped a blink at a moment when it had the mark hidden, so
        // visibility is restored before the new loop starts.
        crowMarkB->setVisible(true);
        // One round takes 0.5 + 0.3 + 1.32 = 2.12 s and repeats until scareCrow or freezeLandscape
        // stops the mark's actions.
        crowMarkB->runAction(ng::RepeatForever::create(ng::Sequence::create({
            ng::DelayTime::create(0.5f),
            ng::CallFunc::create([this] { wuyaopacity(); }),
            ng::Blink::create(0.3f, 1),
            ng::DelayTime::create(1.32f),
        })));
    }
}

void MainScene::wuyaopacity() {
    crowMarkA->setOpacity(255);
    crowMarkB->setOpacity(255);
}

}  // namespace nestguard

#include "game/battle/GameScene.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "engine/core/Clock.h"
#include "engine/core/Create.h"
#include "engine/core/Director.h"
#include "engine/core/EventLog.h"
#include "engine/core/Log.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/input/Touch.h"
#include "game/battle/BattleGeometry.h"
#include "game/battle/CollisionSystem.h"
#include "game/battle/NormalMessage.h"
#include "game/battle/PauseScene.h"
#include "game/battle/SkillMessage.h"
#include "game/battle/WaveScheduler.h"
#include "game/foundation/GameResources.h"
#include "game/foundation/LogSender.h"
#include "game/foundation/ScreenFactory.h"
#include "game/units/Bullet.h"
#include "game/units/Egg.h"
#include "game/units/Enemy.h"

namespace {

constexpr int kEndlessLevel = 0;
constexpr int kPrologueLevel = 500;
constexpr int kLastLevel = 60;
constexpr float kHomeCentreRise = 20;  // points the home holes sit above the screen's middle
constexpr float kHornSpacing = 100;
constexpr float kHornMargin = 20;
constexpr float kHornScale = 0.5f;
constexpr const char* kHornIcons[GameScene::kHornCount] = {
    "horn1.png", "horn_fire.png", "horn_ice.png", "horn_light.png", "horn_bright.png"};
constexpr ng::Vec2 kNoPoint{-1, -1};

// The factor that stretches a picture of `picture` points (truncated to whole points) over
// `visible`; 1 for a picture that could not be loaded.
float fitScale(float visible, float picture) {
    int whole = static_cast<int>(picture);
    return whole > 0 ? visible / static_cast<float>(whole) : 1.0f;
}

WeaponType weaponOrNormal(int weapon) {
    if (weapon < 0 || weapon >= GameScene::kWeaponCount) {
        ng::log("battle: equipped weapon %d is unknown; using the basic weapon", weapon);
        return WeaponType::Normal;
    }
    return static_cast<WeaponType>(weapon);
}

}  // namespace

GameScene::GameScene()
    : fireControl(*this),
      feedback(*this),
      waves(std::make_unique<WaveScheduler>(*this)),
      collisions(std::make_unique<CollisionSystem>(*this)) {}

GameScene::~GameScene() = default;

ng::Scene* GameScene::createScene(int level) {
    return createSceneWith<GameScene>(level);
}

GameScene* GameScene::create(int level) {
    return ng::createInitialized<GameScene>(level);
}

bool GameScene::init(int battleLevel) {
    stormTimer = 10.0f;
    if (!ng::Layer::init()) {
        return false;
    }
    long seed = ng::Clock::getInstance().timeSeed();
    srand48(seed);

    ng::Size visible = ng::Director::getInstance()->getVisibleSize();
    homeCentre = {visible.width / 2, visible.height / 2 + kHomeCentreRise};
    initHomeHoles();

    scheduleUpdate();
    listenToTouches();

    level = battleLevel;
    inputEnabled = true;
    endless = false;
    tutorialSteps.fill(true);
    readProfile();
    ng::EventLog::getInstance().emit("battle_start", {{"level", level}, {"seed", seed}});

    addBackground();
    addOverlays();
    addHornIcons();
    addPauseButton();
    putEggs();
    return true;
}

void GameScene::readProfile() {
    GameResources* resources = GameResources::getInstance();
    for (int i = 0; i < kHornCount; ++i) {
        hornCounts[i] = resources->getHornNumber(kFirstHornId + i);
        hornUsable[i] = hornCounts[i] > 0;
    }
    for (int w = 0; w < kWeaponCount; ++w) {
        weaponLevels[w] = resources->getUserWeaponLevel(w);
    }
    if (level == kPrologueLevel) {
        // The guided battle lends every weapon at level 1 and waits for its first guide.
        for (int w = 1; w < kWeaponCount; ++w) {
            weaponLevels[w] = 1;
        }
        inputEnabled = false;
    }
}

void GameScene::listenToTouches() {
    auto* listener = ng::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](ng::Touch* touch, ng::Event* event) {
        return onTouchBegan(touch, event);
    };
    listener->onTouchMoved = [this](ng::Touch* touch, ng::Event* event) {
        onTouchMoved(touch, event);
    };
    listener->onTouchEnded = [this](ng::Touch* touch, ng::Event* event) {
        onTouchEnded(touch, event);
    };
    // A finger taken away by the system is gone as surely as a lifted one: it must not leave
    // a burst firing as if still held.
    listener->onTouchCancelled = listener->onTouchEnded;
    ng::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        listener, this);
}

void GameScene::addBackground() {
    GameResources* resources = GameResources::getInstance();
    std::string picture;
    if (level != kEndlessLevel) {
        levelScript = resources->getLevelDic(level);
        picture = resources->getGameSceneBgFileName(level);
    } else {
        endless = true;
        picture = resources->getGameSceneBgFileName(static_cast<int>(lrand48() % 60) + 1);
        bosses = resources->getBosses();
    }
    ng::Size visible = ng::Director::getInstance()->getVisibleSize();
    ng::Sprite* background = ng::Sprite::create(picture);
    ng::Size size = background->getContentSize();
    background->setScale(fitScale(visible.width, size.width),
                         fitScale(visible.height, size.height));
    background->setAnchorPoint({0, 0});
    background->setPosition(0, 0);
    // Drawn as one picture of the window's size, whatever the size of the picture file.
    background->setCachedDrawing(true);
    addChild(background, kBackgroundZ);
}

void GameScene::addOverlays() {
    flashOverlay = addOverlay("lightbg.png", false, kLightOverlayZ);
    darkOverlay = addOverlay("dark.png", true, kDarkOverlayZ);
    iceOverlay = addOverlay("icefog.png", false, kLightOverlayZ);
    glowOverlay = addOverlay("yellow.png", false, kLightOverlayZ);
}

ng::Node* GameScene::addOverlay(const char* file, bool shown, int zOrder) {
    ng::Size visible = ng::Director::getInstance()->getVisibleSize();
    ng::Sprite* overlay = createSpriteWithCorner(file);
    ng::Size size = overlay->getContentSize();
    // The corner picture fills a quarter; its three mirrored copies fill the rest.
    overlay->setScale(fitScale(visible.width, size.width) / 2,
                      fitScale(visible.height, size.height) / 2);
    overlay->setPosition(visible.width / 2, visible.height / 2);
    // Four scaled, mirrored quarters that never change: drawn as one picture.
    overlay->setCachedDrawing(true);
    overlay->setVisible(shown);
    addChild(overlay, zOrder);
    return overlay;
}

void GameScene::addHornIcons() {
    int shown = 0;
    for (int i = 0; i < kHornCount; ++i) {
        if (hornCounts[i] < 1) {
            continue;
        }
        ng::Sprite* icon = ng::Sprite::create(kHornIcons[i]);
        icon->setAnchorPoint({0, 0});
        icon->setPosition(shown * kHornSpacing + kHornMargin, kHornMargin);
        icon->setScale(kHornScale);
        addChild(icon, kHudZ);
        hornIcons[i] = icon;
        ++shown;
    }
}

void GameScene::addPauseButton() {
    if (level == kPrologueLevel) {
        return;
    }
    ng::Size visible = ng::Director::getInstance()->getVisibleSize();
    ng::Sprite* button = ng::Sprite::create("pause.png");
    button->setAnchorPoint({-0.1f, 1.1f});
    button->setPosition(0, visible.height);
    addChild(button, kHudZ);
    pauseButton = button;

    auto* listener = ng::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this, button](ng::Touch* touch, ng::Event*) {
        ng::Vec2 local = button->convertToNodeSpace(touch->getLocation());
        ng::Size size = button->getContentSize();
        if (!ng::Rect(0, 0, size.width, size.height).containsPoint(local)) {
            return false;
        }
        openPauseDialog();
        return true;
    };
    ng::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        listener, button);
}

void GameScene::openPauseDialog() {
    ng::Scene* pause = PauseScene::createScene();
    if (pause != nullptr) {
        ng::Director::getInstance()->pushScene(pause);
    }
}

void GameScene::initHomeHoles() {
    const ng::Vec2 c = homeCentre;
    const ng::Vec2 offsets[] = {{0, 0},   {-50, 0},   {50, 0},  {-25, 50},
                                {25, 50}, {-25, -50}, {25, -50}};
    for (ng::Vec2 offset : offsets) {
        addHomeHoles(c.x + offset.x, c.y + offset.y, 0);
    }
}

void GameScene::addHomeHoles(float x, float y, int /*unused*/) {
    freeHoles.push_back({x, y});
}

void GameScene::putEggs() {
    GameResources* resources = GameResources::getInstance();
    int weapon = resources->getCurWeapon();
    createEgg(weaponOrNormal(weapon), resources->getUserWeaponLevel(weapon), kNoPoint, kNoPoint);
}

// --- The frame loop ---

void GameScene::update(float dt) {
    elapsed += dt;
    scriptTime += timeScale * dt;
    // The guided steps of the first battle and of level 3 join here with the tutorial.
    if (endless) {
        scanEndlessMessage(dt);
    } else {
        scanLevelMessage(dt);
    }
    scanNormalMessage(dt);
    scanSkillMessage(dt);
    machineGunUpdate(dt);
    updateStorm(dt);
    updateUnits(dt);
    mergePendingEnemies();
    runEndTests();
    collisionDetection();
    collectGarbage();
}

void GameScene::updateUnits(float dt) {
    // Copies: a unit's update may end up creating or removing units, and every unit of the
    // frame's start is updated once.
    std::vector<ng::RefPtr<Enemy>> enemyTurn = enemies;
    for (const ng::RefPtr<Enemy>& enemy : enemyTurn) {
        enemy->update(dt);
    }
    std::vector<ng::RefPtr<Bullet>> bulletTurn = bullets;
    for (const ng::RefPtr<Bullet>& bullet : bulletTurn) {
        bullet->update(dt);
    }
    std::vector<ng::RefPtr<Egg>> eggTurn = eggs;
    for (const ng::RefPtr<Egg>& egg : eggTurn) {
        egg->update(dt);
    }
}

void GameScene::mergePendingEnemies() {
    enemies.insert(enemies.end(), pendingEnemies.begin(), pendingEnemies.end());
    pendingEnemies.clear();
}

void GameScene::runEndTests() {
    if (elapsed <= kEndGrace || battleEnded) {
        return;
    }
    bool canLose = std::none_of(eggs.begin(), eggs.end(),
                                [](const ng::RefPtr<Egg>& egg) { return egg->canBeAttacked(); });
    if (canLose) {
        inputEnabled = false;
        gameOver();
    } else if (levelScript.empty() && !endless && enemies.empty() && !eggs.empty()) {
        inputEnabled = false;
        gameWin();
    }
}

// --- The end of the battle ---

void GameScene::gameOver() {
    if (battleEnded) {
        return;
    }
    battleEnded = true;
    for (const ng::RefPtr<Enemy>& enemy : enemies) {
        enemy->setVisible(false);
    }
    for (const ng::RefPtr<Bullet>& bullet : bullets) {
        bullet->setVisible(false);
    }
    for (const ng::RefPtr<Egg>& egg : eggs) {
        egg->setVisible(false);
    }
    // A player stuck on the first horn levels gets one summon horn to try.
    GameResources* resources = GameResources::getInstance();
    int newest = resources->getUserGameLevel();
    bool stuck = (level == 3 && newest == 3) || (level == 4 && newest == 4);
    if (stuck && resources->getHornNumber(ItemId::kHornSummon) == 0) {
        resources->setHornNumber(ItemId::kHornSummon, 1);
    }
    for (ng::Node* child : getChildren()) {
        child->unscheduleUpdate();
    }
    logEnd("loss");
    unscheduleUpdate();
}

void GameScene::gameWin() {
    if (battleEnded) {
        return;
    }
    battleEnded = true;
    for (const ng::RefPtr<Egg>& egg : eggs) {
        egg->beHappy();
    }
    LogSender::getInstance()->sendLevelWonReport(level, LogSender::configuredEndpoints());
    drops = advanceProgress();
    logEnd("win");
    unscheduleUpdate();
}

std::vector<int> GameScene::advanceProgress() {
    GameResources* resources = GameResources::getInstance();
    int newest = resources->getUserGameLevel();
    if (level != newest) {
        // Diamonds are paid for the first clear of a level only.
        earnedDiamond = 0;
        return {};
    }
    if (level == kLastLevel) {
        if (resources->isFinishLastLevel()) {
            return {};
        }
        resources->setFinishLastLevel(true);
    }
    resources->setUserGameLevel(newest + 1);
    return resources->getEquipDrops(level);
}

void GameScene::logEnd(const char* result) const {
    ng::EventLog::Fields fields{
        {"level", level}, {"result", result}, {"gold", earnedGold}, {"diamond", earnedDiamond}};
    if (endless) {
        fields["bosses"] = bossCount;
    }
    ng::EventLog::getInstance().emit("battle_end", fields);
    ng::log("battle: level %d ended, %s, gold %d, diamond %d", level, result, earnedGold,
            earnedDiamond);
}

// --- Touches ---

bool GameScene::onTouchBegan(ng::Touch* touch, ng::Event* /*event*/) {
    return fireControl.onTouchBegan(touch);
}

void GameScene::onTouchMoved(ng::Touch* /*touch*/, ng::Event* /*event*/) {}

void GameScene::onTouchEnded(ng::Touch* touch, ng::Event* /*event*/) {
    fireControl.onTouchEnded(touch);
}

// --- State for the collaborators ---

int GameScene::getWeaponLevel(int weapon) const {
    return weapon >= 0 && weapon < kWeaponCount ? weaponLevels[weapon] : 0;
}

bool GameScene::takeFirstEgg() {
    return std::exchange(firstEgg, false);
}

bool GameScene::isHornUsable(int index) const {
    return index >= 0 && index < kHornCount && hornUsable[index];
}

ng::Sprite* GameScene::getHornIcon(int index) const {
    return index >= 0 && index < kHornCount ? hornIcons[index].get() : nullptr;
}

int GameScene::getHornCount(int index) const {
    return index >= 0 && index < kHornCount ? hornCounts[index] : 0;
}

// --- Forwarding ---

Enemy* GameScene::createEnemyWithMsg(const LevelMessage& msg, bool useClock, ng::Vec2 position,
                                     bool deferred) {
    return waves->createEnemyWithMsg(msg, useClock, position, deferred);
}

Enemy* GameScene::createEnemy(int type, int hp, float speed, ng::Vec2 born, ng::Vec2 target,
                              int zOrder, bool deferred) {
    return waves->createEnemy(type, hp, speed, born, target, zOrder, deferred);
}

void GameScene::scanLevelMessage(float dt) {
    waves->scanLevelMessage(dt);
}

void GameScene::scanEndlessMessage(float dt) {
    waves->scanEndlessMessage(dt);
}

void GameScene::scanSkillMessage(float dt) {
    waves->scanSkillMessage(dt);
}

void GameScene::scanNormalMessage(float dt) {
    waves->scanNormalMessage(dt);
}

ng::Vec2 GameScene::radToBornPoint(int degrees) const {
    return waves->radToBornPoint(degrees);
}

ng::Vec2 GameScene::getMiddlePoint() const {
    return waves->getMiddlePoint();
}

WeaponType GameScene::randomWeapon() const {
    return waves->randomWeapon();
}

void GameScene::setEnemySpeedScale(float scale) {
    waves->setEnemySpeedScale(scale);
}

Egg* GameScene::getNearestEgg(ng::Vec2 point) const {
    return fireControl.getNearestEgg(point);
}

void GameScene::eggFire(Egg* egg, ng::Touch* touch) {
    fireControl.eggFire(egg, touch);
}

void GameScene::createSkill(Egg* egg, ng::Vec2 target) {
    fireControl.createSkill(egg, target);
}

void GameScene::machineGunUpdate(float dt) {
    fireControl.machineGunUpdate(dt);
}

Egg* GameScene::createEgg(WeaponType weapon, int weaponLevel, ng::Vec2 born, ng::Vec2 target) {
    return fireControl.createEgg(weapon, weaponLevel, born, target);
}

Bullet* GameScene::createBullet(BulletType kind, int damage, float speed, ng::Vec2 born,
                                ng::Vec2 target, Egg* creator, int radius) {
    return fireControl.createBullet(kind, damage, speed, born, target, creator, radius);
}

ng::Vec2 GameScene::getRotateTargetPoint(ng::Vec2 pivot, ng::Vec2 point, float degrees) const {
    return ::getRotateTargetPoint(pivot, point, degrees);
}

void GameScene::collisionDetection() {
    collisions->collisionDetection();
}

bool GameScene::collisionDetectionForLazer(ng::Vec2 start, ng::Vec2 end, ng::Rect box, int width,
                                           bool extend) const {
    return ::collisionDetectionForLazer(start, end, box, width, extend);
}

bool GameScene::isSegmentRectIntersect(ng::Vec2 a, ng::Vec2 b, ng::Rect box) const {
    return ::isSegmentRectIntersect(a, b, box);
}

void GameScene::collectGarbage() {
    collisions->collectGarbage();
}

void GameScene::useBugle(int /*index*/) {
    // The horns take effect with the horn and weather pieces; a touch on an icon fires nothing.
}

void GameScene::updateStorm(float /*dt*/) {
    // The storm joins the frame here with the horn and weather pieces.
}

void GameScene::initHpBar(int maxHp) {
    feedback.initHpBar(maxHp);
}

void GameScene::runHpBar(int hp) {
    feedback.runHpBar(hp);
}

void GameScene::runNumber(ng::Vec2 position, int value, int fontSize) {
    feedback.runNumber(position, value, fontSize);
}

void GameScene::runHit(ng::Vec2 position) {
    feedback.runHit(position);
}

void GameScene::shake(int strength, float duration, int times) {
    feedback.shake(strength, duration, times);
}

#pragma once

#include <array>
#include <memory>
#include <queue>
#include <vector>

#include "engine/core/Layer.h"
#include "engine/core/Rect.h"
#include "engine/core/RefPtr.h"
#include "engine/core/Sprite.h"
#include "engine/core/Vec2.h"
#include "game/battle/AutoAttack.h"
#include "game/battle/BattleFeedback.h"
#include "game/battle/FireControl.h"
#include "game/battle/GameBattleField.h"
#include "game/foundation/LevelMessage.h"
#include "game/foundation/WeaponType.h"
#include "game/units/BulletType.h"

namespace ng {
class Event;
class Scene;
class Touch;
}  // namespace ng

class Bullet;
class CollisionSystem;
class Egg;
class Enemy;
class WaveScheduler;
struct NormalMessage;
struct SkillMessage;

// The battle of one level: 0 endless, 1-60 the campaign, 500 the guided first battle. It owns
// the eggs, monsters and shots of one fight, drives them from its per-frame `update`, takes
// the player's touches and ends the fight once, with a win or a loss.
//
// Collaborators do the heavy lifting and reach the state through the accessors below:
// `WaveScheduler` (spawns, skill queues) and `CollisionSystem` (contacts, kills, clean-up)
// are each constructed with this scene (`WaveScheduler(GameScene&)`,
// `CollisionSystem(GameScene&)`); so is `FireControl` (touch, firing, unit factories), while
// `BattleFeedback` (boss bar, floating numbers, hit marks, shake) works on the layer alone.
class GameScene : public ng::Layer, public GameBattleField {
public:
    // Z-orders of what the scene draws itself.
    static constexpr int kBackgroundZ = 0;
    static constexpr int kLightOverlayZ = 1;  // flash, ice and glow overlays
    static constexpr int kDarkOverlayZ = 21;
    static constexpr int kHudZ = 50;  // horn icons and the pause button
    static constexpr int kHornCount = ItemId::kLastHorn - ItemId::kFirstHorn + 1;
    static constexpr int kFirstHornId = ItemId::kFirstHorn;
    // The end tests wait this long (seconds of `elapsed`) for the first egg to reach its hole.
    static constexpr float kEndGrace = 2.0f;

    GameScene();
    ~GameScene() override;

    static ng::Scene* createScene(int level);
    static GameScene* create(int level);
    bool init(int level);

    // The frame loop; `dt` in seconds.
    void update(float dt) override;

    // The field's touch handlers; a touch is always claimed.
    bool onTouchBegan(ng::Touch* touch, ng::Event* event);
    void onTouchMoved(ng::Touch* touch, ng::Event* event);
    void onTouchEnded(ng::Touch* touch, ng::Event* event);

    // End the battle; only the first of them (in any frame) takes effect. Either turns the
    // input off and stops every spawn.
    void gameOver();
    void gameWin();

    // BattleField
    const std::vector<ng::RefPtr<Egg>>& getEggVec() const override { return eggs; }
    Enemy* createEnemyWithMsg(const LevelMessage& msg, bool useClock, ng::Vec2 position,
                              bool deferred) override;
    Enemy* createEnemy(int type, int hp, float speed, ng::Vec2 born, ng::Vec2 target, int zOrder,
                       bool deferred) override;

    // Home holes and the first egg.
    void initHomeHoles();
    void addHomeHoles(float x, float y, int unused);
    void putEggs();

    // Waves (forwarded to `waves`).
    void scanLevelMessage(float dt);
    void scanEndlessMessage(float dt);
    void scanSkillMessage(float dt);
    void scanNormalMessage(float dt);
    ng::Vec2 radToBornPoint(int degrees) const;
    ng::Vec2 getMiddlePoint() const;
    WeaponType randomWeapon() const;
    void setEnemySpeedScale(float scale);

    // Touch and firing (forwarded to `fireControl`).
    Egg* getNearestEgg(ng::Vec2 point) const;
    void eggFire(Egg* egg, ng::Touch* touch);
    void createSkill(Egg* egg, ng::Vec2 target);
    void machineGunUpdate(float dt);
    // Null when every home hole is taken. `target` is always (-1, -1): the egg picks its hole.
    Egg* createEgg(WeaponType weapon, int level, ng::Vec2 born, ng::Vec2 target);
    Bullet* createBullet(BulletType kind, int damage, float speed, ng::Vec2 born, ng::Vec2 target,
                         Egg* creator, int radius);
    ng::Vec2 getRotateTargetPoint(ng::Vec2 pivot, ng::Vec2 point, float degrees) const;

    // Contacts and clean-up (forwarded to `collisions`).
    void collisionDetection();
    bool collisionDetectionForLazer(ng::Vec2 start, ng::Vec2 end, ng::Rect box, int width,
                                    bool extend) const;
    bool isSegmentRectIntersect(ng::Vec2 a, ng::Vec2 b, ng::Rect box) const;
    void collectGarbage();

    // Horns and weather.
    void useBugle(int index);
    void updateStorm(float dt);

    // Feedback (forwarded to `feedback`).
    void initHpBar(int maxHp);
    void runHpBar(int hp);
    void runNumber(ng::Vec2 position, int value, int fontSize);
    void runHit(ng::Vec2 position);
    void shake(int strength, float duration, int times);

    // The items the win dropped, for the result dialog; empty before a win and after a loss.
    const std::vector<int>& getDrops() const { return drops; }

    // Pushes the pause scene over a snapshot of the battle.
    void openPauseDialog();

    // --- Accessors for waves and collisions ---
    int getLevel() const { return level; }
    bool isEndless() const { return endless; }
    // Once true, no further end of the battle takes effect and nothing new enters the field.
    bool hasEnded() const { return battleEnded; }

    std::vector<ng::RefPtr<Enemy>>& getEnemies() { return enemies; }
    std::vector<ng::RefPtr<Enemy>>& getPendingEnemies() { return pendingEnemies; }
    std::vector<ng::RefPtr<Egg>>& getEggs() { return eggs; }
    std::vector<ng::RefPtr<Bullet>>& getBullets() { return bullets; }

    ng::Vec2 getHomeCentre() const { return homeCentre; }
    std::vector<ng::Vec2>& getFreeHoles() { return freeHoles; }

    float getElapsed() const { return elapsed; }
    float getScriptTime() const { return scriptTime; }
    float getTimeScale() const { return timeScale; }
    void setTimeScale(float scale) { timeScale = scale; }

    std::queue<LevelMessage>& getLevelScript() { return levelScript; }
    const std::vector<LevelMessage>& getBosses() const { return bosses; }
    int getBossCount() const { return bossCount; }
    void setBossCount(int count) { bossCount = count; }
    bool isBossPending() const { return bossPending; }
    void setBossPending(bool pending) { bossPending = pending; }
    float getBossTimer() const { return bossTimer; }
    void setBossTimer(float seconds) { bossTimer = seconds; }
    float getBossDelay() const { return bossDelay; }

    std::vector<SkillMessage>& getSkillMessages() { return skillMessages; }
    std::vector<NormalMessage>& getNormalMessages() { return normalMessages; }

    int getEarnedGold() const { return earnedGold; }
    void addEarnedGold(int gold) { earnedGold += gold; }
    int getEarnedDiamond() const { return earnedDiamond; }
    void addEarnedDiamond(int diamond) { earnedDiamond += diamond; }

    // The boss bar (`getHpBar`, `getBossMaxHp`) and the other effects.
    BattleFeedback& getFeedback() { return feedback; }
    const BattleFeedback& getFeedback() const { return feedback; }

    bool isInputEnabled() const { return inputEnabled; }
    void setInputEnabled(bool enabled) { inputEnabled = enabled; }
    // --- end of accessors for waves and collisions ---

    // Touch and firing state, for `FireControl`.
    std::vector<AutoAttack>& getAutoAttacks() { return autoAttacks; }
    std::vector<ng::Vec2>& getTapPoints() { return tapPoints; }
    int getWeaponLevel(int weapon) const;
    bool takeFirstEgg();

    // Horns, for the touch handler: usable, and its icon (null when it has none).
    bool isHornUsable(int index) const;
    ng::Sprite* getHornIcon(int index) const;
    int getHornCount(int index) const;

    // The scene's own pause button; null in the prologue.
    ng::Sprite* getPauseButton() const { return pauseButton.get(); }
    ng::Node* getDarkOverlay() const { return darkOverlay.get(); }
    ng::Node* getFlashOverlay() const { return flashOverlay.get(); }
    ng::Node* getIceOverlay() const { return iceOverlay.get(); }
    ng::Node* getGlowOverlay() const { return glowOverlay.get(); }

private:
    void readProfile();
    void addBackground();
    void addOverlays();
    ng::Node* addOverlay(const char* file, bool shown, int zOrder);
    void addHornIcons();
    void addPauseButton();
    void listenToTouches();
    void updateUnits(float dt);
    void mergePendingEnemies();
    void runEndTests();
    void endBattle();
    // Raises the player's newest level after a first clear and draws its drops; an old level
    // pays no diamonds.
    std::vector<int> advanceProgress();
    void logEnd(const char* result) const;

    // Units: each is also a child of the scene.
    std::vector<ng::RefPtr<Enemy>> enemies;
    std::vector<ng::RefPtr<Enemy>> pendingEnemies;  // created during the unit updates
    std::vector<ng::RefPtr<Egg>> eggs;
    std::vector<ng::RefPtr<Bullet>> bullets;

    // Field geometry (design points).
    ng::Vec2 homeCentre;
    std::vector<ng::Vec2> freeHoles;

    // Clocks (seconds).
    float elapsed = 0;
    float scriptTime = 0;  // advances by timeScale x dt; the script is read against it
    float timeScale = 1.0f;
    float stormTimer = 10.0f;
    std::queue<float> flashTimes;
    bool flashOn = false;

    // Script and endless mode.
    int level = 0;
    bool endless = false;
    std::queue<LevelMessage> levelScript;
    std::vector<LevelMessage> bosses;
    int bossCount = 0;
    bool bossPending = true;
    float bossTimer = 1.0f;
    float bossDelay = 1.0f;
    std::vector<SkillMessage> skillMessages;
    std::vector<NormalMessage> normalMessages;

    // Input and weapons.
    bool inputEnabled = true;
    std::vector<AutoAttack> autoAttacks;
    std::vector<ng::Vec2> tapPoints;
    std::array<int, kWeaponCount> weaponLevels{};
    bool firstEgg = true;

    // Rewards of this battle, credited to the profile by the result dialog.
    int earnedGold = 0;
    int earnedDiamond = 0;
    std::vector<int> drops;

    // Horns and overlays.
    std::array<int, kHornCount> hornCounts{};
    std::array<bool, kHornCount> hornUsable{};
    std::array<ng::RefPtr<ng::Sprite>, kHornCount> hornIcons;
    int darkHidden = 0;  // effects hiding the dark overlay, counted down from 0
    ng::RefPtr<ng::Node> flashOverlay;
    ng::RefPtr<ng::Node> darkOverlay;
    ng::RefPtr<ng::Node> iceOverlay;
    ng::RefPtr<ng::Node> glowOverlay;
    ng::RefPtr<ng::Sprite> pauseButton;

    // One-shot flags of the timed tutorial steps, all set at set-up.
    std::array<bool, 6> tutorialSteps{};

    bool battleEnded = false;

    FireControl fireControl;
    BattleFeedback feedback;
    std::unique_ptr<WaveScheduler> waves;
    std::unique_ptr<CollisionSystem> collisions;
};

#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/EventLog.h"
#include "engine/base/Rect.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Vec2.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "game/battle/AutoAttack.h"
#include "game/battle/BattleFeedback.h"
#include "game/battle/BattleServices.h"
#include "game/battle/BattleState.h"
#include "game/battle/FireControl.h"
#include "game/battle/GameBattleField.h"
#include "game/battle/GuidedBattle.h"
#include "game/foundation/LevelMessage.h"
#include "game/foundation/WeaponType.h"
#include "game/units/BulletType.h"

namespace ng {
class Event;
class Scene;
class Touch;
}  // namespace ng

namespace nestguard {

class BattleFeedback;
class Bullet;
class CollisionSystem;
class DarkCover;
class Egg;
class Enemy;
class FireControl;
class HornEffects;
class PrologueTimeline;
class ScoreDialog;
class SkillQueue;
class SpeedButton;
class Storm;
class UnitRoster;
class WaveScheduler;

// The battle of one level: 0 endless, 1-60 the campaign, 500 the guided first battle. It builds
// the field, runs the frame loop, takes the player's touches and ends the fight once, with a
// win or a loss.
//
// The scene owns the pieces and wires them at `init`, when it reads the field (the visible
// area) and the services once; no piece reaches another through the scene:
//   - `BattleState`: plain state (clocks, script, input, rewards, horn row, overlays);
//   - `UnitRoster`: the eggs, monsters and shots, and how each enters the field;
//   - `WaveScheduler`: spawns from the script and the endless cycle (whose state it owns);
//   - `SkillQueue`: the timed shots and ends of the eggs' skills;
//   - `FireControl`: which egg answers a touch, shots, skills and bursts;
//   - `CollisionSystem`: contacts, kills and clean-up;
//   - `BattleFeedback`: the boss bar, floating numbers, hit marks, the shake;
//   - `DarkCover`: the dark overlay, lifted while anything lights the field;
//   - `HornEffects`: what a blown horn does, and its icon leaving the row;
//   - `Storm`: the storm's lightning flashes;
//   - `SpeedButton`: the x1 / x2 button, and the scene's steps per frame it sets.
// The units see the battle only as a `BattleField`.
//
// Where the horns, the guide and the dialogs attach: the horns at a touch on their icons and the
// storm in the frame loop, keeping their state in `BattleState` beside the icon row and the
// overlays, and working through the roster (summoned eggs), the scheduler (`setEnemySpeedScale`)
// and the collisions (`thunderStrike`); the tutorial guide and the guided first battle as a step
// of the frame loop before the spawns, seeing the battle only as a `GuidedBattle`, which takes
// the guide's closing touch as its own; the result and pause dialog at `gameOver`, `gameWin` and
// `openPauseDialog`, showing `BattleState::rewards`.
class GameScene : public ng::Layer, public GameBattleField, public GuidedBattle {
public:
    // Z-orders of what the scene draws itself.
    static constexpr int kBackgroundZ = 0;
    static constexpr int kLightOverlayZ = 1;  // flash, ice and glow overlays
    static constexpr int kDarkOverlayZ = 21;
    static constexpr int kHudZ = 50;             // horn icons, the pause and speed buttons
    static constexpr int kResultDialogZ = 1001;  // above the guided battle's nightfall
    // The end tests wait this long (seconds of `elapsed`) for the first egg to reach its hole.
    static constexpr float kEndGrace = 2.0f;
    // Points the home holes sit above the screen's middle.
    static constexpr float kHomeCentreRise = 20;

    GameScene();
    ~GameScene() override;

    static ng::Scene* createScene(int level);
    static GameScene* create(int level);
    using ng::Layer::init;
    bool init(int level);

    // The frame loop; `dt` in seconds. At x2 the scene runs it twice a frame (`SpeedButton`).
    void update(float dt) override;
    void onEnter() override;

    // End the battle; only the first of them (in any frame) takes effect. Either turns the
    // input off and stops every spawn.
    void gameOver();
    void gameWin();

    // BattleField
    const std::vector<ng::RefPtr<Egg>>& getEggVec() const override;
    Enemy* createEnemyWithMsg(const LevelMessage& msg, bool useClock, ng::Vec2 position,
                              bool deferred) override;
    Enemy* createEnemy(int type, int hp, float speed, ng::Vec2 born, ng::Vec2 target, int zOrder,
                       bool deferred) override;
    // The sequence handed to the battle when it was built.
    ng::RandomSource& getRandom() override;

    int getLevel() const { return state.level; }

    // The pieces, for the auto player, tests and benchmarks that watch or arrange the field.
    // Valid once `init` has succeeded.
    BattleState& getState() { return state; }
    UnitRoster& getRoster() { return *roster; }
    WaveScheduler& getWaves() { return *waves; }
    SkillQueue& getSkills() { return *skills; }
    FireControl& getFireControl() { return *fireControl; }
    CollisionSystem& getCollisions() { return *collisions; }
    BattleFeedback& getFeedback() { return *feedback; }
    // None in the guided first battle.
    SpeedButton* getSpeedButton() { return speedButton.get(); }

private:
    // GuidedBattle: reached only through the guide and the guided battle's timeline.
    ng::Node& getBattleLayer() override;
    const std::vector<ng::RefPtr<Enemy>>& getGuidedEnemies() const override;
    void takeGuideTouch(ng::Touch* touch) override;

    // The seven holes the eggs stand in, around the home centre.
    void initHomeHoles();
    void readHorns();
    // The level script, or endless mode; the background picture for it.
    std::string readLevel();
    void buildPieces();
    void addBackground(const std::string& picture);
    // The level's picture stretched over the field.
    ng::Sprite* createBackground(const std::string& picture) const;
    void addOverlays();
    // A full-field overlay of four mirrored quarters of `file`, centred in the field's space.
    ng::Sprite* createOverlay(const char* file) const;
    ng::Node* addOverlay(const char* file, bool shown, int zOrder);
    void addHornIcons();
    // The number the player holds, on the horn's icon.
    static void addHornCount(ng::Sprite& icon, int count);
    void addPauseButton();
    void addSpeedButton();
    void openPauseDialog();
    void listenToTouches();
    // The field's touch handlers; a touch is always claimed.
    bool onTouchBegan(ng::Touch* touch);
    void onTouchEnded(ng::Touch* touch);
    // The index of the usable horn whose icon holds `point`, if any.
    std::optional<int> hornAt(ng::Vec2 point) const;
    // The guided first battle's timeline, or level 3's guide to the first horn (once per player).
    void runTutorialSteps();
    // Shows guide `step` over the frozen battle; the touch that closes it comes back to
    // `onTouchBegan`.
    void guide(int step);
    void updateUnits(float dt);
    void runEndTests();
    void endBattle();
    // Raises the player's newest level after a first clear and draws its drops; an old level
    // pays no diamonds.
    std::vector<int> advanceProgress();
    // `result` "win" or "loss"; `extra` the fields the end adds (marks, a record).
    void logEnd(const char* result, const ng::EventLog::Fields& extra = {}) const;
    // The win's marks, kept when they are the level's best.
    struct BestMarks {
        int marks;
        bool newBest;
    };
    BestMarks keepBestMarks();
    // The result dialog over the ended battle; nothing when it could not be built.
    void showResult(ScoreDialog* dialog);

    ng::Rect field;  // the visible area, read once at set-up
    std::optional<BattleServices> services;
    BattleState state;

    // Declared in the order they are built: each refers only to pieces above it.
    std::unique_ptr<UnitRoster> roster;
    std::unique_ptr<BattleFeedback> feedback;
    std::unique_ptr<SkillQueue> skills;
    std::unique_ptr<WaveScheduler> waves;
    std::unique_ptr<FireControl> fireControl;
    std::unique_ptr<CollisionSystem> collisions;
    std::unique_ptr<PrologueTimeline> prologue;  // the guided first battle only
    bool hornGuidePending = true;
    std::unique_ptr<DarkCover> dark;
    std::unique_ptr<HornEffects> horns;
    std::unique_ptr<Storm> storm;
    std::unique_ptr<SpeedButton> speedButton;
};

}  // namespace nestguard

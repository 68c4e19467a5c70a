#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <utility>

#include "app/AutoPlayer.h"
#include "engine/base/Vec2.h"
#include "engine/base/WeakHandle.h"
#include "game/foundation/WeaponType.h"

namespace ng {
class EventDispatcher;
class Node;
class Scene;
}  // namespace ng

namespace nestguard {

class GameScene;
class ScoreDialog;

// A player who goes through the whole game as a person would, from a fresh profile: the
// splash, the prologue, every guided step (it touches where the guide's ring pulses), then the
// levels in order through the home screen, the level selection and the result dialog, until
// `lastLevel` is won. Battles are played by the AutoPlayer. A lost level is played again from
// the dialog's "again".
//
// Between levels it spends by a fixed policy, in the shops' own screens:
//   - weapon shop: combine every weapon whose parts are complete; carry (equip) the owned weapon
//     that shows the highest damage per second; pay the next level-up of the newest weapon
//     owned, the one that outgrows the others, while gold and diamonds cover it outright (it is
//     the equipped one once it hits hardest);
//   - horn shop: buy one fire horn (102) when rich: its price is at most a third of the balance
//     it is paid from, and fewer than kHornStock horns are held;
//   - in battle: use the first horn in the row once a boss is on the field, one horn every
//     kHornGapFrames;
//   - a payment that asks for diamonds in place of missing gold is declined ("close").
// Every touch goes through the event dispatcher (widgets are found by name like a script's
// `tap`) and logs a "tap" event; a step the game cannot offer yet (a screen still missing,
// a guided step its screen never clears) is passed over with a "skip" event, once per kind.
// When it gives up (a level lost kGiveUpTries times, or stuck on a screen) it ends the run.
class CampaignPlayer {
public:
    // A screen is left alone this long after it appears, as a person waits for it to settle
    // (pop-ups scale in over half a second); and this long after each tap.
    static constexpr long kSettleFrames = 45;
    static constexpr long kTapGapFrames = 20;
    // Losing a level this often ends the campaign.
    static constexpr int kGiveUpTries = 6;
    // A screen left unchanged this long with nothing to do ends the campaign.
    static constexpr long kStuckFrames = 60 * 60;
    static constexpr long kHornGapFrames = 120;
    static constexpr int kBossHorn = ItemId::kHornFire;
    static constexpr int kHornStock = 3;
    // A weapon-shop step asked for this many times over without the profile changing is
    // given up for the visit.
    static constexpr int kShopStepTries = 3;
    // The player's own finger, clear of the bot's and of a script's (TouchScript).
    static constexpr int kFingerId = 300;

    // What the weapon shop should do next for a profile: the weapon to combine, to equip or to
    // level up, at most one of them, in that order of precedence.
    struct WeaponShopStep {
        enum class Kind { None, Combine, Equip, LevelUp };
        Kind kind = Kind::None;
        int weapon = 0;
    };
    static WeaponShopStep nextWeaponShopStep();
    // True when the horn shop should sell the boss horn now.
    static bool wantsHorn();

    explicit CampaignPlayer(int lastLevel);
    CampaignPlayer(const CampaignPlayer&) = delete;
    CampaignPlayer& operator=(const CampaignPlayer&) = delete;

    // Queues this frame's touches (`frame` is the frame about to run).
    void playFrame(long frame, ng::EventDispatcher& dispatcher);
    // Why the player gave up, once it has; the run then fails.
    const std::optional<std::string>& gaveUpBecause() const { return gaveUpBecause_; }

private:
    void act(long frame, ng::Scene& scene, ng::EventDispatcher& dispatcher);
    void playBattle(long frame, GameScene& battle, ng::EventDispatcher& dispatcher);
    void playDialog(long frame, GameScene& battle, ScoreDialog& dialog,
                    ng::EventDispatcher& dispatcher);
    void playHomeScreen(long frame, ng::Node& screen, ng::EventDispatcher& dispatcher);
    void playLevelSelection(long frame, ng::Node& screen, ng::EventDispatcher& dispatcher);
    void playWeaponShop(long frame, ng::Node& screen, ng::EventDispatcher& dispatcher);
    void playHornShop(long frame, ng::Node& screen, ng::EventDispatcher& dispatcher);
    void playShopChooser(long frame, ng::Node& screen, ng::EventDispatcher& dispatcher);
    void playChestShop(long frame, ng::Node& screen, ng::EventDispatcher& dispatcher);
    // Follows a guide's ring on this screen, or on a guide pushed over the battle.
    bool followGuide(long frame, ng::Node& screen, ng::EventDispatcher& dispatcher);
    // When the home screen still shows the guided step it showed before the player followed
    // it, the screen it led to did not clear it: the player clears it itself and says so.
    void passStuckGuide(long frame);
    void planShopping();

    bool tapNamed(long frame, ng::Node& root, const std::string& name,
                  ng::EventDispatcher& dispatcher);
    void tapAt(long frame, ng::Vec2 at, const std::string& name, ng::EventDispatcher& dispatcher);
    void skip(long frame, const std::string& step, const std::string& why);
    void giveUp(long frame, const std::string& why);

    int lastLevel_;
    AutoPlayer bot_;
    // Held weakly: a new screen may come to live where the last one lived.
    ng::WeakHandle<ng::Scene> scene_;
    // Screens seen so far; the number tells one screen from the next at the same address.
    long sceneCount_ = 0;
    long sceneSince_ = 0;
    long nextActionFrame_ = 0;
    // The frame whose touches lift the player's finger, and where.
    std::optional<std::pair<long, ng::Vec2>> pendingLift_;
    ng::WeakHandle<ScoreDialog> dialog_;
    long dialogSince_ = 0;
    ng::WeakHandle<GameScene> battle_;
    long nextHornFrame_ = 0;
    std::map<int, int> tries_;
    // Shops still to visit before the next level.
    bool toWeaponShop_ = false;
    bool toHornShop_ = false;
    // The screen (by its number) on which the last horn was bought.
    long hornBoughtOnScreen_ = 0;
    // The unlocked level at which the home screen's guide was last followed.
    std::optional<int> guideFollowedAt_;
    // The last weapon-shop step (kind, weapon, its level, the weapon in hand) and how often in
    // a row it was asked for.
    std::tuple<int, int, int, int> lastShopStep_{};
    int repeatedShopSteps_ = 0;
    // Guide rings already followed: the screen's number and where the ring stood.
    std::set<std::tuple<long, int, int>> followedRings_;
    std::set<std::string> skipped_;
    bool done_ = false;
    std::optional<std::string> gaveUpBecause_;
};

}  // namespace nestguard

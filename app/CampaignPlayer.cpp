/*
 * Plays through the levels by looking at the running screen and touching it as a person would.
 * Each frame the battle bot plays first; then, once the scene has settled and the last tap is
 * finished, act hands over to the method for the screen showing, which makes at most one tap.
 * Shopping is decided at a won battle's dialog and carried to the home screen in two flags. Guide
 * rings come before a menu's ordinary buttons. The run ends with a win at the last wanted level or
 * with giveUp, when a level is lost too often or a screen leads nowhere.
 */
#include "app/CampaignPlayer.h"

#include <functional>
#include <vector>

#include "app/TapTarget.h"
#include "engine/base/EventLog.h"
#include "engine/director/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/SceneNode.h"
#include "game/battle/BattleState.h"
#include "game/battle/GameScene.h"
#include "game/battle/ScoreDialog.h"
#include "game/battle/ScoreType.h"
#include "game/battle/UnitRoster.h"
#include "game/foundation/DataTables.h"
#include "game/foundation/GameTables.h"
#include "game/foundation/LevelScriptChecker.h"
#include "game/foundation/PlayerProfile.h"
#include "game/foundation/ScreenNavigator.h"
#include "game/foundation/ShopStock.h"
#include "game/foundation/Wallet.h"
#include "game/foundation/WeaponMessage.h"
#include "game/foundation/WeaponParts.h"
#include "game/foundation/WeaponType.h"
#include "game/shops/SureDialog.h"
#include "game/units/Enemy.h"
#include "game/units/EnemyStatus.h"

namespace nestguard {

namespace {

// Bounds of the weapon ids the spending policy walks through, both included. Id 0 lies outside
// them and stands there for carrying none of these weapons.
constexpr int kFirstWeapon = ItemId::kFirstWeapon;
constexpr int kLastWeapon = ItemId::kLastWeapon;
constexpr int kPrologueLevel = LevelScriptChecker::kPrologueLevel;
constexpr int kLastLevel = LevelScriptChecker::kLastLevel;
// The level selection shows the levels twelve to a chapter, each chapter behind its tab.
constexpr int kLevelsPerChapter = 12;
// The home screen opens its horn shop from this unlocked level on.
constexpr int kHornShopLevel = 3;
// Widget names of the home screen's menu and of the level selection.
constexpr const char* kLevelsButton = "levels";
constexpr const char* kWeaponShopButton = "weapons";
constexpr const char* kHornShopPicture = "horn";
constexpr const char* kBackButton = "back";
constexpr const char* kGuideRing = "guangquan.png";
// The button of the notice that a weapon's parts are complete (PartsNotice).
constexpr const char* kPartsNoticeButton = "shengji.png";

// Searches one level deep and returns the first child of the type, or null. The battle scene and
// its score dialog are looked up this way.
template <typename T>
T* findChild(ng::Node& parent) {
    for (ng::Node* child : parent.getChildren()) {
        if (auto* found = dynamic_cast<T*>(child)) {
            return found;
        }
    }
    return nullptr;
}

// Searches depth first, so a match inside an earlier child comes before a later sibling. The
// starting node itself is not tested.
template <typename T>
T* findDescendant(ng::Node& node) {
    for (ng::Node* child : node.getChildren()) {
        if (auto* found = dynamic_cast<T*>(child)) {
            return found;
        }
        if (T* found = findDescendant<T>(*child)) {
            return found;
        }
    }
    return nullptr;
}

bool isOnScreen(ng::Vec2 point) {
    ng::Size visible = ng::Director::getInstance()->getVisibleSize();
    return point.x >= 0 && point.y >= 0 && point.x <= visible.width && point.y <= visible.height;
}

// True when `node` shows `picture`: a sprite or a picture widget drawn with that file.
bool showsPicture(const ng::Node& node, const std::string& picture) {
    if (auto* sprite = dynamic_cast<const ng::Sprite*>(&node)) {
        // A sprite is judged by its texture alone; one without a texture shows nothing and never
        // matches.
        return sprite->getTexture() && sprite->getTexture()->getName() == picture;
    }
    auto* image = dynamic_cast<const ng::ImageView*>(&node);
    return image != nullptr && image->getImage() == picture;
}

// The guide's rings shown on a screen, where they pulse on it.
std::vector<ng::Vec2> guideRings(ng::Node& screen) {
    std::vector<ng::Node*> rings = findNodes(&screen, [](const ng::Node& node) {
        return showsPicture(node, kGuideRing) && isShown(node);
    });
    std::vector<ng::Vec2> points;
    for (ng::Node* ring : rings) {
        ng::Node* parent = ring->getParent();
        // Touches land in world space, so the ring's position goes through its parent's transform;
        // a ring without a parent is taken as it stands.
        points.push_back(parent ? parent->convertToWorldSpace(ring->getPosition())
                                : ring->getPosition());
    }
    return points;
}

// A shown button drawn with `picture` that takes touches: one the game made without a name.
ng::Button* findButtonDrawnWith(ng::Node& root, const std::string& picture) {
    std::vector<ng::Node*> found = findNodes(&root, [&](const ng::Node& node) {
        auto* button = dynamic_cast<const ng::Button*>(&node);
        return button != nullptr && button->getNormalImage() == picture && isShown(node) &&
               button->isEnabled() && button->isTouchEnabled();
    });
    // The cast holds because the search above accepts only nodes that passed the dynamic_cast to a
    // button.
    return found.empty() ? nullptr : static_cast<ng::Button*>(found.front());
}

ng::Node* findFirst(ng::Node& root, const std::function<bool(const ng::Node&)>& matches) {
    std::vector<ng::Node*> found = findNodes(&root, matches);
    return found.empty() ? nullptr : found.front();
}

ng::Node* findByName(ng::Node& root, const std::string& name) {
    return findFirst(root, [&](const ng::Node& node) { return node.getName() == name; });
}

// Only a walking boss counts, so playBattle does not spend a horn on one that is in the roster but
// in another state.
bool isBossOnField(GameScene& battle) {
    for (const ng::RefPtr<Enemy>& enemy : battle.getRoster().getEnemies()) {
        if (enemy->getIsBoss() && enemy->getStatus() == EnemyStatus::Walking) {
            return true;
        }
    }
    return false;
}

std::string levelButton(int level) {
    return "button" + std::to_string(level);
}

std::string chapterTab(int level) {
    // Levels count from 1, hence the shift before dividing: level 12 gives 11 / 12 + 1 = 1 and
    // level 13 gives 12 / 12 + 1 = 2.
    return "chapter" + std::to_string((level - 1) / kLevelsPerChapter + 1);
}

}  // namespace

// --- The spending policy ---

CampaignPlayer::WeaponShopStep CampaignPlayer::nextWeaponShopStep() {
    // Names one step at a time, in the order combine, equip, level up. The shop method asks again
    // after each tap, so a weapon just combined is considered for carrying next.
    PlayerProfile& resources = *PlayerProfile::getInstance();
    for (int weapon = kFirstWeapon; weapon <= kLastWeapon; ++weapon) {
        // Level 0 means not owned yet. The lowest id with enough parts is combined first.
        if (resources.getUserWeaponLevel(weapon) == 0 &&
            WeaponParts::getInstance()->getWeaponParts(weapon) >=
                WeaponParts::getInstance()->getWeaponTotalParts(weapon)) {
            return {WeaponShopStep::Kind::Combine, weapon};
        }
    }
    // A later weapon outgrows an earlier one at equal levels: it is the one the gold goes to,
    // and it is carried once it hits harder than what is in hand.
    int newest = 0;
    int strongest = 0;
    // The bar to beat is weapon 0 at level 1. If no owned weapon has a higher DPS, `strongest`
    // stays 0 and the step asks to put the current weapon away.
    int strongestDps = DataTables::getInstance()->getWeapon(0, 1).DPS;
    for (int weapon = kFirstWeapon; weapon <= kLastWeapon; ++weapon) {
        int level = resources.getUserWeaponLevel(weapon);
        if (level == 0) {
            continue;
        }
        // Ids rise through the loop, so this ends as the highest weapon owned, whichever one hits
        // hardest.
        newest = weapon;
        // The strict comparison lets the earlier weapon win a tie, which avoids a change that
        // gains nothing.
        if (int dps = DataTables::getInstance()->getWeapon(weapon, level).DPS; dps > strongestDps) {
            strongest = weapon;
            strongestDps = dps;
        }
    }
    if (strongest != resources.getCurWeapon()) {
        return {WeaponShopStep::Kind::Equip, strongest};
    }
    int level = resources.getUserWeaponLevel(newest);
    if (newest != 0 && level < GameTables::kMaxWeaponLevel) {
        // The price is read from the row of the current level, and both currencies have to cover
        // their part of it.
        WeaponMessage price = DataTables::getInstance()->getWeapon(newest, level);
        if (resources.getUserGold() >= price.goldCost &&
            resources.getUserDiamond() >= price.diamondCost) {
            return {WeaponShopStep::Kind::LevelUp, newest};
        }
    }
    return {};
}

bool CampaignPlayer::wantsHorn() {
    PlayerProfile& resources = *PlayerProfile::getInstance();
    if (resources.getUserGameLevel() < kHornShopLevel ||
        resources.getHornNumber(kBossHorn) >= kHornStock) {
        return false;
    }
    // A horn is bought only when three times its price is at hand, so at least two thirds of the
    // money remains. At 5 diamonds it takes 15; on sale the same price is converted to gold and
    // compared with the gold held.
    int diamonds = DataTables::getInstance()->getWeapon(kBossHorn, 1).diamondCost;
    if (ShopStock::getInstance()->isOnSale(kBossHorn)) {
        return diamonds * Wallet::kGoldPerDiamond * 3 <= resources.getUserGold();
    }
    return diamonds * 3 <= resources.getUserDiamond();
}

// --- Frames ---

CampaignPlayer::CampaignPlayer(int lastLevel) : lastLevel_(lastLevel) {}

void CampaignPlayer::playFrame(long frame, ng::EventDispatcher& dispatcher) {
    // Comes before the early returns below, so a finger put down is lifted even when the scene has
    // changed or the campaign is done. The comparison also covers a frame number that was skipped.
    if (pendingLift_ && pendingLift_->first <= frame) {
        dispatcher.queueTouch(ng::TouchPhase::Ended, kFingerId, pendingLift_->second);
        pendingLift_.reset();
    }
    bot_.playFrame(dispatcher);
    ng::Scene* scene = ng::Director::getInstance()->getRunningScene();
    if (scene == nullptr || done_) {
        return;
    }
    // A new scene restarts the settling and stuck clocks. The counter gives each visit its own
    // number, which followGuide and playHornShop use to remember what they did on it.
    if (scene != scene_.get()) {
        scene_ = ng::WeakHandle<ng::Scene>(scene);
        ++sceneCount_;
        sceneSince_ = frame;
    }
    // Waits for the scene to settle, for the gap after the last tap and for the finger to be up.
    // The last condition also keeps tapAt from overwriting a lift still to be sent.
    if (frame - sceneSince_ < kSettleFrames || frame < nextActionFrame_ || pendingLift_) {
        return;
    }
    act(frame, *scene, dispatcher);
}

void CampaignPlayer::act(long frame, ng::Scene& scene, ng::EventDispatcher& dispatcher) {
    using Screen = ScreenNavigator::Screen;
    const Screen showing = ScreenNavigator::current().showing();
    // Battles return here, before the stuck check at the end, so a long fight is not taken for a
    // screen that leads nowhere.
    if (showing == Screen::Battle) {
        playBattle(frame, *findChild<GameScene>(scene), dispatcher);
        return;
    }
    if (scene.getChildren().empty()) {
        return;
    }
    ng::Node& screen = *scene.getChildren().front();
    // The player pays in the currency asked, and never turns diamonds into missing gold.
    if (auto* ask = findDescendant<SureDialog>(screen)) {
        tapNamed(frame, *ask, "close", dispatcher);
        return;
    }
    using Player = void (CampaignPlayer::*)(long, ng::Node&, ng::EventDispatcher&);
    static const std::map<Screen, Player> screens = {
        {Screen::Home, &CampaignPlayer::playHomeScreen},
        {Screen::Levels, &CampaignPlayer::playLevelSelection},
        {Screen::WeaponShop, &CampaignPlayer::playWeaponShop},
        {Screen::HornShop, &CampaignPlayer::playHornShop},
        {Screen::ShopChooser, &CampaignPlayer::playShopChooser},
        {Screen::ChestShop, &CampaignPlayer::playChestShop},
    };
    if (auto known = screens.find(showing); known != screens.end()) {
        (this->*known->second)(frame, screen, dispatcher);
    } else {
        // The splash, a guide pushed over the battle, the prologue's closing scene.
        followGuide(frame, scene, dispatcher);
    }
    // Measured from the scene's arrival, not from the last tap: a menu where taps keep landing
    // without leaving it is given up as well. Loading is exempt, as it needs only time.
    if (frame - sceneSince_ >= kStuckFrames && showing != Screen::Loading) {
        giveUp(frame, "nothing to do on the screen " + scene.describe());
    }
}

void CampaignPlayer::playBattle(long frame, GameScene& battle, ng::EventDispatcher& dispatcher) {
    // A try is counted when a new battle scene appears. Returning from a guide to the same battle
    // is not a new one, since battle_ is kept apart from scene_.
    if (&battle != battle_.get()) {
        battle_ = ng::WeakHandle<GameScene>(&battle);
        ++tries_[battle.getLevel()];
    }
    if (auto* dialog = findChild<ScoreDialog>(battle)) {
        // The dialog appears within the battle's scene, so the scene clock does not restart for
        // it; it gets its own settling time.
        if (dialog != dialog_.get()) {
            dialog_ = ng::WeakHandle<ScoreDialog>(dialog);
            dialogSince_ = frame;
        }
        if (frame - dialogSince_ >= kSettleFrames) {
            playDialog(frame, battle, *dialog, dispatcher);
        }
        return;
    }
    const BattleState& state = battle.getState();
    // The shooting is done by bot_, which keeps its touches off the horn icons. What remains here
    // is blowing a horn, and only while a boss walks.
    if (state.ended || !state.inputEnabled || frame < nextHornFrame_ || !isBossOnField(battle)) {
        return;
    }
    // Takes the first usable horn whose icon is there, and no more than one per gap, so a single
    // boss does not use up the stock at once.
    for (int i = 0; i < BattleState::kHornCount; ++i) {
        if (state.hornUsable[i] && state.hornIcons[i]) {
            // The icon's box is taken in screen points, because the shaking battle layer carries
            // it away from its own coordinates.
            ng::Rect box = AutoPlayer::screenBox(*state.hornIcons[i]);
            tapAt(frame, {box.getMidX(), box.getMidY()},
                  "horn" + std::to_string(ItemId::kFirstHorn + i), dispatcher);
            nextHornFrame_ = frame + kHornGapFrames;
            return;
        }
    }
}

void CampaignPlayer::playDialog(long frame, GameScene& battle, ScoreDialog& dialog,
                                ng::EventDispatcher& dispatcher) {
    ng::Node& panel = *dialog.getPanel();
    int level = battle.getLevel();
    if (dialog.getType() == ScoreType::Win) {
        // Setting done_ before ending keeps later frames from acting on the dialog while the
        // director shuts down.
        if (level == lastLevel_) {
            done_ = true;
            ng::Director::getInstance()->end();
            return;
        }
        // Done before any button is chosen: the flags decide between \"return\" and \"next\"
        // below, and playHomeScreen spends them later.
        planShopping();
        // A weapon's parts came complete: its notice covers the dialog and leads to the shop.
        if (ng::Button* notice = findButtonDrawnWith(dialog, kPartsNoticeButton)) {
            tapAt(frame, tapPointOf(*notice), kPartsNoticeButton, dispatcher);
            return;
        }
        // After some first wins the dialog only leads to the shop's guided step.
        if (!tapNamed(frame, panel, "exit", dispatcher)) {
            // With an errand pending the player goes back toward the home screen, where the shops
            // are entered; otherwise straight on to the next level.
            tapNamed(frame, panel, toWeaponShop_ || toHornShop_ ? "return" : "next", dispatcher);
        }
        return;
    }
    // The endless battle is played once, where the guide leads to it; it always ends lost.
    if (dialog.getType() == ScoreType::Endless) {
        tapNamed(frame, panel, "return", dispatcher);
        return;
    }
    // Handled before the tries are checked, so losing the prologue does not count toward giving
    // up.
    if (level == kPrologueLevel) {
        skip(frame, "prologue", "lost; the player goes on to level 1");
        tapNamed(frame, panel, "return", dispatcher);
        return;
    }
    // The count already includes the battle just lost, so the limit is the number of losses
    // allowed in all, not the number of retries.
    if (tries_[level] >= kGiveUpTries) {
        giveUp(frame, "level " + std::to_string(level) + " lost " + std::to_string(tries_[level]) +
                          " times");
        return;
    }
    tapNamed(frame, panel, "again", dispatcher);
}

void CampaignPlayer::planShopping() {
    toWeaponShop_ = nextWeaponShopStep().kind != WeaponShopStep::Kind::None;
    toHornShop_ = wantsHorn();
}

// --- Menus ---

void CampaignPlayer::playHomeScreen(long frame, ng::Node& screen, ng::EventDispatcher& dispatcher) {
    int unlocked = PlayerProfile::getInstance()->getUserGameLevel();
    if (!guideRings(screen).empty()) {
        // Rings seen again at the same unlocked level mean that following them earlier did not
        // finish the guided step, so it is switched off instead of being followed in a circle.
        if (guideFollowedAt_ == unlocked) {
            passStuckGuide(frame);
        }
        guideFollowedAt_ = unlocked;
    }
    if (followGuide(frame, screen, dispatcher)) {
        return;
    }
    if (toWeaponShop_) {
        // The flag is cleared before the tap, so a shop that cannot be entered costs one attempt
        // and the player still moves on. With both flags set, the horn shop waits for the next
        // visit here.
        toWeaponShop_ = false;
        tapNamed(frame, screen, kWeaponShopButton, dispatcher);
        return;
    }
    if (toHornShop_) {
        toHornShop_ = false;
        ng::Node* node = findByName(screen, kHornShopPicture);
        // The touch goes to the picture attached to the node, not to the node itself. If either is
        // absent, the method falls through to the level button.
        ng::Node* picture = node ? ng::SceneNode::getComponent(node, "sprite") : nullptr;
        if (picture != nullptr) {
            tapAt(frame, tapPointOf(*picture), kHornShopPicture, dispatcher);
            return;
        }
    }
    tapNamed(frame, screen, kLevelsButton, dispatcher);
}

void CampaignPlayer::passStuckGuide(long frame) {
    PlayerProfile& resources = *PlayerProfile::getInstance();
    skip(frame, "guided step at level " + std::to_string(resources.getUserGameLevel()),
         "the screen it leads to does not clear it");
    // skip only writes to the log; this call is what turns the guidance off in the profile.
    resources.setNeedLead(false);
}

void CampaignPlayer::playLevelSelection(long frame, ng::Node& screen,
                                        ng::EventDispatcher& dispatcher) {
    // An errand can still be open when this screen shows; going back leads to the home screen,
    // which starts it.
    if (toWeaponShop_ || toHornShop_) {
        tapNamed(frame, screen, kBackButton, dispatcher);
        return;
    }
    int level = PlayerProfile::getInstance()->getUserGameLevel();
    // A damaged profile's level has no button to look for: the player waits, and gives up.
    if (level < 1 || level > kLastLevel) {
        return;
    }
    // The screen may open on the chapter of the level played last: its tab brings up the
    // chapter of the level to play.
    if (!tapNamed(frame, screen, levelButton(level), dispatcher)) {
        tapNamed(frame, screen, chapterTab(level), dispatcher);
    }
}

void CampaignPlayer::playWeaponShop(long frame, ng::Node& screen, ng::EventDispatcher& dispatcher) {
    if (followGuide(frame, screen, dispatcher)) {
        return;
    }
    // The first weapon's card serves as the sign that the shop's content is there; without it the
    // player notes the fact and leaves.
    if (findByName(screen, "bg_1") == nullptr) {
        skip(frame, "weapon shop", "not available");
        tapNamed(frame, screen, "return", dispatcher);
        return;
    }
    WeaponShopStep step = nextWeaponShopStep();
    PlayerProfile& resources = *PlayerProfile::getInstance();
    // The same step asked for again and again did nothing: the shop does not offer it.
    std::tuple<int, int, int, int> state{static_cast<int>(step.kind), step.weapon,
                                         resources.getUserWeaponLevel(step.weapon),
                                         resources.getCurWeapon()};
    // A step that worked changes the weapon's level, the weapon carried or the next step, so the
    // state differs and the count returns to 0. The first sight of a state counts 0: a limit of 2
    // would be reached at its third sight in a row.
    repeatedShopSteps_ = state == lastShopStep_ ? repeatedShopSteps_ + 1 : 0;
    lastShopStep_ = state;
    if (repeatedShopSteps_ >= kShopStepTries && step.kind != WeaponShopStep::Kind::None) {
        // Indexed by the numeric value of the step's kind, so the order has to match that
        // enumeration.
        static constexpr const char* kStepNames[] = {"", "combine", "equip", "level up"};
        skip(frame,
             std::string("weapon shop: ") + kStepNames[std::get<0>(state)] + " weapon " +
                 std::to_string(step.weapon),
             "touching it changed nothing");
        // An empty step matches no case that taps, so the method ends by leaving the shop.
        step = {};
    }
    // Unequipping is a touch on the card in hand.
    int weapon = step.kind == WeaponShopStep::Kind::Equip && step.weapon == 0
                     ? resources.getCurWeapon()
                     : step.weapon;
    // Buttons are looked up inside the weapon's own card, because their names carry no weapon
    // number and a search of the whole screen could hit another card.
    ng::Node* card = findByName(screen, "bg_" + std::to_string(weapon));
    bool tapped = false;
    switch (step.kind) {
        case WeaponShopStep::Kind::Combine:
            tapped = card && tapNamed(frame, *card, "Button_buy", dispatcher);
            break;
        case WeaponShopStep::Kind::Equip:
            tapped = card && tapNamed(frame, *card, card->getName(), dispatcher);
            break;
        case WeaponShopStep::Kind::LevelUp:
            tapped = card && tapNamed(frame, *card, "Button_levelup", dispatcher);
            break;
        case WeaponShopStep::Kind::None:
            break;
    }
    // Reached when there is nothing to do and also when the wanted button could not be touched, so
    // the player does not linger here.
    if (!tapped) {
        tapNamed(frame, screen, "return", dispatcher);
    }
}

void CampaignPlayer::playHornShop(long frame, ng::Node& screen, ng::EventDispatcher& dispatcher) {
    if (followGuide(frame, screen, dispatcher)) {
        return;
    }
    if (findByName(screen, "hornNumber") == nullptr) {
        skip(frame, "horn shop", "not available");
    }
    // The pages count from 1 while horn ids start at kFirstHorn: the first horn is on \"bg_1\",
    // the one after it on \"bg_2\".
    ng::Node* page = findByName(screen, "bg_" + std::to_string(kBossHorn - ItemId::kFirstHorn + 1));
    // One horn a visit.
    if (hornBoughtOnScreen_ != sceneCount_ && page != nullptr && wantsHorn() &&
        tapNamed(frame, *page, "Button_buy", dispatcher)) {
        hornBoughtOnScreen_ = sceneCount_;
        return;
    }
    tapNamed(frame, screen, "return", dispatcher);
}

void CampaignPlayer::playShopChooser(long frame, ng::Node& screen,
                                     ng::EventDispatcher& dispatcher) {
    // Nothing is chosen here without a guide; the dialog is closed, as the shops are entered from
    // the home screen.
    if (!followGuide(frame, screen, dispatcher)) {
        tapNamed(frame, screen, "close", dispatcher);
    }
}

void CampaignPlayer::playChestShop(long frame, ng::Node& screen, ng::EventDispatcher& dispatcher) {
    // The spending policy has no step for chests, so apart from a guided touch the player just
    // leaves.
    if (!followGuide(frame, screen, dispatcher)) {
        tapNamed(frame, screen, "return", dispatcher);
    }
}

bool CampaignPlayer::followGuide(long frame, ng::Node& screen, ng::EventDispatcher& dispatcher) {
    for (ng::Vec2 ring : guideRings(screen)) {
        // Each ring is followed once on its screen: some only point something out.
        std::tuple<long, int, int> key{sceneCount_, static_cast<int>(ring.x),
                                       static_cast<int>(ring.y)};
        // The screen test comes first, so a ring still outside is not marked as followed and can
        // be touched once it has moved in.
        if (isOnScreen(ring) && followedRings_.insert(key).second) {
            tapAt(frame, ring, "guide", dispatcher);
            return true;
        }
    }
    return false;
}

// --- Touches and the log ---

bool CampaignPlayer::tapNamed(long frame, ng::Node& root, const std::string& name,
                              ng::EventDispatcher& dispatcher) {
    std::string error;
    // The reason for a failure is dropped: a missing button is an ordinary answer here, and the
    // callers use the false result to try something else.
    std::optional<ng::Vec2> at = findTapTarget(&root, name, dispatcher, error);
    if (!at || !isOnScreen(*at)) {
        return false;
    }
    tapAt(frame, *at, name, dispatcher);
    return true;
}

void CampaignPlayer::tapAt(long frame, ng::Vec2 at, const std::string& name,
                           ng::EventDispatcher& dispatcher) {
    ng::EventLog& log = ng::EventLog::getInstance();
    log.setFrame(frame);
    log.emit("tap", {{"name", name}});
    // Only the press is queued now; playFrame sends the lift. A tap at frame 100 is released at
    // 101, so the finger is down for a frame, and the next action waits until kTapGapFrames have
    // passed since frame 100.
    dispatcher.queueTouch(ng::TouchPhase::Began, kFingerId, at);
    pendingLift_ = {frame + 1, at};
    nextActionFrame_ = frame + kTapGapFrames;
}

void CampaignPlayer::skip(long frame, const std::string& step, const std::string& why) {
    // The same step can come up turn after turn; remembering it in the set keeps it to one log
    // entry, with the first reason given.
    if (!skipped_.insert(step).second) {
        return;
    }
    ng::EventLog& log = ng::EventLog::getInstance();
    log.setFrame(frame);
    log.emit("skip", {{"step", step}, {"why", why}});
}

void CampaignPlayer::giveUp(long frame, const std::string& why) {
    // Logged as a skipped step, so the reason appears in the same log as the taps, and it is also
    // kept in gaveUpBecause_.
    skip(frame, "campaign", "given up: " + why);
    done_ = true;
    gaveUpBecause_ = why;
    ng::Director::getInstance()->end();
}

}  // namespace nestguard

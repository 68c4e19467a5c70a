/*
 * Shows the result or pause dialog of a battle and carries out the player's choice. init credits a
 * win or an endless run, loads a layout that holds all four panels, hides them and opens the one
 * that fits `type`; after that, update raises the shown gold and diamonds frame by frame. Button
 * touches go through small callbacks into onLeave, which handles music and click before it runs
 * the chosen way out through the ScreenNavigator. Widgets are looked up by panel and name on each
 * use, and a missing one is mostly just skipped.
 */
#include "game/battle/ScoreDialog.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/action/EaseExponentialOut.h"
#include "engine/action/MoveBy.h"
#include "engine/action/RepeatForever.h"
#include "engine/action/RotateBy.h"
#include "engine/action/ScaleTo.h"
#include "engine/action/Sequence.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/EventLog.h"
#include "engine/base/RefPtr.h"
#include "engine/director/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Helper.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextBMFont.h"
#include "game/battle/GameScene.h"
#include "game/foundation/BestResults.h"
#include "game/foundation/ButtonFeel.h"
#include "game/foundation/FloatingMessages.h"
#include "game/foundation/GameText.h"
#include "game/foundation/GbkMessages.h"
#include "game/foundation/LevelChoice.h"
#include "game/foundation/PlayerProfile.h"
#include "game/foundation/ScreenLayout.h"
#include "game/foundation/ScreenNavigator.h"
#include "game/foundation/SettingsPanel.h"
#include "game/foundation/SoundFiles.h"
#include "game/foundation/WeaponParts.h"
#include "game/foundation/WeaponType.h"

namespace nestguard {

namespace {

// Indexed by the numeric value of ScoreType, so the order here has to match that enum. The same
// strings name the panels in the layout and the type in the event log.
constexpr const char* kPanels[] = {"win", "loss", "endless", "pause"};
constexpr int kCountUpFrames = 60;
constexpr float kPopUpSeconds = 0.5f;
constexpr float kLightDegreesPerSecond = 180;
// The newest level after which the player is led to the shop, and the shop visit that spares it.
constexpr std::pair<int, int> kShopGuidance[] = {{3, 2}, {4, 3}, {5, 4}, {13, 12}, {17, 16}};
constexpr int kLastLevel = 60;
constexpr float kAgainShiftWhenLast = 450;
// Between the arrow's tip and the top of the button it points at, at the low end of its bob.
constexpr float kArrowGap = 6;
constexpr float kArrowBob = 50;
constexpr float kArrowBobSeconds = 0.25f;
// The middle of the drops' row, in the dialog frame's right half, clear of the earnings; the
// drops stand this far apart, centre to centre.
const ng::Vec2 kDropsAt{740, 300};
constexpr float kDropSpacing = 150;
constexpr float kDropSeconds = 0.6f;
constexpr float kPartPictureScale = 0.35f;
constexpr float kPartFrameStartScale = 2.0f;
constexpr float kItemScale = 0.5f;

const char* panelName(ScoreType type) {
    return kPanels[static_cast<int>(type)];
}

// Goes from the node's current scale to `scale`, so the caller sets the starting scale first: 0
// makes the dialog grow, three times the final size makes the kill count shrink into place.
ng::ActionInterval* popUp(float seconds, float scale) {
    return ng::EaseExponentialOut::create(ng::ScaleTo::create(seconds, scale));
}

void playEffect(const char* name) {
    SoundFiles* resources = SoundFiles::getInstance();
    ng::AudioEngine::getInstance()->playEffect(resources->soundsfileshipei(name), false, 1.0f, 0.0f,
                                               1.0f);
}

void pauseMusic() {
    ng::AudioEngine::getInstance()->pauseBackgroundMusic();
}

// A "parts.png" frame holding the picture of `id` at its centre, starting large.
ng::Node* partsFrame(int id) {
    ng::ImageView* frame = ng::ImageView::create("parts.png");
    std::string picture = ScoreDialog::getImageName(id);
    // An id without a picture leaves the frame empty, but a frame is still returned, so callers
    // can place it without a check.
    if (!picture.empty()) {
        ng::ImageView* item = ng::ImageView::create(picture);
        ng::Size size = frame->getContentSize();
        item->setAnchorPoint({0.5f, 0.5f});
        item->setPosition(size.width / 2, size.height / 2);
        item->setScale(kPartPictureScale);
        frame->addChild(item);
    }
    frame->setScale(kPartFrameStartScale);
    return frame;
}

}  // namespace

// The step is rounded down and raised by one, so it is never zero for earnings of zero or more and
// the count ends within 60 frames. For 150 gold it is 150 / 60 + 1 = 3: from 1, the 49th frame
// shows 148 and the 50th would be 151, which showCount cuts to 150.
ScoreDialog::ScoreDialog(int score, int gold, int diamond, ScoreType type, int level,
                         std::vector<int> drops)
    : score(score),
      gold(gold),
      diamond(diamond),
      type(type),
      level(level),
      drops(std::move(drops)),
      goldStep(gold / kCountUpFrames + 1),
      diamondStep(diamond / kCountUpFrames + 1) {}

ScoreDialog* ScoreDialog::create(int score, int gold, int diamond, ScoreType type, int level,
                                 const std::vector<int>& drops) {
    auto* dialog = new ScoreDialog(score, gold, diamond, type, level, drops);
    // Until autorelease is called nobody else is responsible for the object, so a failed init
    // deletes it here. Callers get null in that case and must not release a dialog they did not
    // retain.
    if (!dialog->init()) {
        delete dialog;
        return nullptr;
    }
    dialog->autorelease();
    return dialog;
}

bool ScoreDialog::init() {
    if (!ng::Layer::init()) {
        return false;
    }
    // It pops up from the middle of the screen.
    ng::Size size = getContentSize();
    setAnchorPoint({0.5f, 0.5f});
    setPosition(size.width / 2, size.height / 2);
    // The size is read above and the scale set to zero before the action starts, so the dialog
    // grows from nothing to full size.
    setScale(0);
    runAction(popUp(kPopUpSeconds, 1.0f));
    // A loss or a pause credits nothing. This comes before the layout is loaded, so the earnings
    // are already booked if loadPanel fails and init returns false. Each dialog that gets this far
    // credits again: build just one for a finished battle.
    if (type == ScoreType::Win || type == ScoreType::Endless) {
        credit();
    }
    if (!loadPanel()) {
        return false;
    }
    switch (type) {
        case ScoreType::Win:
            openWin();
            break;
        case ScoreType::Loss:
            if (PlayerProfile::getInstance()->isSoundOn()) {
                pauseMusic();
                playEffect("loss");
            }
            showPanel("loss");
            break;
        case ScoreType::Endless:
            openEndless();
            break;
        case ScoreType::Pause:
            showPanel("pause");
            break;
    }
    ng::EventLog::getInstance().emit("dialog", {{"type", panelName(type)}, {"level", level}});
    // Without this, update is not called and the shown amounts stay at their first value.
    scheduleUpdate();
    return true;
}

// --- Crediting ---

// The whole credit reaches the profile in one write: a battle is paid in full or not at all.
void ScoreDialog::credit() {
    // Has to be a named local: its scope must span all the calls below, and a temporary would be
    // gone before the first of them.
    ng::SettingsStore::Batch whole;
    PlayerProfile* resources = PlayerProfile::getInstance();
    resources->addUserGold(gold);
    resources->addUserDiamond(diamond);
    for (int id : drops) {
        creditDrop(id);
    }
}

void ScoreDialog::creditDrop(int id) {
    PlayerProfile* resources = PlayerProfile::getInstance();
    if (ItemId::isWeapon(id)) {
        // A true result means the part was turned into gold, which the player is told by a
        // floating message. Ids that are neither weapon nor horn are passed over.
        if (WeaponParts::getInstance()->addWeaponPartOrGold(id, this)) {
            std::string message = GameText::shownGbk(GbkMessages::kDropPartsToGold);
            FloatingMessages::getInstance()->showLabel(this, message, ng::Color3B::kYellow, 20,
                                                       {0, 0});
        }
    } else if (ItemId::isHorn(id)) {
        resources->addHornNumber(id, 1);
    }
}

// --- The layout ---

bool ScoreDialog::loadPanel() {
    panel = ScreenLayout::load(this, "scorePanel_1.json");
    if (panel == nullptr) {
        return false;
    }
    panel->setLocalZOrder(0);
    panel->setTag(kPanelTag);
    if (ng::Widget* light = child("win", "light0")) {
        light->runAction(
            ng::RepeatForever::create(ng::RotateBy::create(1, kLightDegreesPerSecond)));
    }
    connectButtons();
    // All four panels start hidden and disabled; showPanel then turns on the one that is needed,
    // so the buttons of the others stay out of play.
    for (const char* name : kPanels) {
        if (ng::Widget* shown = ng::Helper::seekWidgetByName(panel, name)) {
            shown->setVisible(false);
            shown->setEnabled(false);
        }
    }
    return true;
}

void ScoreDialog::connectButtons() {
    using Handler = void (ScoreDialog::*)(ng::Ref*, ng::TouchEventType);
    struct Connection {
        const char* panelName;
        const char* button;
        Handler handler;
    };
    // Button names repeat between panels, so each entry gives both. The pause panel's quit shares
    // returnCallback with the other panels' return.
    const Connection connections[] = {
        {"win", "return", &ScoreDialog::returnCallback},
        {"win", "again", &ScoreDialog::againCallback},
        {"win", "next", &ScoreDialog::nextCallback},
        {"loss", "return", &ScoreDialog::returnCallback},
        {"loss", "again", &ScoreDialog::againCallback},
        {"endless", "return", &ScoreDialog::returnCallback},
        {"endless", "again", &ScoreDialog::againCallback},
        {"pause", "quit", &ScoreDialog::returnCallback},
        {"pause", "resume", &ScoreDialog::resumeCallback},
        {"pause", "settings", &ScoreDialog::settingsCallback},
    };
    for (const Connection& connection : connections) {
        if (ng::Widget* button = child(connection.panelName, connection.button)) {
            // Copied out of the table because the listener outlives this function, while
            // `connections` and the loop's reference do not.
            Handler handler = connection.handler;
            button->addTouchEventListener([this, handler](ng::Ref* sender, ng::TouchEventType t) {
                (this->*handler)(sender, t);
            });
        }
    }
}

// Searches in two steps, panel first, because names such as "gold" or "return" occur in more than
// one panel and a search from the root could find the wrong one. Null when either step finds
// nothing.
ng::Widget* ScoreDialog::child(const char* panelName, const char* name) const {
    ng::Widget* parent = ng::Helper::seekWidgetByName(panel, panelName);
    return parent == nullptr ? nullptr : ng::Helper::seekWidgetByName(parent, name);
}

void ScoreDialog::showPanel(const char* name) {
    if (ng::Widget* shown = ng::Helper::seekWidgetByName(panel, name)) {
        shown->setVisible(true);
        shown->setEnabled(true);
    }
}

void ScoreDialog::openWin() {
    PlayerProfile* resources = PlayerProfile::getInstance();
    if (resources->isSoundOn()) {
        pauseMusic();
        playEffect("win");
    }
    showPanel("win");
    // Guidance to the shop comes first: while it is due, the rearranging for the last level is not
    // done.
    if (needsShopGuidance()) {
        guideToShop();
    } else if (!hasNextLevel()) {
        // The last level's first clear raised the newest level past it.
        if (resources->getUserGameLevel() > kLastLevel) {
            // Brings the stored level back into range: after the first clear of level 60 it is 61
            // and becomes 60 again.
            resources->setUserGameLevel(kLastLevel);
        }
        ng::Widget* back = child("win", "return");
        ng::Widget* again = child("win", "again");
        if (ng::Widget* next = child("win", "next")) {
            next->removeFromParent();
        }
        if (back != nullptr && again != nullptr) {
            // With "next" gone, "again" moves level with "return" and 450 to its right: a return
            // button at (200, 100) puts it at (650, 100).
            again->setPosition(back->getPosition() + ng::Vec2{kAgainShiftWhenLast, 0});
        }
    }
    showCount();
    if (!drops.empty()) {
        showDrops();
    }
}

// The last level, cleared for the first time or again, and the endless battle lead nowhere
// further.
bool ScoreDialog::hasNextLevel() const {
    // Level 59 still leads on to 60; 60 itself and the endless 0 do not.
    return level > 0 && level < kLastLevel;
}

bool ScoreDialog::needsShopGuidance() const {
    PlayerProfile* resources = PlayerProfile::getInstance();
    int newest = resources->getUserGameLevel();
    return std::any_of(std::begin(kShopGuidance), std::end(kShopGuidance),
                       [resources, newest](const std::pair<int, int>& rule) {
                           // What counts is the newest level reached, not the one just played.
                           // With newest level 4 and shop visit 3 not yet made, winning a replay
                           // of level 1 also brings up the guidance.
                           return newest == rule.first && !resources->isGotoShop(rule.second);
                       });
}

// The way out leads to the shop's guide on the main scene: only the exit can be pressed.
void ScoreDialog::guideToShop() {
    // Set before the player can leave, so that the flag is already in the profile when the main
    // scene opens.
    PlayerProfile::getInstance()->setNeedLead(true);
    ng::Size visible = ng::Director::getInstance()->getVisibleSize();
    ng::Sprite* grey = ng::Sprite::create("grey.png");
    grey->setAnchorPoint({0.5f, 0.5f});
    grey->setPosition(visible.width / 2, visible.height / 2);
    panel->addChild(grey);

    ng::Widget* back = child("win", "return");
    // The exit takes the place of the layout's return button, or the origin if the layout has
    // none.
    ng::Vec2 at = back != nullptr ? back->getPosition() : ng::Vec2{};
    ng::Button* exit = ng::Button::create("exit.png");
    exit->setName("exit");
    exit->setPosition(at);
    exit->addTouchEventListener(
        [this](ng::Ref* sender, ng::TouchEventType t) { exittomainscene(sender, t); });
    panel->addChild(exit);

    ng::Sprite* arrow = ng::Sprite::create("jiantou.png");
    arrow->setName("arrow");
    arrow->setAnchorPoint({0.5f, 0.5f});
    float above =
        exit->getContentSize().height / 2 + kArrowGap + arrow->getContentSize().height / 2;
    // Both anchors are taken as centres, so half of each height counts: an exit 80 high and an
    // arrow 60 high give 40 + 6 + 30 = 76 above the button's middle.
    arrow->setPosition(at + ng::Vec2{0, above});
    ng::MoveBy* bob = ng::MoveBy::create(kArrowBobSeconds, {0, kArrowBob});
    // The reversed move brings the arrow back to its start each round; without it the arrow would
    // climb 50 further every time.
    arrow->runAction(ng::RepeatForever::create(ng::Sequence::create(bob, bob->reverse())));
    panel->addChild(arrow);

    for (const char* name : {"again", "next"}) {
        if (ng::Widget* button = child("win", name)) {
            button->setTouchEnabled(false);
        }
    }
}

void ScoreDialog::openEndless() {
    if (PlayerProfile::getInstance()->isSoundOn()) {
        pauseMusic();
    }
    showPanel("endless");
    if (auto* kills = dynamic_cast<ng::TextBMFont*>(child("endless", "kills"))) {
        kills->setString(std::to_string(score) + " Kills !");
        // The layout's own scale is read before it is changed, as it is also where the action
        // ends: a label at 0.5 starts at 1.5 and shrinks back to 0.5. The horizontal scale is used
        // for both axes.
        float former = kills->getScaleX();
        kills->setScale(former * 3);
        kills->runAction(popUp(kPopUpSeconds, former));
    }
    showCount();
}

// --- Best results ---

void ScoreDialog::showMarks(int marks, bool newBest) {
    BestResults::showMarks(child("win", "marks"), marks);
    // The text is set in both cases, so an empty string clears whatever the layout or an earlier
    // call put there.
    setPanelText("win", "newBest", newBest ? BestResults::message(GbkMessages::kNewBest) : "");
}

void ScoreDialog::showRecord(int record, bool newRecord) {
    setPanelText("endless", "record", BestResults::recordLine(record));
    setPanelText("endless", "newRecord",
                 newRecord ? BestResults::message(GbkMessages::kNewRecord) : "");
}

void ScoreDialog::setPanelText(const char* panelName, const char* name, const std::string& text) {
    if (auto* label = dynamic_cast<ng::Text*>(child(panelName, name))) {
        label->setString(text);
    }
}

// --- Drops ---

void ScoreDialog::showDrops() {
    // openWin checks this too, but the method is public and the next line reads the first element.
    if (drops.empty()) {
        return;
    }
    int first = drops[0];
    ng::Node* firstImage = nullptr;
    float finalScale = 1.0f;
    if (ItemId::isWeapon(first)) {
        firstImage = partsFrame(first);
    } else {
        std::string picture = getImageName(first);
        // An empty view stands in for a missing picture, because the lines below use the node
        // without a null check.
        firstImage = picture.empty() ? ng::ImageView::create() : ng::ImageView::create(picture);
        finalScale = kItemScale;
    }
    // One drop stands in the middle of the row, two side by side around it.
    float shift = drops.size() < 2 ? 0 : kDropSpacing / 2;
    // A single drop stands at (740, 300); two stand at (665, 300) and (815, 300), half the spacing
    // to either side.
    firstImage->setPosition(kDropsAt - ng::Vec2{shift, 0});
    addChild(firstImage);
    firstImage->runAction(ng::ScaleTo::create(kDropSeconds, finalScale));
    // From the third on, drops are credited but not shown.
    if (drops.size() < 2) {
        return;
    }
    // Always in a frame, whatever it is.
    ng::Node* second = partsFrame(drops[1]);
    second->setPosition(kDropsAt + ng::Vec2{shift, 0});
    addChild(second);
    second->runAction(ng::ScaleTo::create(kDropSeconds, 1.0f));
}

std::string ScoreDialog::getImageName(int id) {
    // Every id that is not a weapon is tried as a horn; a null from either lookup becomes an empty
    // string, so callers only test for empty.
    const char* picture = ItemId::isWeapon(id) ? weaponPicture(id) : hornPicture(id);
    return picture == nullptr ? "" : picture;
}

// --- The count-up ---

void ScoreDialog::update(float /*dt*/) {
    if (type != ScoreType::Win && type != ScoreType::Endless) {
        return;
    }
    // Steps are per frame and ignore the time passed, so the count lasts longer at a lower frame
    // rate. The sums may overshoot here; showCount cuts them back before they are shown.
    shownGold += goldStep;
    shownDiamond += diamondStep;
    showCount();
}

void ScoreDialog::showCount() {
    // The shown amounts start at 1, so this also corrects earnings of zero, which read 0 from the
    // first call. Once the full amount is reached, later frames write the same text again.
    shownGold = std::min(shownGold, gold);
    shownDiamond = std::min(shownDiamond, diamond);
    const char* shown = panelName(type);
    if (auto* text = dynamic_cast<ng::Text*>(child(shown, "gold"))) {
        text->setString(std::to_string(shownGold));
    }
    if (auto* text = dynamic_cast<ng::Text*>(child(shown, "diamond"))) {
        text->setString(std::to_string(shownDiamond));
    }
}

// --- Buttons ---

void ScoreDialog::returnCallback(ng::Ref* /*sender*/, ng::TouchEventType t) {
    onLeave(t, true, &ScoreDialog::leaveToMenus);
}

void ScoreDialog::againCallback(ng::Ref* /*sender*/, ng::TouchEventType t) {
    onLeave(t, true, &ScoreDialog::playAgain);
}

void ScoreDialog::nextCallback(ng::Ref* /*sender*/, ng::TouchEventType t) {
    onLeave(t, true, &ScoreDialog::playNext);
}

void ScoreDialog::resumeCallback(ng::Ref* /*sender*/, ng::TouchEventType t) {
    onLeave(t, false, &ScoreDialog::resumeBattle);
}

void ScoreDialog::exittomainscene(ng::Ref* /*sender*/, ng::TouchEventType t) {
    onLeave(t, true, &ScoreDialog::leaveToMainScene);
}

void ScoreDialog::settingsCallback(ng::Ref* sender, ng::TouchEventType t) {
    // Does not go through onLeave, since the dialog stays open beneath the settings.
    ButtonFeel::press(sender, t, [this] {
        // Beside the dialog rather than in it: the dialog's pop-up scale is not the panel's.
        ng::Node* host = getParent() != nullptr ? getParent() : this;
        SettingsPanel::open(host, getLocalZOrder() + 1);
    });
}

void ScoreDialog::onLeave(ng::TouchEventType t, bool resumeMusic, void (ScoreDialog::*action)()) {
    // The listener is called for each phase of a touch; only the lift acts, so one press cannot
    // trigger the action several times.
    if (t != ng::TouchEventType::Ended) {
        return;
    }
    // Win, loss and endless pause the music when they open, if sound is on, and this brings it
    // back. resumeCallback is the one caller that passes false.
    if (resumeMusic && PlayerProfile::getInstance()->isSoundOn()) {
        ng::AudioEngine::getInstance()->resumeBackgroundMusic();
    }
    ButtonFeel::playClick();
    // The scene change may drop the last other hold on the dialog.
    ng::RefPtr<ScoreDialog> keep(this);
    (this->*action)();
}

void ScoreDialog::leaveToMenus() {
    ng::Director* director = ng::Director::getInstance();
    // The pause belongs to the director, not to the battle's scene, so it would carry over into
    // the menus and hold their actions still.
    if (director->isPaused()) {
        director->resume();
    }
    // Quitting from the pause leaves the battle beneath it too.
    ScreenNavigator::current().showMenusAfter(level);
    removeFromParent();
}

void ScoreDialog::playAgain() {
    // No resume is needed first, as the pause panel offers no "again". `level` is passed on
    // unchanged, so 0 starts another endless run.
    ScreenNavigator::current().startBattle(level);
    removeFromParent();
}

void ScoreDialog::playNext() {
    // Keeps level + 1 from going past level 60 and from turning an endless run into level 1,
    // whatever buttons the layout shows.
    if (!hasNextLevel()) {
        return;
    }
    // The stored choice moves on before the battle starts, so that it and the level passed below
    // advance together.
    LevelChoice::getInstance()->chooseNext();
    ScreenNavigator::current().startBattle(level + 1);
    removeFromParent();
}

void ScoreDialog::resumeBattle() {
    // The director has to run again or the battle returned to would stand still. Unlike playAgain,
    // this does not remove the dialog itself.
    ng::Director::getInstance()->resume();
    ScreenNavigator::current().backToBattle();
}

void ScoreDialog::leaveToMainScene() {
    // Reached from the exit button that guideToShop adds, after it has set the profile's lead
    // flag.
    ScreenNavigator::current().showHome();
}

}  // namespace nestguard

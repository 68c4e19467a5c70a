/*
 * Runs the level selection: chapters as tabs and sliding panels, with a button for each level.
 * init first locks every tab and level button, then opens those the profile has reached,
 * highlights one level and places the panels around its chapter. Swipes and tab touches both end
 * in switchChapterBoxes followed by slidePanelsTo, and that order matters because the first still
 * needs the old curChapter. The animating flag is set before a change begins and cleared when the
 * panels come to rest; meanwhile swipes, tabs and level starts are refused. Widgets missing from
 * the layout stay null in the arrays, so code that uses them checks first.
 */
#include "game/shell/LevelScene.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/action/CallFunc.h"
#include "engine/action/EaseSineInOut.h"
#include "engine/action/MoveBy.h"
#include "engine/action/MoveTo.h"
#include "engine/action/Sequence.h"
#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "engine/base/Rect.h"
#include "engine/base/RefPtr.h"
#include "engine/director/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerKeyboard.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/input/Touch.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/Helper.h"
#include "engine/ui/SceneNode.h"
#include "engine/ui/SceneReader.h"
#include "game/foundation/BestResults.h"
#include "game/foundation/ButtonFeel.h"
#include "game/foundation/LevelChoice.h"
#include "game/foundation/PlayerProfile.h"
#include "game/foundation/ScreenFactory.h"
#include "game/foundation/ScreenNavigator.h"

namespace nestguard {

namespace {

constexpr int kLastLevel = LevelScene::kChapters * LevelScene::kLevelsPerChapter;
constexpr int kCornerButtonZ = 3;
// Above the corner buttons and the panels, which still get their touches because the swipe
// listener does not swallow them.
constexpr int kSwipeAreaZ = 10;
constexpr int kMarkedLevelZ = 1;  // in its chapter's panel
constexpr std::uint8_t kShown = 255;
constexpr std::uint8_t kHidden = 0;
// A level button's parent: its normal scale, and the scale while a finger holds it.
constexpr float kLevelScale = 2.0f;
constexpr float kLevelHeldScale = 1.8f;
// The current chapter's tab stands out by this much.
constexpr ng::Vec2 kTabSlide{10, 0};
// Much shorter than kPanelMoveTime, so the tabs are at rest well before moving panels let the next
// change in.
constexpr float kTabSlideTime = 0.1f;
constexpr float kPanelMoveTime = 0.5f;
// The swipe area covers the right three quarters of the screen.
constexpr float kSwipeAreaStart = 0.25f;

// Chapters count from 0 and levels from 1: level kLevelsPerChapter is the last of chapter 0, and
// the level after it opens chapter 1.
int chapterOfLevel(int level) {
    return (level - 1) / LevelScene::kLevelsPerChapter;
}

// The move is relative, so every slide out needs one slide back by the opposite amount, or the tab
// drifts from its place.
void slideBox(ng::CheckBox* box, ng::Vec2 by) {
    if (box != nullptr) {
        box->runAction(ng::MoveBy::create(kTabSlideTime, by));
    }
}

void setParentScale(ng::Node* button, float scale) {
    if (button != nullptr && button->getParent() != nullptr) {
        button->getParent()->setScale(scale);
    }
}

// The widget tagged `tag` in `holder`, taken out of it: it is placed by the screen itself.
ng::Widget* detach(ng::Widget* holder, int tag) {
    ng::Widget* widget = ng::Helper::seekWidgetByTag(holder, tag);
    if (widget == nullptr) {
        ng::log("level selection: the layout has no widget tagged %d", tag);
        return nullptr;
    }
    // Leaving the parent gives up the parent's reference, which may be the last one. The extra
    // reference keeps the widget alive meanwhile, and autorelease hands it back later, so the
    // caller must add the widget to a new parent at once. Passing false to the removal keeps its
    // actions and listeners.
    widget->retain();
    widget->removeFromParentAndCleanup(false);
    widget->autorelease();
    return widget;
}

}  // namespace

// placePanels computes every entry of slotOf anew during init, so the values given here last only
// until then.
LevelScene::LevelScene()
    : root(nullptr),
      uiNode(nullptr),
      chapterBoxes{},
      levelButtons{},
      panels{},
      curChapter(0),
      slotPos(kSlotPositions),
      slotOf{2, 3, 4, 4, 4},
      animating(false),
      swipeLayer(nullptr),
      swipeLength(0),
      touchStarted(false) {}

ng::Scene* LevelScene::createScene() {
    return createSceneWith<LevelScene>();
}

LevelScene* LevelScene::create() {
    return ng::createInitialized<LevelScene>();
}

// Chapter and place both count from 0: chapter 2, place 3 has tag 1303. The tags are set in the
// layout file, so the formula must match it.
int LevelScene::levelButtonTag(int chapter, int place) {
    return 1100 + 100 * chapter + place;
}

// The inverse of levelButtonTag. Tag 1303 leaves 303, whose hundreds give chapter 2 and whose
// remainder gives place 3, so the level is 2 * kLevelsPerChapter + 4.
int LevelScene::levelOfTag(int tag) {
    return ((tag - 1000) / 100 - 1) * kLevelsPerChapter + (tag - 1000) % 100 + 1;
}

// The panel of the current chapter gets the middle slot and its neighbours the slots on either
// side. Panels farther away are clamped to the first or last slot, so several can share one.
int LevelScene::slotFor(int panel, int chapter) {
    return std::clamp(kMiddleSlot + panel - chapter, 0, kSlots - 1);
}

bool LevelScene::init() {
    if (!ng::Layer::init()) {
        return false;
    }
    // A layout that cannot be loaded, or has no widget tree under its tag, makes init fail,
    // whereas single widgets missing from it are tolerated.
    root = ng::SceneReader::getInstance()->createNodeWithSceneFile("publish/leverselect.json");
    if (root == nullptr) {
        return false;
    }
    addChild(root);
    uiNode = dynamic_cast<ng::Widget*>(
        ng::SceneNode::getComponent(root->getChildByTag(kUiNodeTag), "ui"));
    if (uiNode == nullptr) {
        ng::log("level selection: \"publish/leverselect.json\" has no layout under tag %d",
                kUiNodeTag);
        return false;
    }
    // Must be known before the corner buttons and the swipe area are placed, as both are measured
    // from it.
    winSize = ng::Director::getInstance()->getWinSize();

    takeOutCornerButtons();
    findChapterWidgets();

    int unlocked = PlayerProfile::getInstance()->getUserGameLevel();
    // A profile at 0 has no level unlocked yet, so level 1 is opened and stored. A value outside
    // the range is clamped for this screen only and not written back.
    if (unlocked == 0) {
        unlocked = 1;
        PlayerProfile::getInstance()->setUserGameLevel(unlocked);
    } else if (unlocked < 1 || unlocked > kLastLevel) {
        ng::log("level selection: unlocked level %d is out of 1..%d, clamped", unlocked,
                kLastLevel);
        unlocked = std::clamp(unlocked, 1, kLastLevel);
    }
    // The order counts from here on. showHighlight resets the z-order that showBestMarks gave the
    // highlighted level, and it sets curChapter, which placePanels reads.
    openLevels(unlocked);
    showBestMarks();
    showHighlight(unlocked);
    placePanels();
    addSwipeArea();
    listenToKeys();
    return true;
}

void LevelScene::takeOutCornerButtons() {
    auto* holder = ng::Helper::seekWidgetByTag(uiNode, kPanelHolderTag);
    if (ng::Widget* back = detach(holder, kBackButtonTag)) {
        back->setAnchorPoint({1, 1});
        back->setPosition(winSize.width, winSize.height);
        back->addTouchEventListener([this](ng::Ref* sender, ng::TouchEventType type) {
            levelbuttoncallback(sender, type);
        });
        addChild(back, kCornerButtonZ);
    }
    // The sound switches are the settings panel's: the layout's button is kept in its corner but
    // never shown.
    if (ng::Widget* sound = detach(holder, kSoundButtonTag)) {
        // With the anchor at its lower right corner, the button sits flush in that corner of the
        // screen whatever its size.
        sound->setAnchorPoint({1, 0});
        sound->setPosition(winSize.width, 0);
        addChild(sound, kCornerButtonZ);
        sound->setVisible(false);
        sound->setEnabled(false);
    }
}

void LevelScene::findChapterWidgets() {
    for (int c = 0; c < kChapters; ++c) {
        // Panel names count from 1 and the array from 0, so "rand1" is chapter 0.
        panels[c] = uiNode->getChildByName("rand" + std::to_string(c + 1));
        if (panels[c] == nullptr) {
            ng::log("level selection: the layout has no panel \"rand%d\"", c + 1);
        }
        chapterBoxes[c] = dynamic_cast<ng::CheckBox*>(
            ng::Helper::seekWidgetByTag(uiNode, kFirstChapterBoxTag + c));
        lockChapterBox(chapterBoxes[c]);
    }
    auto* holder = ng::Helper::seekWidgetByTag(uiNode, kPanelHolderTag);
    for (int c = 0; c < kChapters; ++c) {
        for (int j = 0; j < kLevelsPerChapter; ++j) {
            // The cast gives null for a missing widget and for one of another type, so both cases
            // are treated alike later.
            levelButtons[c][j] = dynamic_cast<ng::Button*>(
                ng::Helper::seekWidgetByTag(holder, levelButtonTag(c, j)));
            lockLevelButton(levelButtons[c][j]);
        }
    }
}

void LevelScene::lockChapterBox(ng::CheckBox* box) {
    if (box == nullptr) {
        return;
    }
    // Every tab starts unselected; showHighlight selects the one for the chapter shown first.
    box->setSelected(false);
    box->addEventListener(
        [this](ng::Ref* sender, ng::CheckBoxEventType type) { buttoncallback(sender, type); });
    setChapterBoxOpen(box, false);
}

void LevelScene::lockLevelButton(ng::Button* button) {
    if (button == nullptr) {
        return;
    }
    setLevelButtonOpen(button, false);
    // Locked buttons get the listener too, so opening a level later takes no more than
    // setLevelButtonOpen.
    button->addTouchEventListener(
        [this](ng::Ref* sender, ng::TouchEventType type) { levelbuttoncallback(sender, type); });
}

void LevelScene::openLevels(int unlockedLevel) {
    int lastChapter = chapterOfLevel(unlockedLevel);
    for (int c = 0; c <= lastChapter; ++c) {
        // Chapters before the last one are open in full. In the last one the count follows the
        // level: its first level opens one button, and its final level opens all
        // kLevelsPerChapter.
        int open =
            c < lastChapter ? kLevelsPerChapter : (unlockedLevel - 1) % kLevelsPerChapter + 1;
        setChapterBoxOpen(chapterBoxes[c], true);
        for (int j = 0; j < open; ++j) {
            setLevelButtonOpen(levelButtons[c][j], true);
        }
    }
}

void LevelScene::showBestMarks() {
    PlayerProfile* resources = PlayerProfile::getInstance();
    for (int c = 0; c < kChapters; ++c) {
        for (int j = 0; j < kLevelsPerChapter; ++j) {
            ng::Button* button = levelButtons[c][j];
            if (button == nullptr || button->getParent() == nullptr) {
                continue;
            }
            // Turns chapter and place into the level number counted from 1, under which the
            // profile keeps the marks.
            int marks = resources->getBestMarks(c * kLevelsPerChapter + j + 1);
            BestResults::showMarks(ng::Helper::seekWidgetByName(button->getParent(), "marks"),
                                   marks);
            // Above the highlighted level, whose halo reaches its neighbours' marks.
            button->getParent()->setLocalZOrder(marks > 0 ? kMarkedLevelZ : 0);
        }
    }
}

// A bright tab is an unlocked chapter: swipes read it so. A locked one shows its lock.
void LevelScene::setChapterBoxOpen(ng::CheckBox* box, bool open) {
    if (box != nullptr) {
        box->setBright(open);
        box->setTouchEnabled(open);
        if (ng::Widget* lock = ng::Helper::seekWidgetByName(box, "lock")) {
            lock->setVisible(!open);
        }
    }
}

void LevelScene::setLevelButtonOpen(ng::Button* button, bool open) {
    if (button == nullptr) {
        return;
    }
    // Closing a level both disables the button and fades its parent, the node that also carries
    // the level's scale and z-order.
    button->setEnabled(open);
    button->setTouchEnabled(open);
    button->setBright(open);
    if (button->getParent() != nullptr) {
        button->getParent()->setOpacity(open ? kShown : kHidden);
    }
}

void LevelScene::showHighlight(int unlockedLevel) {
    int chosen = LevelChoice::getInstance()->chosenLevel();
    // Only a level that is open can be highlighted; anything else falls back to the newest.
    int level = chosen >= 1 && chosen <= unlockedLevel ? chosen : unlockedLevel;
    // Decides which chapter the screen opens on, so a level chosen earlier brings the player back
    // to its chapter and not to the newest one.
    curChapter = chapterOfLevel(level);
    ng::Button* button = levelButtons[curChapter][(level - 1) % kLevelsPerChapter];
    if (button != nullptr) {
        if (button->getParent() != nullptr) {
            button->getParent()->setLocalZOrder(0);  // its halo beneath the other levels' marks
        }
        // Added as a child of the button and centred on it, so the glow moves along with the
        // button and its panel.
        ng::Sprite* glow = ng::Sprite::create("backguang.png");
        glow->setAnchorPoint({0.5f, 0.5f});
        ng::Size size = button->getContentSize();
        glow->setPosition(size.width / 2, size.height / 2);
        button->addChild(glow);
    }
    if (ng::CheckBox* box = chapterBoxes[curChapter]) {
        box->setSelected(true);
        // This tab now stands out by kTabSlide, which is the state switchChapterBoxes expects of
        // the current tab when it slides it back.
        slideBox(box, kTabSlide);
    }
}

void LevelScene::placePanels() {
    for (int k = 0; k < kChapters; ++k) {
        // slotOf must agree with where the panels really are, because slidePanelsTo compares
        // against it to find those that need no move.
        slotOf[k] = slotFor(k, curChapter);
        if (panels[k] != nullptr) {
            panels[k]->setPosition(slotPos[slotOf[k]]);
        }
    }
}

void LevelScene::addSwipeArea() {
    swipeLayer = ng::Layer::create();
    // Starts a quarter of the way across and takes the remaining width: on a screen 800 wide it
    // runs from 200 to 800.
    swipeLayer->setContentSize({winSize.width * (1 - kSwipeAreaStart), winSize.height});
    swipeLayer->setPosition(winSize.width * kSwipeAreaStart, 0);
    addChild(swipeLayer, kSwipeAreaZ);

    auto* listener = ng::EventListenerTouchOneByOne::create();
    // The area lies over the level buttons, which would get no touches if this listener swallowed
    // them.
    listener->setSwallowTouches(false);
    listener->onTouchBegan = [this](ng::Touch* touch, ng::Event*) { return onSwipeBegan(touch); };
    listener->onTouchEnded = [this](ng::Touch* touch, ng::Event*) { onSwipeEnded(touch); };
    ng::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        listener, swipeLayer);
}

void LevelScene::listenToKeys() {
    auto* listener = ng::EventListenerKeyboard::create();
    listener->onKeyReleased = [this](ng::KeyCode key, ng::Event* event) {
        onKeyReleased(key, event);
    };
    ng::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        listener, this);
}

bool LevelScene::isInSwipeArea(ng::Vec2 worldPoint) const {
    // In the layer's own space the area starts at the origin, so its offset on the screen needs no
    // further care.
    ng::Vec2 local = swipeLayer->convertToNodeSpace(worldPoint);
    ng::Size size = swipeLayer->getContentSize();
    return ng::Rect(0, 0, size.width, size.height).containsPoint(local);
}

bool LevelScene::onSwipeBegan(ng::Touch* touch) {
    // Every touch decides afresh: one begun outside must not be measured from the start of an
    // earlier touch that began inside.
    touchStarted = isInSwipeArea(touch->getLocation());
    if (touchStarted) {
        touchStart = touch->getLocation();
    }
    // Claims touches begun outside the area too; touchStarted is what makes onSwipeEnded ignore
    // them.
    return true;
}

void LevelScene::onSwipeEnded(ng::Touch* touch) {
    touchEnd = touch->getLocation();
    ng::Vec2 delta = touchEnd - touchStart;
    swipeLength = delta.length();
    // Whole units are compared and a tie does not count as vertical: 10.2 across and 10.9 up are
    // both 10, so that is no swipe.
    bool mostlyVertical = std::abs(static_cast<int>(delta.x)) < std::abs(static_cast<int>(delta.y));
    if (!isInSwipeArea(touchEnd) || !mostlyVertical || animating || swipeLength < kMinSwipeLength ||
        !touchStarted) {
        return;
    }
    // The vertical part is at least one unit here, so its sign alone gives the direction. Towards
    // positive y comes the next chapter, provided its tab exists and is bright, which means
    // unlocked; the other way comes the previous chapter, which needs no such test.
    if (delta.y >= 0) {
        ng::CheckBox* next = curChapter + 1 < kChapters ? chapterBoxes[curChapter + 1] : nullptr;
        if (next != nullptr && next->isBright() && curChapter <= kChapters - 2) {
            // Set before the slide starts, because slidePanelsTo may finish at once and clear it
            // again.
            animating = true;
            touchStarted = false;
            scrolrandup();
        }
    } else if (curChapter >= 1) {
        animating = true;
        touchStarted = false;
        scrolrand();
    }
}

void LevelScene::scrolrandup() {
    int next = curChapter + 1;
    switchChapterBoxes(next);
    slidePanelsTo(next, false);
}

void LevelScene::scrolrand() {
    int previous = curChapter - 1;
    switchChapterBoxes(previous);
    slidePanelsTo(previous, false);
}

// Must run while curChapter still names the old chapter, and with a different one: for the same
// chapter the second half would deselect the tab just selected.
void LevelScene::switchChapterBoxes(int chapter) {
    if (ng::CheckBox* box = chapterBoxes[chapter]) {
        box->setSelected(true);
        slideBox(box, kTabSlide);
    }
    if (ng::CheckBox* old = chapterBoxes[curChapter]) {
        old->setSelected(false);
        slideBox(old, -kTabSlide);
    }
}

// Takes two passes, because the panel that carries the closing callback is known only once all
// moves are worked out. A swipe moves only panels whose slot changes and eases just the one
// arriving in the middle; a tab touch moves and eases every panel.
void LevelScene::slidePanelsTo(int chapter, bool easeEveryPanel) {
    curChapter = chapter;
    std::array<ng::FiniteTimeAction*, kChapters> moves{};
    int lastMoved = -1;
    for (int k = 0; k < kChapters; ++k) {
        int slot = slotFor(k, chapter);
        bool keepsSlot = slot == slotOf[k];
        slotOf[k] = slot;
        // After clamping, a far panel often keeps its end slot, and a swipe then leaves it alone.
        if (panels[k] == nullptr || (keepsSlot && !easeEveryPanel)) {
            continue;
        }
        ng::ActionInterval* move = ng::MoveTo::create(kPanelMoveTime, slotPos[slot]);
        if (easeEveryPanel || slot == kMiddleSlot) {
            move = ng::EaseSineInOut::create(move);
        }
        moves[k] = move;
        lastMoved = k;
    }
    // With no panel to move, no callback would ever come, and animating would block every later
    // change.
    if (lastMoved < 0) {
        ActionControllCallback();
        return;
    }
    for (int k = 0; k < kChapters; ++k) {
        // All moves last kPanelMoveTime, so a callback on one of them marks the end of all.
        if (k == lastMoved) {
            panels[k]->runAction(ng::Sequence::create(
                moves[k], ng::CallFunc::create([this] { ActionControllCallback(); })));
        } else if (moves[k] != nullptr) {
            panels[k]->runAction(moves[k]);
        }
    }
}

void LevelScene::ActionControllCallback() {
    animating = false;
}

void LevelScene::buttoncallback(ng::Ref* sender, ng::CheckBoxEventType type) {
    // By the time this runs the box has already flipped its own state, so a touch that is refused
    // has to set it back.
    auto* box = dynamic_cast<ng::CheckBox*>(sender);
    if (box == nullptr) {
        return;
    }
    if (type == ng::CheckBoxEventType::Unselected) {
        // The current chapter's tab was touched again: it stays the current one.
        box->setSelected(true);
        return;
    }
    if (animating) {
        // A slide is under way, so the tab just selected by the touch is deselected again and the
        // current one stays alone.
        box->setSelected(false);
        return;
    }
    int chapter = box->getTag() - kFirstChapterBoxTag;
    if (chapter < 0 || chapter >= kChapters) {
        return;
    }
    ButtonFeel::playClick();
    animating = true;
    // The touched box is already selected, so for it this call adds only the slide, while the old
    // tab is deselected and slides back.
    switchChapterBoxes(chapter);
    slidePanelsTo(chapter, true);
}

void LevelScene::levelbuttoncallback(ng::Ref* sender, ng::TouchEventType type) {
    auto* button = dynamic_cast<ng::Widget*>(sender);
    if (button == nullptr) {
        return;
    }
    // The back button shares this listener with the levels and is told apart by its tag; its
    // parent is not scaled.
    bool back = button->getTag() == kBackButtonTag;
    switch (type) {
        case ng::TouchEventType::Began:
            ButtonFeel::playClick();
            if (!back) {
                setParentScale(button, kLevelHeldScale);
            }
            break;
        case ng::TouchEventType::Moved:
            break;
        case ng::TouchEventType::Ended:
            if (back) {
                LevelChoice::getInstance()->forget();
                ScreenNavigator::current().showHome();
            } else {
                startLevel(button);
            }
            break;
        // The finger left the button or the touch was broken off: the level returns to its normal
        // scale and nothing starts.
        case ng::TouchEventType::Canceled:
            if (!back) {
                setParentScale(button, kLevelScale);
            }
            break;
    }
}

void LevelScene::startLevel(ng::Widget* button) {
    // Done before any early return, so that a refused or failed start does not leave the level at
    // its held size.
    setParentScale(button, kLevelScale);
    if (animating) {
        return;
    }
    int level = levelOfTag(button->getTag());
    if (!ScreenNavigator::current().startBattle(level)) {
        ng::log("level selection: the battle of level %d could not be built", level);
        return;
    }
    // Remembered only after the battle was built, so a failed start keeps the earlier choice,
    // which showHighlight reads the next time this screen opens.
    LevelChoice::getInstance()->choose(level);
}

void LevelScene::onKeyReleased(ng::KeyCode keyCode, ng::Event*) {
    // Only the back key leaves; a desktop keyboard's other keys must not throw the player out.
    if (keyCode == ng::KeyCode::Back) {
        ScreenNavigator::current().showHome();
    }
}

}  // namespace nestguard

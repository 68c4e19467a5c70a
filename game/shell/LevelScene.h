#pragma once

#include <array>

#include "engine/base/Size.h"
#include "engine/base/Vec2.h"
#include "engine/input/KeyCode.h"
#include "engine/scene/Layer.h"

namespace ng {
class Button;
class CheckBox;
class Event;
class Node;
class Ref;
class Scene;
class Touch;
class Widget;
enum class CheckBoxEventType;
enum class TouchEventType;
}  // namespace ng

namespace nestguard {

// The level selection: five chapters of twelve levels, one panel each, stacked vertically so
// that the current chapter stands in the middle slot. The chapter tabs or a vertical swipe on
// the right three quarters of the screen change chapter; touching an open level starts its
// battle. Levels past the unlocked one stay hidden and untouchable.
class LevelScene : public ng::Layer {
public:
    static constexpr int kChapters = 5;
    static constexpr int kLevelsPerChapter = 12;
    static constexpr int kSlots = 5;
    // The slot whose panel is on screen.
    static constexpr int kMiddleSlot = 2;
    // Panel positions in the panel holder, top to bottom.
    static constexpr std::array<ng::Vec2, kSlots> kSlotPositions = {
        ng::Vec2{515, 1368}, ng::Vec2{515, 790}, ng::Vec2{515, 218}, ng::Vec2{515, -354},
        ng::Vec2{515, -930}};
    // Tags in the layout.
    static constexpr int kUiNodeTag = 10003;
    static constexpr int kPanelHolderTag = 1;
    static constexpr int kBackButtonTag = 412;
    static constexpr int kSoundButtonTag = 413;
    static constexpr int kFirstChapterBoxTag = 160;
    // A swipe shorter than this (design points) changes nothing.
    static constexpr float kMinSwipeLength = 100;

    LevelScene();

    static ng::Scene* createScene();
    static LevelScene* create();
    bool init() override;

    // The tag of the button of `chapter` (0..4), place `place` (0..11), and the level of a
    // level button's tag (tags 1100..1111 are levels 1..12, 1500..1511 levels 49..60).
    static int levelButtonTag(int chapter, int place);
    static int levelOfTag(int tag);
    // The slot of panel `panel` while `chapter` stands in the middle.
    static int slotFor(int panel, int chapter);

    // The chapter tabs.
    void buttoncallback(ng::Ref* sender, ng::CheckBoxEventType type);
    // The level buttons and the back button.
    void levelbuttoncallback(ng::Ref* sender, ng::TouchEventType type);
    // The previous / next chapter.
    void scrolrand();
    void scrolrandup();
    // A chapter change has finished moving the panels.
    void ActionControllCallback();
    void onKeyReleased(ng::KeyCode keyCode, ng::Event* event);

    int getCurChapter() const { return curChapter; }
    bool isAnimating() const { return animating; }

private:
    void takeOutCornerButtons();
    void findChapterWidgets();
    void lockChapterBox(ng::CheckBox* box);
    void lockLevelButton(ng::Button* button);
    void openLevels(int unlockedLevel);
    // Under each won level's button, the marks of its best win.
    void showBestMarks();
    static void setChapterBoxOpen(ng::CheckBox* box, bool open);
    static void setLevelButtonOpen(ng::Button* button, bool open);
    void showHighlight(int unlockedLevel);
    void placePanels();
    void addSwipeArea();
    void listenToKeys();

    bool onSwipeBegan(ng::Touch* touch);
    void onSwipeEnded(ng::Touch* touch);
    bool isInSwipeArea(ng::Vec2 worldPoint) const;

    // Moves the panels for `chapter` in the middle, then clears `animating`. With
    // `easeEveryPanel` every panel moves with a sine ease; without it only the panel arriving
    // in the middle eases, the others move linearly, and panels that keep their slot stay.
    void slidePanelsTo(int chapter, bool easeEveryPanel);
    // Marks `chapter`'s tab as the current one and the tab of `curChapter` as left.
    void switchChapterBoxes(int chapter);
    void startLevel(ng::Widget* button);

    ng::Node* root;
    ng::Widget* uiNode;
    ng::Size winSize;
    std::array<ng::CheckBox*, kChapters> chapterBoxes;
    std::array<std::array<ng::Button*, kLevelsPerChapter>, kChapters> levelButtons;
    std::array<ng::Widget*, kChapters> panels;
    int curChapter;
    std::array<ng::Vec2, kSlots> slotPos;
    std::array<int, kChapters> slotOf;
    bool animating;
    ng::Layer* swipeLayer;
    ng::Vec2 touchStart;
    ng::Vec2 touchEnd;
    float swipeLength;
    bool touchStarted;
};

}  // namespace nestguard

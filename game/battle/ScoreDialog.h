#pragma once

#include <string>
#include <vector>

#include "engine/scene/Layer.h"
#include "engine/ui/Widget.h"
#include "game/battle/ScoreType.h"

namespace ng {
class Scene;
}

namespace nestguard {

// The dialog over a battle that has ended (won, lost, an endless run over) or is paused. It
// credits the battle's earnings to the profile once, as it is built, so that whichever way
// the player leaves keeps them; then it counts the gold and diamonds up and offers the ways
// out: back to the menus, again, the next level, or back into the battle.
class ScoreDialog : public ng::Layer {
public:
    // Tag of the layout's root in the dialog.
    static constexpr int kPanelTag = 1000;

    ScoreDialog(int score, int gold, int diamond, ScoreType type, int level,
                std::vector<int> drops);

    // `score`: the bosses an endless run spawned (0 otherwise); `level` 0 is endless.
    static ScoreDialog* create(int score, int gold, int diamond, ScoreType type, int level,
                               const std::vector<int>& drops);
    bool init() override;

    // The count-up of the won or endless dialog.
    void update(float dt) override;

    void returnCallback(ng::Ref* sender, ng::TouchEventType type);
    void againCallback(ng::Ref* sender, ng::TouchEventType type);
    void nextCallback(ng::Ref* sender, ng::TouchEventType type);
    void resumeCallback(ng::Ref* sender, ng::TouchEventType type);
    // The pause dialog's gear: the settings over the dialog.
    void settingsCallback(ng::Ref* sender, ng::TouchEventType type);
    void exittomainscene(ng::Ref* sender, ng::TouchEventType type);

    // The win's marks on the win panel, and a line when they are the level's new best.
    void showMarks(int marks, bool newBest);
    // The endless record on the endless panel, and a line when this run set it.
    void showRecord(int record, bool newRecord);

    // The first two drops beside the earnings, popping up.
    void showDrops();
    // The picture of an item id; empty for ids that name no item.
    static std::string getImageName(int id);

    ScoreType getType() const { return type; }
    ng::Widget* getPanel() const { return panel; }
    int getShownGold() const { return shownGold; }
    int getShownDiamond() const { return shownDiamond; }

private:
    void credit();
    void creditDrop(int id);
    bool loadPanel();
    void connectButtons();
    ng::Widget* child(const char* panelName, const char* name) const;
    void showPanel(const char* name);
    void openWin();
    void openEndless();
    bool needsShopGuidance() const;
    bool hasNextLevel() const;
    void guideToShop();
    void showCount();
    void setPanelText(const char* panelName, const char* name, const std::string& text);
    // Leaving the dialog: the music again, the click, then `action`.
    void onLeave(ng::TouchEventType type, bool resumeMusic, void (ScoreDialog::*action)());
    void leaveToMenus();
    void playAgain();
    void playNext();
    void resumeBattle();
    void leaveToMainScene();

    ng::Widget* panel = nullptr;
    int score;
    int gold;
    int diamond;
    ScoreType type;
    int level;
    std::vector<int> drops;
    int shownGold = 1;
    int shownDiamond = 1;
    int goldStep;
    int diamondStep;
};

}  // namespace nestguard

#pragma once

#include "game/foundation/ScreenNavigator.h"

namespace nestguard {

// The game's screens, built and put on screen through the Director. Current while it lives:
// the program's set-up makes one for the run, a test for its case; when it goes, the one
// current before is current again.
class ShellNavigator : public ScreenNavigator {
public:
    ShellNavigator();
    ~ShellNavigator() override;

    bool showLoading(std::optional<int> launchLevel) override;
    bool showHome() override;
    bool showHomeDressed(const Dressing& dress) override;
    bool showLevels() override;
    bool showMenusAfter(int level) override;
    bool startBattle(int level) override;
    bool openShop(Shop shop) override;
    bool showPrologueEnding(ng::Vec2 home, float fade) override;
    bool showGallery() override;
    bool showOverBattle(ng::Scene* over) override;
    void backToBattle() override;
    Screen showing() const override;

private:
    // `scene` in place of everything on screen, faded in over `fade` seconds when given; false
    // for a scene that could not be built.
    static bool show(ng::Scene* scene, float fade = 0);
    static ng::Scene* shopScene(Shop shop);

    ScreenNavigator* previous;
};

}  // namespace nestguard

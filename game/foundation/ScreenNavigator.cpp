#include "game/foundation/ScreenNavigator.h"

#include <cstdlib>
#include <utility>

#include "engine/base/Log.h"

namespace nestguard {

namespace {

// Borrowed, not owned: whoever installs a navigator must replace it here before destroying it, or
// `current` would return a dangling reference.
ScreenNavigator* installed = nullptr;

#ifdef NDEBUG
// Stands in, outside debug builds, when the program set up no navigator: every screen change
// is refused with a line saying why, so the player stays on a screen that still works.
class UnownedNavigator : public ScreenNavigator {
public:
    bool showLoading(std::optional<int>) override { return refuse("the splash"); }
    bool showHome() override { return refuse("the home screen"); }
    bool showHomeDressed(const Dressing&) override { return refuse("the home screen"); }
    bool showLevels() override { return refuse("the level selection"); }
    bool showMenusAfter(int) override { return refuse("the menus"); }
    bool startBattle(int) override { return refuse("a battle"); }
    bool openShop(Shop) override { return refuse("a shop"); }
    bool showPrologueEnding(ng::Vec2, float) override { return refuse("the prologue's ending"); }
    bool showGallery() override { return refuse("the unit gallery"); }
    bool showOverBattle(ng::Scene*) override { return refuse("a screen over the battle"); }
    // Has no result to return, so the log line is the only sign of the refusal.
    void backToBattle() override { refuse("the battle"); }
    Screen showing() const override { return Screen::None; }

private:
    static bool refuse(const char* screen) {
        ng::log("screens: no ScreenNavigator is set up; %s is not shown", screen);
        return false;
    }
};
#endif

}  // namespace

ScreenNavigator& ScreenNavigator::current() {
    if (installed != nullptr) {
        return *installed;
    }
    ng::log(
        "screens: no ScreenNavigator is set up (the program's or the test's services own "
        "one)");
#ifndef NDEBUG
    std::abort();
#else
    // Not stored in `installed`, so a navigator installed later is found by the next call of
    // `current`.
    static UnownedNavigator unowned;
    return unowned;
#endif
}

ScreenNavigator* ScreenNavigator::install(ScreenNavigator* navigator) {
    return std::exchange(installed, navigator);
}

}  // namespace nestguard

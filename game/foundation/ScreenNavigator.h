#pragma once

#include <functional>
#include <optional>

#include "engine/base/Vec2.h"

namespace ng {
class Scene;
}

namespace nestguard {

// How a screen moves the player to another one. Every folder of the game reaches the screens
// through this one interface, so that none has to know a screen class above it; the shell,
// which knows them all, implements it. Each "show" replaces whatever is on screen, a battle
// with its pause or guide over it included, at the start of the next frame; one whose screen
// cannot be built leaves the player where they are and answers false.
class ScreenNavigator {
public:
    // The shops a screen can open.
    enum class Shop {
        Weapons,    // the weapon shop
        Horns,      // the horn shop
        Chooser,    // the choice between the chests and the discount shop
        Chests,     // the two chests
        Discounts,  // the discount shop's six goods
    };
    // What is showing, as a player would name it.
    enum class Screen {
        None,  // nothing yet, or a fade between two screens
        Loading,
        Home,
        Levels,
        Battle,
        Pause,           // over a battle
        Guide,           // a guided step of the prologue, over its battle
        PrologueEnding,  // the prologue's closing scene
        Gallery,
        WeaponShop,
        HornShop,
        ShopChooser,
        ChestShop,  // the chests or the discount shop: one screen of two modes
    };
    // Called on a new screen's scene before it takes over, to lay something over it.
    using Dressing = std::function<void(ng::Scene& scene)>;

    // The navigator of the running program (or test). Nothing owning one is a fault of the
    // program's set-up: a debug build names it and stops there; any other build logs it and
    // moves nowhere.
    static ScreenNavigator& current();

    ScreenNavigator() = default;
    ScreenNavigator(const ScreenNavigator&) = delete;
    ScreenNavigator& operator=(const ScreenNavigator&) = delete;
    virtual ~ScreenNavigator() = default;

    // The splash that preloads, then `launchLevel`'s battle (none: the usual start).
    virtual bool showLoading(std::optional<int> launchLevel) = 0;
    virtual bool showHome() = 0;
    virtual bool showHomeDressed(const Dressing& dress) = 0;
    virtual bool showLevels() = 0;
    // Where a battle of `level` leads back to: the home screen after endless (0), the level
    // selection after a numbered level or the prologue.
    virtual bool showMenusAfter(int level) = 0;
    virtual bool startBattle(int level) = 0;
    virtual bool openShop(Shop shop) = 0;
    // The prologue's closing scene, faded in over `fade` seconds; its egg walks home to `home`.
    virtual bool showPrologueEnding(ng::Vec2 home, float fade) = 0;
    virtual bool showGallery() = 0;

    // `over` (a pause, a guided step) shown over the running battle, which stands still
    // beneath it until `backToBattle`.
    virtual bool showOverBattle(ng::Scene* over) = 0;
    virtual void backToBattle() = 0;

    virtual Screen showing() const = 0;

protected:
    // Makes `navigator` (null: none) the current one; gives back the one it replaces.
    static ScreenNavigator* install(ScreenNavigator* navigator);
};

}  // namespace nestguard

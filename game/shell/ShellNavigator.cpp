/*
 * Turns requests for a screen into scenes and hands them to the Director. Full screen changes go
 * through show(), which clears pushed scenes and replaces the one left, while showOverBattle() and
 * backToBattle() push and pop a scene and leave the one beneath in place. No current screen is
 * stored here: showing() works it out from the running scene's first child.
 */
#include "game/shell/ShellNavigator.h"

#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "game/battle/GameScene.h"
#include "game/battle/PauseScene.h"
#include "game/battle/PrologueEnding.h"
#include "game/battle/TutorialGuide.h"
#include "game/battle/UnitGallery.h"
#include "game/shell/LevelScene.h"
#include "game/shell/LoadingScene.h"
#include "game/shell/MainScene.h"
#include "game/shops/ChoseShop.h"
#include "game/shops/Discount.h"
#include "game/shops/Horn.h"
#include "game/shops/ShopScene.h"

namespace nestguard {

namespace {

// Each instantiation is a plain function, so its address can sit in the table in showing().
template <typename Layer>
bool isA(const ng::Node* layer) {
    return dynamic_cast<const Layer*>(layer) != nullptr;
}

}  // namespace

// install() hands back the navigator that was current, and the destructor puts it back. Nested
// navigators must therefore be destroyed in reverse order of creation.
ShellNavigator::ShellNavigator() : previous(install(this)) {}

ShellNavigator::~ShellNavigator() {
    install(previous);
}

// A null scene is refused before the stack is touched, so a failed build leaves the current screen
// up.
bool ShellNavigator::show(ng::Scene* scene, float fade) {
    if (scene == nullptr) {
        return false;
    }
    // A battle leaves together with whatever stands over it: nothing pushed may outlive the
    // screen it was pushed over.
    ng::Director* director = ng::Director::getInstance();
    // With a pause scene over a battle the size is 2, so one pop leaves the battle for the
    // replacement below.
    while (director->getSceneStackSize() > 1) {
        director->popScene();
    }
    if (fade > 0) {
        director->replaceSceneWithFade(scene, fade);
    } else {
        director->replaceScene(scene);
    }
    return true;
}

bool ShellNavigator::showLoading(std::optional<int> launchLevel) {
    return show(LoadingScene::createScene(launchLevel));
}

bool ShellNavigator::showHome() {
    return show(MainScene::createScene());
}

bool ShellNavigator::showHomeDressed(const Dressing& dress) {
    ng::Scene* home = MainScene::createScene();
    // Dressing happens before the scene is shown. An empty function is skipped, and a null home
    // falls through to show(), which returns false.
    if (home != nullptr && dress) {
        dress(*home);
    }
    return show(home);
}

bool ShellNavigator::showLevels() {
    return show(LevelScene::createScene());
}

bool ShellNavigator::showMenusAfter(int level) {
    // Level 0 is the endless battle, entered from the home screen; level 5, say, returns to the
    // level list.
    return level == 0 ? showHome() : showLevels();
}

bool ShellNavigator::startBattle(int level) {
    return show(GameScene::createScene(level));
}

ng::Scene* ShellNavigator::shopScene(Shop shop) {
    switch (shop) {
        case Shop::Weapons:
            return ShopScene::createScene();
        case Shop::Horns:
            return Horn::createScene();
        case Shop::Chooser:
            return ChoseShop::createScene();
        case Shop::Chests:
            return Discount::createScene(DiscountType::ChestMode);
        case Shop::Discounts:
            return Discount::createScene(DiscountType::ShopMode);
    }
    // Reached only by a value outside the enum; openShop() then returns false.
    return nullptr;
}

bool ShellNavigator::openShop(Shop shop) {
    return show(shopScene(shop));
}

bool ShellNavigator::showPrologueEnding(ng::Vec2 home, float fade) {
    return show(PrologueEnding::createScene(home), fade);
}

bool ShellNavigator::showGallery() {
    return show(UnitGallery::createScene());
}

bool ShellNavigator::showOverBattle(ng::Scene* over) {
    if (over == nullptr) {
        return false;
    }
    ng::Director::getInstance()->pushScene(over);
    return true;
}

// Undoes one showOverBattle(), so it needs a scene pushed earlier.
void ShellNavigator::backToBattle() {
    ng::Director::getInstance()->popScene();
}

ScreenNavigator::Screen ShellNavigator::showing() const {
    ng::Scene* scene = ng::Director::getInstance()->getRunningScene();
    if (scene == nullptr || scene->getChildren().empty()) {
        return Screen::None;
    }
    // A screen's scene holds its layer first.
    const ng::Node* layer = scene->getChildren().front();
    struct Known {
        bool (*holds)(const ng::Node*);
        Screen screen;
    };
    // The first match wins, and a derived class also matches its base, so a subclass of a listed
    // screen must come before it. Both modes of Discount report ChestShop.
    static constexpr Known known[] = {
        {isA<LoadingScene>, Screen::Loading},
        {isA<MainScene>, Screen::Home},
        {isA<LevelScene>, Screen::Levels},
        {isA<GameScene>, Screen::Battle},
        {isA<PauseScene>, Screen::Pause},
        {isA<TutorialGuide>, Screen::Guide},
        {isA<PrologueEnding>, Screen::PrologueEnding},
        {isA<UnitGallery>, Screen::Gallery},
        {isA<ShopScene>, Screen::WeaponShop},
        {isA<Horn>, Screen::HornShop},
        {isA<ChoseShop>, Screen::ShopChooser},
        {isA<Discount>, Screen::ChestShop},
    };
    for (const Known& each : known) {
        if (each.holds(layer)) {
            return each.screen;
        }
    }
    return Screen::None;
}

}  // namespace nestguard

#include "game/shell/LoadingScene.h"

#include <optional>

#include "engine/action/CallFunc.h"
#include "engine/action/FadeIn.h"
#include "engine/action/FadeOut.h"
#include "engine/action/Sequence.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/audio/AudioEngine.h"
#include "engine/director/Director.h"
#include "engine/effect/EffectReader.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/GUIReader.h"
#include "engine/ui/SceneReader.h"
#include "game/foundation/LevelScriptChecker.h"
#include "game/foundation/PlayerProfile.h"
#include "game/foundation/ScreenFactory.h"
#include "game/foundation/ScreenNavigator.h"
#include "game/foundation/SoundFiles.h"
#include "game/units/UnitSkeletonFiles.h"

namespace nestguard {

namespace {

// The guided first battle a fresh profile starts with.
constexpr int kPrologueLevel = LevelScriptChecker::kPrologueLevel;

}  // namespace

ng::Scene* LoadingScene::createScene(std::optional<int> launchLevel) {
    return createSceneWith<LoadingScene>(launchLevel);
}

LoadingScene* LoadingScene::create(std::optional<int> launchLevel) {
    return ng::createInitialized<LoadingScene>(launchLevel);
}

bool LoadingScene::isLaunchLevel(int level) {
    // The prologue lies outside the numbered range and needs its own test: 0, 60 and 500 pass,
    // while -1 and 61 do not.
    return (level >= 0 && level <= LevelScriptChecker::kLastLevel) || level == kPrologueLevel;
}

bool LoadingScene::init(std::optional<int> level) {
    if (!ng::Layer::init()) {
        return false;
    }
    launchLevel = level;
    // GameApp starts the music before this scene is created; MainScene::init resumes it.
    ng::AudioEngine::getInstance()->pauseBackgroundMusic();

    ng::Size visible = ng::Director::getInstance()->getVisibleSize();
    ng::Sprite* splash = ng::Sprite::create("workroom.png");
    splash->setAnchorPoint({0.5f, 0.5f});
    splash->setPosition(visible.width / 2, visible.height / 2);
    splash->setOpacity(255);
    addChild(splash);

    // The steps run strictly in turn. Loading blocks inside its callback, so the pause falls after
    // the fade-in and before the fade-out, where no movement can be seen to stutter.
    splash->runAction(ng::Sequence::create({
        ng::FadeIn::create(0.3f),
        ng::CallFunc::create([this] { loadresources(); }),
        ng::FadeOut::create(0.5f),
        ng::CallFunc::create([this] { mainscenecallback(); }),
    }));
    return true;
}

void LoadingScene::loadresources() {
    for (const char* skeleton : kUnitSkeletonFiles) {
        ng::ArmatureDataManager::getInstance()->addArmatureFileInfo(skeleton);
    }
    ng::GUIReader::getInstance()->widgetFromJsonFile("Shop2_1.json");
    ng::SceneReader::getInstance()->createNodeWithSceneFile("publish/leverselect.json");
    ng::SceneReader::getInstance()->createNodeWithSceneFile("mainscene.json");
    ng::AudioEngine::getInstance()->preloadEffect(
        SoundFiles::getInstance()->soundsfileshipei("wuyajiao"));
    ng::EffectReader::getInstance()->createEffect("effect/baozha", this);
    // Where frames are drawn, every picture is decoded now, behind the splash, rather than in
    // the first frames of the battle or screen that shows it; a run that draws nothing never
    // decodes them.
    if (ng::Director::getInstance()->getRenderer() != nullptr) {
        ng::TextureCache::getInstance()->decodeAll();
    }
}

void LoadingScene::mainscenecallback() {
    // A battle asked for at launch comes straight after the preloading; a new player's first
    // battle is the prologue.
    std::optional<int> battle = launchLevel;
    if (!battle && PlayerProfile::getInstance()->getUserGameLevel() == 0) {
        battle = kPrologueLevel;
    }
    // A battle that cannot be set up leaves the player on the home screen, not on the splash.
    ScreenNavigator& navigator = ScreenNavigator::current();
    if (!battle || !navigator.startBattle(*battle)) {
        navigator.showHome();
    }
}

}  // namespace nestguard

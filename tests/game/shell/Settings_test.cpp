// The settings panel as a player uses it: the gear on the home screen and in the pause dialog,
// the switches, the language boxes and the ways to close it; and what the switches do to the
// game's sounds on every screen after.

#include <gtest/gtest.h>

#include <string>

#include "app/TapTarget.h"
#include "engine/audio/SilentBackend.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/Helper.h"
#include "engine/ui/Text.h"
#include "game/battle/GameScene.h"
#include "game/battle/PauseScene.h"
#include "game/battle/UnitRoster.h"
#include "game/foundation/GameLanguage.h"
#include "game/foundation/PlayerProfile.h"
#include "game/foundation/PlayerSettings.h"
#include "game/foundation/SettingsPanel.h"
#include "game/shell/GameApp.h"
#include "game/shell/LevelScene.h"
#include "game/shell/MainScene.h"
#include "game/shell/QuitDialog.h"
#include "game/shops/ShopScene.h"
#include "support/PreloadedGameTest.h"
#include "support/RunningScreen.h"

namespace nestguard {

namespace {

using MusicState = ng::SilentBackend::MusicState;

// The splash's preloading ends and the home screen takes over well within this.
constexpr int kStartFrames = 120;
// A screen that has been replaced takes over at the next frame; a few more let it settle.
constexpr int kSettleFrames = 5;

class SettingsTest : public PreloadedGameTest {
protected:
    void SetUp() override {
        PreloadedGameTest::SetUp();
        // A player past the guided steps, with the shops open, who reads Chinese whatever the
        // machine's language (the game starts as the program does, with no language forced).
        PlayerProfile::getInstance()->setUserGameLevel(5);
        ng::SettingsStore::getInstance()->setStringForKey("language", "zh");
    }

    // The game started as the program starts it, on its home screen.
    MainScene* launch() {
        app.applicationDidFinishLaunching();
        runFrames(kStartFrames);
        auto* home = runningScreen<MainScene>();
        EXPECT_NE(home, nullptr);
        return home;
    }

    // A finger where a `--script` tap of `name` lands, and the frames it takes to act.
    void tapNamed(const std::string& name) {
        std::string error;
        ng::Director* director = ng::Director::getInstance();
        auto at = findTapTarget(director->getRunningScene(), name, *director->getEventDispatcher(),
                                error);
        ASSERT_TRUE(at.has_value()) << error;
        tap(*at);
        runFrames(kSettleFrames);
    }

    static SettingsPanel* openPanel() {
        ng::Scene* scene = ng::Director::getInstance()->getRunningScene();
        for (ng::Node* layer : scene->getChildren()) {
            if (auto* panel =
                    dynamic_cast<SettingsPanel*>(layer->getChildByName(SettingsPanel::kName))) {
                return panel;
            }
        }
        return dynamic_cast<SettingsPanel*>(scene->getChildByName(SettingsPanel::kName));
    }
    static bool switchShows(const char* name) {
        auto* box = dynamic_cast<ng::CheckBox*>(
            ng::Helper::seekWidgetByName(openPanel()->getPanel(), name));
        return box != nullptr && box->isSelected();
    }
    static std::string rowText(const char* row) {
        ng::Widget* holder = ng::Helper::seekWidgetByName(openPanel()->getPanel(), row);
        auto* label = dynamic_cast<ng::Text*>(ng::Helper::seekWidgetByName(holder, "label"));
        return label == nullptr ? "" : label->getString();
    }

    std::vector<nlohmann::json> settingEvents() const { return events("setting"); }
    std::size_t soundsSince(std::size_t from) const { return events("sound").size() - from; }

    GameApp app{GameStart{}};
};

// Switched off on the home screen, the music stops at once and stays off through a battle, its
// pause dialog, the level selection, a shop and a trip to the background, however each screen
// pauses and resumes it; switched on again, it plays.
TEST_F(SettingsTest, MusicSwitchedOffStaysOffOnEveryScreenUntilSwitchedOn) {
    launch();
    ASSERT_EQ(audio().musicState(), MusicState::Playing);
    tapNamed(MainScene::kSettingsButton);
    ASSERT_TRUE(switchShows("music"));
    tapNamed("music");
    EXPECT_EQ(audio().musicState(), MusicState::Stopped);
    EXPECT_FALSE(switchShows("music"));
    EXPECT_FALSE(ng::SettingsStore::getInstance()->getBoolForKey("musicOn", true));
    tapNamed("settingsClose");
    EXPECT_EQ(openPanel(), nullptr);

    struct Step {
        const char* what;
        std::function<void()> act;
    };
    const Step steps[] = {
        {"the level selection", [this] { tapNamed(std::to_string(MainScene::kLevelsButton)); }},
        {"level 1", [this] { tapNamed("1100"); }},
        {"its pause dialog",
         [this] {
             releaseKey();
             runFrames(kSettleFrames);
         }},
        {"quitting it", [this] { tapNamed("quit"); }},
        {"the home screen again", [this] { tapNamed("412"); }},
        {"the weapon shop", [this] { tapNamed(std::to_string(MainScene::kWeaponShopButton)); }},
        {"back home", [this] { tapNamed("return"); }},
        {"the background and back",
         [this] {
             app.applicationDidEnterBackground();
             app.applicationWillEnterForeground();
             runFrames(kSettleFrames);
         }},
    };
    for (const Step& step : steps) {
        step.act();
        EXPECT_EQ(audio().musicState(), MusicState::Stopped) << "after " << step.what;
    }
    EXPECT_TRUE(runningScreen<MainScene>() != nullptr) << "the tour ends at home";
    EXPECT_TRUE(events("dialog").size() >= 1u);

    tapNamed(MainScene::kSettingsButton);
    tapNamed("music");
    EXPECT_EQ(audio().musicState(), MusicState::Playing);
    EXPECT_EQ(audio().musicName(), "main.wav");
}

// With effects off nothing sounds, neither a button's click nor the egg's shot on the home
// screen nor a battle's shots; switched on again, the next click is heard.
TEST_F(SettingsTest, EffectsSwitchedOffPlayNoSoundAnywhere) {
    MainScene* home = launch();
    tapNamed(MainScene::kSettingsButton);
    const std::size_t before = events("sound").size();
    ASSERT_GT(before, 0u) << "the gear clicked";
    tapNamed("effects");
    tapNamed("settingsClose");
    tap(centreOnScreen(*home->getRoot()->getChildByTag(MainScene::kEggNode)));
    runFrames(kSettleFrames);
    tapNamed(std::to_string(MainScene::kLevelsButton));
    tapNamed("1100");
    runFrames(120);  // the eggs are ready
    auto* battle = runningScreen<GameScene>();
    ASSERT_NE(battle, nullptr);
    int framesWithShots = 0;
    for (int shot = 0; shot < 5; ++shot) {
        tap({568, 560});
        for (int frame = 0; frame < 20; ++frame) {
            runFrames(1);
            framesWithShots += battle->getRoster().getBullets().empty() ? 0 : 1;
        }
    }
    EXPECT_GT(framesWithShots, 0) << "the egg fired, silently";
    EXPECT_EQ(soundsSince(before), 0u);
    EXPECT_FALSE(PlayerProfile::getInstance()->isSoundOn());

    releaseKey();
    runFrames(kSettleFrames);
    tapNamed("settings");
    tapNamed("effects");
    EXPECT_EQ(soundsSince(before), 1u) << "the switch's own click, once on";
}

// The panel closes with its button and with the back key; the key closes only the panel, not
// the game (the home screen's question) and not the pause (the battle resuming).
TEST_F(SettingsTest, ThePanelClosesWithItsButtonAndTheBackKeyAndNothingElse) {
    struct Case {
        const char* where;
        bool fromPause;
        bool byKey;
    };
    const Case cases[] = {
        {"home, its button", false, false},
        {"home, the back key", false, true},
        {"pause, its button", true, false},
        {"pause, the back key", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        ng::Director::getInstance()->reset();
        runScene(c.fromPause ? GameScene::createScene(1) : MainScene::createScene());
        if (c.fromPause) {
            runFrames(kSettleFrames);
            releaseKey();
            runFrames(kSettleFrames);
            ASSERT_NE(runningScreen<PauseScene>(), nullptr);
        }
        tapNamed("settings");
        ASSERT_NE(openPanel(), nullptr);
        tapNamed("settings");  // the panel underneath's gear is covered: no second panel
        if (c.byKey) {
            releaseKey();
            runFrames(kSettleFrames);
        } else {
            tapNamed("settingsClose");
        }
        EXPECT_EQ(openPanel(), nullptr);
        if (c.fromPause) {
            EXPECT_NE(runningScreen<PauseScene>(), nullptr) << "still paused";
        } else {
            EXPECT_EQ(runningScreen<MainScene>()->getChildByName(QuitDialog::kName), nullptr);
        }
    }
}

// Choosing English builds the home screen again with the panel open over it, in English; the
// language shown is the one ticked, and a tap on it changes nothing.
TEST_F(SettingsTest, TheLanguageBoxesRedrawTheHomeScreenAndThePanel) {
    MainScene* first = launch();
    tapNamed(MainScene::kSettingsButton);
    const std::string chineseTitle =
        dynamic_cast<ng::Text*>(ng::Helper::seekWidgetByName(openPanel()->getPanel(), "title"))
            ->getString();
    EXPECT_TRUE(switchShows("chinese"));
    EXPECT_FALSE(switchShows("english"));
    tapNamed("chinese");
    EXPECT_EQ(runningScreen<MainScene>(), first) << "the language shown: nothing to redraw";
    EXPECT_TRUE(switchShows("chinese"));

    tapNamed("english");
    MainScene* redrawn = runningScreen<MainScene>();
    ASSERT_NE(redrawn, nullptr);
    EXPECT_NE(redrawn, first);
    EXPECT_EQ(GameLanguage::current(), Language::English);
    ASSERT_NE(openPanel(), nullptr);
    EXPECT_TRUE(switchShows("english"));
    EXPECT_FALSE(switchShows("chinese"));
    EXPECT_EQ(rowText("musicRow"), "Music");
    EXPECT_EQ(rowText("languageRow"), "Language");

    tapNamed("chinese");
    EXPECT_EQ(GameLanguage::current(), Language::Chinese);
    EXPECT_EQ(
        dynamic_cast<ng::Text*>(ng::Helper::seekWidgetByName(openPanel()->getPanel(), "title"))
            ->getString(),
        chineseTitle);
    std::vector<std::string> chosen;
    for (const nlohmann::json& event : settingEvents()) {
        chosen.push_back(event["name"].get<std::string>() + "=" + event["value"].dump());
    }
    EXPECT_EQ(chosen, (std::vector<std::string>{"language=\"en\"", "language=\"zh\""}));
}

}  // namespace

}  // namespace nestguard

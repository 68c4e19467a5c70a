/*
 * Adds profile storage, asset folders, run speed and language to the engine's set-up, and lets go
 * of the language and the profile path before the engine's tear-down.
 */
#include "support/GameTest.h"

#include "engine/store/FileUtils.h"
#include "engine/store/SettingsStore.h"
#include "game/foundation/GameLanguage.h"
#include "game/foundation/PlayerProfile.h"
#include "game/shell/GameApp.h"

namespace nestguard {

void GameTest::SetUp() {
    EngineTest::SetUp();
    ng::SettingsStore::getInstance()->setFilePath(profilePath());
    ng::FileUtils* files = ng::FileUtils::getInstance();
    files->setAssetRoot(NG_SOURCE_DIR "/assets");
    files->setSearchPaths(GameApp::searchPaths());
    // Battles start at the profile's speed unless a test sets the run's.
    PlayerProfile::getInstance()->setRunBattleSpeed(std::nullopt);
    GameLanguage::forceForRun(Language::Chinese);
}

void GameTest::TearDown() {
    GameLanguage::forceForRun(std::nullopt);
    // Points the store away from profile.json, so that a later save does not change this test's
    // profile.
    ng::SettingsStore::getInstance()->setFilePath((scratch_ / "unused.json").string());
    EngineTest::TearDown();
}

}  // namespace nestguard

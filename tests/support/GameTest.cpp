#include "support/GameTest.h"

#include <unistd.h>

#include <string>

#include "engine/store/FileUtils.h"
#include "engine/store/SettingsStore.h"
#include "game/shell/GameApp.h"

void GameTest::SetUp() {
    EngineTest::SetUp();
    std::string pattern = (std::filesystem::temp_directory_path() / "nestguard-XXXXXX").string();
    tempDir_ = mkdtemp(pattern.data());
    ng::SettingsStore::getInstance()->setFilePath(profilePath());
    ng::FileUtils* files = ng::FileUtils::getInstance();
    files->setAssetRoot(NG_SOURCE_DIR "/assets");
    files->setSearchPaths(GameApp::searchPaths());
}

void GameTest::TearDown() {
    ng::SettingsStore::getInstance()->setFilePath((tempDir_ / "unused.json").string());
    std::filesystem::remove_all(tempDir_);
    EngineTest::TearDown();
}

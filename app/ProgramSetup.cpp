#include "app/ProgramSetup.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/Options.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/RandomSource.h"
#include "engine/director/Director.h"
#include "engine/host/PlatformHost.h"
#include "engine/store/FileUtils.h"
#include "engine/store/SettingsStore.h"
#include "game/shell/GameApp.h"

namespace nestguard {

namespace {

// The file whose presence marks a folder as the game's assets.
constexpr const char* kAssetMarker = "monster.xml";
constexpr const char* kDeviceIdFile = "device-id";

// Where the program looks for its assets when not told, in this order. The share folder
// next to the program's own bin folder comes before the configured prefix, so an installed
// tree moved or unpacked elsewhere (a package unpacked into a scratch root) still finds its
// own assets. No path of the build tree is compiled in: the installed program names only
// installed folders.
std::vector<std::string> assetFolderCandidates() {
    std::vector<std::string> folders;
    if (std::string beside = ng::FileUtils::getProgramFolder(); !beside.empty()) {
        folders.push_back(beside + "assets");
        folders.push_back(beside + "../share/nestguard");
    }
    folders.push_back(NESTGUARD_SHARE_ASSETS);
    return folders;
}

// A profile named on the command line is the player's own file: the program makes no folder
// for it, and a file it could not keep is refused at once rather than found out at the first
// credit, when the player's progress is already at stake.
bool checkProfile(const std::string& profile, std::string& error) {
    namespace fs = std::filesystem;
    const fs::path file(profile);
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    std::error_code status;
    if (!fs::is_directory(folder, status)) {
        error = "cannot keep the profile " + profile + ": its folder " + folder.string() +
                " does not exist";
        return false;
    }
    if (fs::is_directory(file, status)) {
        error = "cannot keep the profile " + profile + ": it is a folder";
        return false;
    }
    // Each write goes to a new file beside the profile that then replaces it.
    if (::access(folder.c_str(), W_OK) != 0) {
        error = "cannot keep the profile " + profile + ": its folder " + folder.string() +
                " is not writable (" + std::strerror(errno) + ")";
        return false;
    }
    return true;
}

bool chooseAssets(const Options& options, std::string& error) {
    ng::FileUtils* files = ng::FileUtils::getInstance();
    if (!options.assets.empty()) {
        files->setAssetRoot(options.assets);
        return true;
    }
    std::vector<std::string> candidates = assetFolderCandidates();
    if (files->chooseAssetRoot(candidates, kAssetMarker)) {
        ng::log("nestguard: assets from %s", files->getAssetRoot().c_str());
        return true;
    }
    error = "cannot find the game's assets (looked for " + std::string(kAssetMarker) + " in";
    for (const std::string& folder : candidates) {
        error += " " + folder;
    }
    error += "); give the asset folder with --assets DIR";
    return false;
}

bool checkCoreData(std::string& error) {
    std::optional<std::string> problem = GameApp::findCoreDataProblem();
    if (problem) {
        error = "the game's data in " + ng::FileUtils::getInstance()->getAssetRoot() +
                " is not usable: " + *problem + "; give the asset folder with --assets DIR";
    }
    return !problem;
}

void applyServices(const Options& options) {
    ng::Clock& clock = ng::Clock::getInstance();
    if (options.clock) {
        clock.setFixed(*options.clock);
    }
    // The run's only seeding: every screen draws on from here.
    ng::RandomSource::getInstance().seed(options.seed ? *options.seed
                                                      : static_cast<long>(clock.now()));
}

void installHost() {
    namespace fs = std::filesystem;
    fs::path profile = ng::SettingsStore::getInstance()->getFilePath();
    ng::PlatformHost::install((profile.parent_path() / kDeviceIdFile).string(),
                              [] { ng::Director::getInstance()->end(); });
}

}  // namespace

bool prepareProgram(const Options& options, std::string& error) {
    if (!options.profile.empty()) {
        if (!checkProfile(options.profile, error)) {
            return false;
        }
        ng::SettingsStore::getInstance()->setFilePath(options.profile);
    }
    if (!chooseAssets(options, error) || !checkCoreData(error)) {
        return false;
    }
    applyServices(options);
    installHost();
    return true;
}

GameStart gameStart(const Options& options) {
    GameStart start;
    start.level = options.level;
    start.gallery = options.gallery;
    bool bot = options.autoplay || options.campaignTo.has_value();
    start.language = options.language;
    start.battleSpeed = options.speed ? options.speed : bot ? std::optional<int>(1) : std::nullopt;
    return start;
}

}  // namespace nestguard

/*
 * Gives the fuzz targets one engine per process, drawing at the design size, with silent audio and
 * a private scratch folder for files. The first call to get() builds it, and later inputs reuse
 * it. Targets call startInput() to drop what earlier inputs left behind, then writeScratch() to
 * turn input bytes into a file the engine can load by path.
 */
#include "fuzz/FuzzEngine.h"

#include <SDL_log.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "engine/armature/ArmatureDataManager.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/SilentBackend.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/DesignSize.h"
#include "engine/director/Director.h"
#include "engine/effect/EffectReader.h"
#include "engine/input/EventDispatcher.h"
#include "engine/platform/EngineServices.h"
#include "engine/render/FontCache.h"
#include "engine/store/FileUtils.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/GUIReader.h"
#include "engine/ui/SceneReader.h"
#include "game/foundation/GameServices.h"
#include "game/shell/GameApp.h"

namespace nestguard::fuzz {

namespace {

// Memory where the machine has it: the profile target writes (and syncs) a file per input.
std::string makeScratchFolder() {
    std::filesystem::path base = std::filesystem::exists("/dev/shm")
                                     ? std::filesystem::path("/dev/shm")
                                     : std::filesystem::temp_directory_path();
    std::string pattern = (base / "nestguard-fuzz-XXXXXX").string();
    // mkdtemp overwrites the X's in place, so `pattern` then holds the real folder name.
    if (::mkdtemp(pattern.data()) == nullptr) {
        std::abort();
    }
    // The slash lets callers append a bare file name: scratch_ + "profile.json".
    return pattern + "/";
}

}  // namespace

FuzzEngine& FuzzEngine::get() {
    static FuzzEngine engine;
    return engine;
}

FuzzEngine::FuzzEngine() : scratch_(makeScratchFolder()) {
    // Setting NG_FUZZ_LOG to any value, even an empty one, keeps the normal log output.
    if (std::getenv("NG_FUZZ_LOG") == nullptr) {
        SDL_LogSetAllPriority(SDL_LOG_PRIORITY_CRITICAL);
    }
    services_ = std::make_unique<ng::EngineServices>();
    gameServices_ = std::make_unique<GameServices>();
    ng::FileUtils* files = ng::FileUtils::getInstance();
    files->setAssetRoot(NG_SOURCE_DIR "/assets");
    files->setSearchPaths(GameApp::searchPaths());
    files->setWritablePath(scratch_);
    ng::SettingsStore::getInstance()->setFilePath(scratch_ + "profile.json");
    ng::AudioEngine::getInstance()->setBackend(std::make_unique<ng::SilentBackend>());
    ng::Director* director = ng::Director::getInstance();
    director->setDesignResolutionSize(ng::kDesignSize.width, ng::kDesignSize.height);
    director->setFrameSize(ng::kDesignSize.width, ng::kDesignSize.height);
}

FuzzEngine::~FuzzEngine() {
    // Must come first: startInput reaches the director and readers through their current
    // instances, which the services own.
    startInput();
    gameServices_.reset();
    services_.reset();
    std::error_code ignored;
    // The error_code overload reports failure without throwing, which matters inside a destructor.
    std::filesystem::remove_all(scratch_, ignored);
}

void FuzzEngine::startInput(ParsedFiles parsed) {
    ng::Director* director = ng::Director::getInstance();
    director->reset();
    director->getEventDispatcher()->reset();
    ng::AutoreleasePool::getInstance().clear();
    if (parsed == ParsedFiles::Keep) {
        return;
    }
    // Parses are kept by file name and targets reuse names, so without this a second input written
    // to the same path would get the first one's parse.
    ng::GUIReader::getInstance()->purgeCache();
    ng::SceneReader::getInstance()->purgeCache();
    ng::ArmatureDataManager::getInstance()->removeAll();
    ng::EffectReader::getInstance()->removeAll();
    // The process's font cache outlives every set of services; its text pictures are few in
    // a game but millions of layouts apart here.
    ng::FontCache::getInstance()->clear();
}

std::string FuzzEngine::writeScratch(const std::string& name, std::string_view contents) const {
    std::string path = scratch_ + name;
    // The temporary stream closes at the end of this statement, so the contents are flushed before
    // the path is returned.
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(contents.data(), static_cast<std::streamsize>(contents.size()));
    return path;
}

}  // namespace nestguard::fuzz

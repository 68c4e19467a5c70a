/*
 * Decides which language the player sees and arranges the picture search paths to match. current()
 * asks three sources in turn: the language forced for this run, the stored setting, then the
 * system. usePictures() turns that answer into search paths. choose() calls it after storing,
 * while forceForRun() only sets the override, so the paths follow it at the next usePictures().
 */
#include "game/foundation/GameLanguage.h"

#include <set>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/render/TextureCache.h"
#include "engine/store/FileUtils.h"
#include "engine/store/SettingsStore.h"
#include "engine/store/SystemLocale.h"

namespace nestguard {

namespace {

constexpr const char* kLanguageKey = "language";
// The folder below each search path that holds the English pictures.
constexpr std::string_view kEnglishFolder = "en/";

// Held in memory alone; while it is set, a language stored by choose() does not show.
std::optional<Language> forcedLanguage;

// Codes must match exactly: "EN" gives nothing, and current() then falls back to the system's
// language.
std::optional<Language> fromCode(const std::string& code) {
    if (code == "zh") {
        return Language::Chinese;
    }
    if (code == "en") {
        return Language::English;
    }
    return std::nullopt;
}

// Asked once: the system's languages do not change under a running game.
Language systemLanguage() {
    static const Language language = [] {
        std::vector<std::string> preferred = ng::SystemLocale::preferredLanguages();
        // Only the first preferred language counts: Chinese in second place, or an empty list,
        // gives English.
        return !preferred.empty() && preferred.front() == "zh" ? Language::Chinese
                                                               : Language::English;
    }();
    return language;
}

void logUnknownOnce(const std::string& stored) {
    static std::set<std::string> logged;
    if (logged.insert(stored).second) {
        ng::log(
            "GameLanguage: the profile's language \"%s\" is neither zh nor en; the "
            "system's is shown",
            stored.c_str());
    }
}

bool isEnglishPath(const std::string& path) {
    return path.starts_with(kEnglishFolder);
}

}  // namespace

Language GameLanguage::current() {
    if (forcedLanguage) {
        return *forcedLanguage;
    }
    std::string stored = ng::SettingsStore::getInstance()->getStringForKey(kLanguageKey);
    if (std::optional<Language> chosen = fromCode(stored)) {
        return *chosen;
    }
    if (!stored.empty()) {
        logUnknownOnce(stored);
    }
    return systemLanguage();
}

void GameLanguage::choose(Language language) {
    ng::SettingsStore::getInstance()->setStringForKey(kLanguageKey,
                                                      language == Language::Chinese ? "zh" : "en");
    usePictures();
}

void GameLanguage::forceForRun(std::optional<Language> language) {
    forcedLanguage = language;
}

void GameLanguage::usePictures() {
    ng::FileUtils* files = ng::FileUtils::getInstance();
    std::vector<std::string> paths;
    // The English folders are taken out first, so that repeated calls start from the plain paths
    // and never build "en/en/".
    for (const std::string& path : files->getSearchPaths()) {
        if (!isEnglishPath(path)) {
            paths.push_back(path);
        }
    }
    if (current() == Language::English) {
        std::vector<std::string> english;
        for (const std::string& path : paths) {
            english.push_back(std::string(kEnglishFolder) + path);
        }
        // For the names that carry their folder ("ui/btn_ok.png").
        english.emplace_back(kEnglishFolder);
        // "ui/" and "map/" become "en/ui/", "en/map/", "en/", "ui/", "map/": a picture without an
        // English version is still found in the plain folders behind.
        paths.insert(paths.begin(), english.begin(), english.end());
    }
    if (paths != files->getSearchPaths()) {
        files->setSearchPaths(paths);
        // A picture loaded under its name would hide the other language's of the same name.
        ng::TextureCache::getInstance()->removeAllTextures();
    }
}

}  // namespace nestguard

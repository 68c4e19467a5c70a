#pragma once

#include <optional>

namespace nestguard {

enum class Language { Chinese, English };

// The language of every text and worded picture the player sees.
class GameLanguage {
public:
    // The language the player sees: the run's forced one (--language), else the one chosen in
    // the settings (profile key "language": "zh" or "en"), else the system's (Chinese when it
    // is Chinese, English otherwise).
    static Language current();
    // Stores the player's choice in the profile; the caller redraws what shows.
    static void choose(Language language);

    // The language of this run whatever the profile holds (not stored); none: the usual one.
    static void forceForRun(std::optional<Language> language);
    // Puts the worded pictures of the current language first in the file search paths (the
    // English ones live in "en/" beside the Chinese), and forgets the loaded pictures when
    // that changes them, so that screens made from now on load the right ones.
    static void usePictures();
};

}  // namespace nestguard

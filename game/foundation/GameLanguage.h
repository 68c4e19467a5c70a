#pragma once

namespace nestguard {

enum class Language { Chinese, English };

class GameLanguage {
public:
    // The language the player sees: the run's forced one (--language), else the one chosen in
    // the settings (profile key "language": "zh" or "en"), else the system's (Chinese when it
    // is Chinese, English otherwise).
    static Language current();
    // Stores the player's choice in the profile; the caller redraws what shows.
    static void choose(Language language);
};

}  // namespace nestguard

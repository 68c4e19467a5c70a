#pragma once

#include <optional>

#include "game/foundation/GameLanguage.h"

namespace nestguard {

// What a run of the game starts in, as whoever launches it asks (the program, from its command
// line). The default is the usual start: the splash, then the prologue or the main scene.
struct GameStart {
    // Straight into this battle after the splash's preloading: 0 endless, 1..60, or 500 the
    // prologue (see LoadingScene::isLaunchLevel); none: the usual start.
    std::optional<int> level;
    // The unit gallery (every monster, egg and shot on one screen) in place of the game.
    bool gallery = false;
    // Every battle starts at this speed (1 or 2) whatever the profile holds; none: the
    // player's choice.
    std::optional<int> battleSpeed;
    // Every text in this language whatever the profile or the system says (not stored);
    // none: the player's choice.
    std::optional<Language> language;
};

}  // namespace nestguard

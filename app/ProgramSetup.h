#pragma once

#include <string>

#include "engine/platform/EngineServices.h"
#include "game/foundation/GameServices.h"
#include "game/shell/GameStart.h"
#include "game/shell/ShellNavigator.h"

namespace nestguard {

struct Options;

// What a run owns for its whole length, made before anything else of it and gone after it:
// the engine's services, the game's and the way between the game's screens.
struct ProgramServices {
    ng::EngineServices engine;
    GameServices game;
    ShellNavigator navigator;
};

// Readies the engine's services for a run as the command line asks: the clock and seed, the
// profile file, the asset folder (without --assets the first of: "assets" beside the
// executable, which in a build tree is a link to the checkout's, "../share/nestguard" beside
// it, the install's share folder), and the desktop host, whose device id is kept in
// "device-id" beside the profile. False, with a one-line reason in `error`, when the game
// cannot run: a --profile whose folder is missing or not writable, no asset folder found, or
// its core data missing or broken. Nothing is written before that check, so a refused start
// leaves the profile as it was and writes no device id.
bool prepareProgram(const Options& options, std::string& error);

// What the command line asks the game to start in (--level, --gallery).
GameStart gameStart(const Options& options);

}  // namespace nestguard

#pragma once

#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "game/foundation/GameLanguage.h"

namespace nestguard {

// The program's command line.
struct Options {
    bool help = false;
    // No window: fixed 1/60 s frames, event lines on standard output.
    bool headless = false;
    // In a window: the event lines on standard output as well (headless runs always print them).
    bool events = false;
    // Frames to run; 0: until the game ends (or the window is closed).
    long frames = 0;
    // End after the frame that logged the first event of this kind (one of kEventNames); "":
    // never.
    std::string until;
    std::optional<long> seed;
    // Fixed wall-clock start, from "YYYY-MM-DD HH:MM:SS" in local time.
    std::optional<std::time_t> clock;
    // The settings file; "": the user's data folder.
    std::string profile;
    // The asset folder; "": found by the program itself.
    std::string assets;
    // PNG written after frame `screenshotAt` (headless only); "": none.
    std::string screenshot;
    long screenshotAt = 0;
    // A battle to start in: 0 endless, 1..60, 500 the prologue.
    std::optional<int> level;
    bool autoplay = false;
    // Every battle starts at this speed (1 or 2), whatever the profile holds; none: the
    // player's choice, except for the bots (--autoplay, --campaign-player), which play at 1.
    std::optional<int> speed;
    // Every text in this language for the run (not stored); none: the player's choice, else
    // the system's.
    std::optional<Language> language;
    // The whole game played by the campaign player (see CampaignPlayer) until this level is
    // won: 1..60.
    std::optional<int> campaignTo;
    std::string record;
    std::string replay;
    // A touch script played as the run goes (see TouchScript); "": none.
    std::string script;
    // Open the unit gallery instead of the game.
    bool gallery = false;
    // Print the run's figures on standard error (see RunStats).
    bool stats = false;
    // Draw the map of this level (see LevelMapScene) into `screenshot` instead of playing:
    // 0 the endless bosses, 1..60, 500 the prologue. Implies headless.
    std::optional<int> levelMap;
    std::string levelMapFile;
};

// Reads the arguments after the program name. On a bad command line returns nullopt and
// sets `error` to a one-line reason.
std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error);

// The usage text printed for --help and after a bad command line.
std::string optionsUsage();

}  // namespace nestguard

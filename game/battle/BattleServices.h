#pragma once

namespace ng {
class RandomSource;
}

namespace nestguard {

class GameResources;
class LogSender;

// The process-wide services one battle uses, handed to it once at set-up so that nothing in
// the battle reaches for a singleton on its own. Each helper is given only the service it needs.
struct BattleServices {
    GameResources& resources;  // the data tables and the player's profile
    LogSender& reports;        // the level-won usage report
    ng::RandomSource& random;  // the run's random sequence, every draw of the battle
};

}  // namespace nestguard

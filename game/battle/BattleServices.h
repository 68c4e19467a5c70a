#pragma once

namespace ng {
class RandomSource;
}

namespace nestguard {

class DataTables;
class LogSender;
class PlayerProfile;

// The process-wide services one battle uses, handed to it once at set-up so that nothing in
// the battle reaches for a singleton on its own. Each helper is given only the service it needs.
struct BattleServices {
    PlayerProfile& profile;    // the player's profile
    DataTables& tables;        // the level scripts and balance tables
    LogSender& reports;        // the level-won usage report
    ng::RandomSource& random;  // the run's random sequence, every draw of the battle
};

}  // namespace nestguard

#pragma once

#include <ctime>
#include <optional>
#include <string>

namespace ng {

// The one source of wall-clock time for the game. Windowed play reads the real time; headless
// runs fix it (`--clock`, and the random source's `--seed`) so that a run repeats frame for
// frame: a fixed clock moves only by the frame times the Director hands to `advance`.
// Main thread only.
class Clock {
public:
    // The current instance: the one an `EngineServices` owns while it lives (with none, see
    // `ServiceSlot`).
    static Clock& getInstance();
    // A fresh instance; `getInstance` answers it only once an owner makes it current.
    Clock() = default;

    // Seconds since the epoch: the real time, or the fixed start plus the time advanced.
    std::time_t now() const;

    // From now on time starts at `start` and moves only through `advance`.
    void setFixed(std::time_t start);
    // Back to real time.
    void setReal();
    bool isFixed() const { return fixed_; }
    // Moves a fixed clock on by `dt` seconds (the frame time); ignored on real time and for
    // negative or non-finite steps.
    void advance(double dt);

    // "YYYY-MM-DD HH:MM:SS" read as local time; nullopt unless the text has exactly that
    // form and names an existing date and time.
    static std::optional<std::time_t> parseLocal(const std::string& text);
    // now() as local time, "%Y-%m-%d %H:%M:%S".
    std::string localDateString() const;

private:
    bool fixed_ = false;
    std::time_t start_ = 0;
    double elapsed_ = 0;  // seconds advanced since setFixed
};

}  // namespace ng

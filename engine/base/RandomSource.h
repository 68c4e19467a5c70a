#pragma once

#include <cstdint>
#include <random>

namespace ng {

// The run's one random sequence: seeded once for the run (from `--seed` or the clock), so that
// a run with the same seed and the same touches draws the same numbers in the same order.
// Every range is drawn without bias. The ranges are cut from the engine's output here rather
// than by the standard library's distributions, whose results differ between libraries and
// their versions: the desktop and browser builds, and every compiler the game is built with,
// draw the same numbers from the same seed. Main thread only.
class RandomSource {
public:
    // The current instance: the one an `EngineServices` owns while it lives (with none, see
    // `ServiceSlot`).
    static RandomSource& getInstance();
    // A fresh instance with seed 0; `getInstance` answers it only once an owner makes it
    // current.
    RandomSource();

    // Starts the sequence again from `seed`.
    void seed(long seed);
    long getSeed() const { return seed_; }

    // A whole number in [0, bound), each equally likely; 0 when `bound` is not above 0.
    int below(int bound);
    // A number in [0, 1), evenly spread.
    double fraction();

private:
    // The engine's next number cut to its upper 32 bits.
    std::uint64_t next32();

    long seed_ = 0;
    std::mt19937_64 engine_;
};

}  // namespace ng

#include "engine/base/RandomSource.h"

#include "engine/base/ServiceSlot.h"

namespace ng {

RandomSource& RandomSource::getInstance() {
    return ServiceSlot<RandomSource>::current();
}

RandomSource::RandomSource() {
    seed(0);
}

void RandomSource::seed(long seed) {
    seed_ = seed;
    engine_.seed(static_cast<std::uint64_t>(seed));
}

// Multiply and reject: the high half of a 32-bit draw times the bound is the value; the few
// draws whose low half falls below 2^32 mod bound would favour some values and are drawn again.
int RandomSource::below(int bound) {
    if (bound <= 0) {
        return 0;
    }
    const auto range = static_cast<std::uint32_t>(bound);
    const std::uint32_t rejectBelow = static_cast<std::uint32_t>(-range) % range;
    std::uint64_t product = 0;
    do {
        product = next32() * range;
    } while (static_cast<std::uint32_t>(product) < rejectBelow);
    return static_cast<int>(product >> 32);
}

double RandomSource::fraction() {
    // The top 53 bits, a double's precision, each value k standing for k / 2^53.
    return static_cast<double>(engine_() >> 11) * 0x1.0p-53;
}

std::uint64_t RandomSource::next32() {
    return engine_() >> 32;
}

}  // namespace ng

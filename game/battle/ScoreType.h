#pragma once

#include <cstdint>

namespace nestguard {

// Which result dialog a battle shows. The values are fixed.
enum class ScoreType : std::int32_t {
    Win = 0,      // a level won
    Loss = 1,     // a level lost: nothing is credited
    Endless = 2,  // an endless run over
    Pause = 3,    // the pause dialog, on its own pushed scene
};

}  // namespace nestguard

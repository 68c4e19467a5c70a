#pragma once

namespace nestguard {

// The font of every text label the game creates itself.
inline constexpr const char* kGameFont = "微软雅黑";

}  // namespace nestguard

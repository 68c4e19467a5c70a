#pragma once

#include "engine/base/Size.h"

namespace ng {

// The screen the game is laid out for, in design points: its height always fills the output
// and the visible width follows the output's aspect ratio. Also the size of a headless frame
// and of a window when it opens, in pixels.
inline constexpr Size kDesignSize{1136, 640};

}  // namespace ng

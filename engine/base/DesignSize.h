#pragma once

#include "engine/base/Size.h"

namespace ng {

// The screen the game is laid out for, in design points: fitted whole and centred on every
// output (`Letterbox`). Also the size of a headless frame and of a window when it opens (where
// the display has room), in pixels.
inline constexpr Size kDesignSize{1136, 640};

}  // namespace ng

#pragma once

namespace ng {

// The life of a touch: one Began, any number of Moved, then Ended (lifted) or Cancelled
// (taken away by the system).
enum class TouchPhase { Began, Moved, Ended, Cancelled };

}  // namespace ng

#pragma once

namespace ng {

// Keys the game listens for; the desktop maps Escape to Back, as a phone's back key.
enum class KeyCode { Unknown, Back, Menu, Enter, Space, Other };

}  // namespace ng

#pragma once

// The runner of the game in a window: the page's canvas in a browser build, an SDL window
// on the desktop. Both take the same Config and are run the same way.
#ifdef __EMSCRIPTEN__
#include "engine/platform/BrowserRunner.h"
namespace ng {
using WindowRunner = BrowserRunner;
}
#else
#include "engine/platform/DesktopRunner.h"
namespace ng {
using WindowRunner = DesktopRunner;
}
#endif

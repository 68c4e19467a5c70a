#pragma once

// The host methods of this build: the page's in a browser build, the desktop's otherwise.
// Both are installed the same way.
#ifdef __EMSCRIPTEN__
#include "engine/host/BrowserHost.h"
namespace ng {
using PlatformHost = BrowserHost;
}
#else
#include "engine/host/DesktopHost.h"
namespace ng {
using PlatformHost = DesktopHost;
}
#endif

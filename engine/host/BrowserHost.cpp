/*
 * Installs the browser's host methods by letting DesktopHost register its full set and then
 * registering showAdvert and exitGame again under the same keys, so that these two reach functions
 * on the page's Module object.
 */
#include "engine/host/BrowserHost.h"

#include <emscripten.h>

#include <utility>

#include "engine/base/Log.h"
#include "engine/host/DesktopHost.h"
#include "engine/host/HostBridge.h"

namespace ng {

namespace {

constexpr const char* kHostClass = "HostActivity";
constexpr const char* kVoidSignature = "()V";

// clang-format off
EM_JS(int, pageShowsAdvert, (), {
    if (!Module.showAdvert) return 0;
    Module.showAdvert();
    return 1;
});
EM_JS(void, tellPageOfExit, (), {
    if (Module.exitGame) Module.exitGame();
});
// clang-format on

}  // namespace

void BrowserHost::install(std::string deviceIdPath, std::function<void()> onExit) {
    // Has to run first: a later registration replaces an earlier one, so the other order would put
    // the desktop's two methods back over the page's. Its exit handler can be null because
    // exitGame is replaced below.
    DesktopHost::install(std::move(deviceIdPath), nullptr);
    HostBridge::registerVoidMethod(kHostClass, "showAdvert", kVoidSignature, [] {
        if (pageShowsAdvert() == 0) {
            log("BrowserHost: the page shows no adverts");
        }
    });
    HostBridge::registerVoidMethod(kHostClass, "exitGame", kVoidSignature,
                                   [onExit = std::move(onExit)] {
                                       tellPageOfExit();
                                       if (onExit) {
                                           onExit();
                                       }
                                   });
}

}  // namespace ng

#include "engine/store/StorageSync.h"

#include <emscripten.h>

namespace ng {

void StorageSync::fileWritten() {
    // The page mounts the persistent folder and keeps the copy's state (web/shell.html);
    // without that page there is nothing to copy to. A refused copy is the page's to show:
    // the player learns that progress is not kept.
    // clang-format off
    EM_ASM({
        var sync = Module.nestguardStorage;
        if (!sync) return;
        if (sync.running) { sync.again = true; return; }
        sync.running = true;
        var copy = function() {
            FS.syncfs(false, function(error) {
                if (error) {
                    var reason = "the profile was not saved: " + error;
                    if (Module.nestguardStorageRefused) Module.nestguardStorageRefused(reason);
                    else console.error("nestguard: " + reason);
                }
                if (sync.again) { sync.again = false; copy(); return; }
                sync.running = false;
                sync.copies = (sync.copies || 0) + 1;
            });
        };
        copy();
    });
    // clang-format on
}

}  // namespace ng

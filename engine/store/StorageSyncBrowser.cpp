#include "engine/store/StorageSync.h"

#include <emscripten.h>

namespace ng {

void StorageSync::fileWritten() {
    // The page mounts the persistent folder and makes the copies (web/shell.html): it keeps
    // them in order, keeps a tab another tab has overtaken from writing, and tells the player
    // when storage is refused. Without that page there is nothing to copy to.
    // clang-format off
    EM_ASM({
        if (Module.nestguardStorage) Module.nestguardStorage.fileWritten();
    });
    // clang-format on
}

}  // namespace ng

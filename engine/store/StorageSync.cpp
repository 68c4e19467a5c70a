#include "engine/store/StorageSync.h"

namespace ng {

void StorageSync::fileWritten() {
    // Written files were synced to disk before they took their names: nothing is left to do.
}

}  // namespace ng

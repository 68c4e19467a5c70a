#pragma once

namespace ng {

// Makes a file the game has just written last beyond the run. On the desktop the write itself
// did (it was synced to disk); in a browser build the files live in memory and the page copies
// them to its persistent storage (IndexedDB) in the background, one copy at a time, with a
// copy asked for while one runs made after it.
class StorageSync {
public:
    static void fileWritten();
};

}  // namespace ng

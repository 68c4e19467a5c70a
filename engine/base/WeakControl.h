#pragma once

namespace ng {

// Shared between an object and its weak handles: `alive` turns false when the object dies,
// and the block itself lives on while any handle still points at it.
struct WeakControl {
    unsigned handles = 0;
    bool alive = true;

    void acquire() { ++handles; }
    void drop() {
        if (--handles == 0 && !alive) {
            delete this;
        }
    }
};

}  // namespace ng

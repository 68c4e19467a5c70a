#pragma once

namespace ng {

// Shared between an object and its weak handles: `alive` turns false when the object dies,
// and the block itself lives on while any handle still points at it.
struct WeakControl {
    unsigned handles = 0;
    bool alive = true;

    void acquire() { ++handles; }
    // GCC 12 inlines two handles' drops one after the other and, not knowing that the first
    // cannot reach zero while the second still counts, reports the second as a use after free.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuse-after-free"
#endif
    void drop() {
        if (--handles == 0 && !alive) {
            delete this;
        }
    }
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
};

}  // namespace ng

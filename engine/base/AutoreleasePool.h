#pragma once

#include <vector>

namespace ng {

class Ref;

// Holds the references handed over by `Ref::autorelease` until the end of the frame.
class AutoreleasePool {
public:
    // The current instance: the one an `EngineServices` owns while it lives (with none, see
    // `ServiceSlot`).
    static AutoreleasePool& getInstance();

    void addObject(Ref* object);
    // Releases every object added so far; objects autoreleased while draining wait for the
    // next drain.
    void clear();
    bool contains(const Ref* object) const;
    std::size_t size() const { return objects_.size(); }

private:
    std::vector<Ref*> objects_;
};

}  // namespace ng

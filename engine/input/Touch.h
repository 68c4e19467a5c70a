#pragma once

#include "engine/base/Ref.h"
#include "engine/base/Vec2.h"

namespace ng {

// One finger on the screen, from "began" to "ended" or "cancelled". Locations are design
// points, origin bottom left. The dispatcher keeps one Touch per finger id for the whole
// gesture, so a listener may hold on to it between events.
class Touch : public Ref {
public:
    // A new touch that began at `location`: start, previous and current location all equal.
    static Touch* create(int id, Vec2 location);

    int getId() const { return id_; }
    Vec2 getLocation() const { return location_; }
    Vec2 getPreviousLocation() const { return previous_; }
    Vec2 getStartLocation() const { return start_; }
    // Movement since the previous event of this touch.
    Vec2 getDelta() const { return location_ - previous_; }

    // The finger is now at `location`; the old location becomes the previous one.
    void moveTo(Vec2 location);

private:
    Touch(int id, Vec2 location);

    int id_;
    Vec2 location_;
    Vec2 previous_;
    Vec2 start_;
};

}  // namespace ng

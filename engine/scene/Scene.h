#pragma once

#include "engine/scene/Node.h"

namespace ng {

// The root of a screen: fills the visible area.
class Scene : public Node {
public:
    static Scene* create();
    bool init() override;

    // The name the event log gives this scene: the class of its main layer (its first child),
    // or of the scene itself when it has no children.
    virtual std::string describe() const;
};

}  // namespace ng

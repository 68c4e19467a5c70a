#pragma once

#include "engine/scene/Node.h"

namespace ng {

// A full-screen node that screens derive from; it fills the visible area from (0, 0).
class Layer : public Node {
public:
    static Layer* create();
    bool init() override;
};

}  // namespace ng

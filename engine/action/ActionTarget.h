#pragma once

#include <cstdint>
#include <string>

#include "engine/base/Color3B.h"
#include "engine/base/Vec2.h"

namespace ng {

struct WeakControl;

// What an action changes: the scene graph's nodes implement it, so that actions need not know
// the scene graph. Units are those of a node: design points in the parent's space, degrees
// (positive turns clockwise on screen), opacity 0-255.
class ActionTarget {
public:
    virtual ~ActionTarget() = default;

    virtual Vec2 getPosition() const = 0;
    virtual void setPosition(Vec2 position) = 0;
    virtual float getRotation() const = 0;
    virtual void setRotation(float degrees) = 0;
    virtual float getScaleX() const = 0;
    virtual float getScaleY() const = 0;
    virtual void setScale(float sx, float sy) = 0;
    virtual bool isVisible() const = 0;
    virtual void setVisible(bool visible) = 0;
    virtual std::uint8_t getOpacity() const = 0;
    virtual void setOpacity(std::uint8_t opacity) = 0;
    virtual Color3B getColor() const = 0;
    virtual void setColor(Color3B color) = 0;
    // The target may be destroyed by this (its last reference was its parent's).
    virtual void removeFromParentAndCleanup(bool cleanup) = 0;
    // For log lines.
    virtual const std::string& getName() const = 0;
    // The block that weak handles to the target share: the action manager holds its targets
    // weakly, so that one destroyed without clean-up drops out instead of dangling.
    virtual WeakControl* weakControl() = 0;

protected:
    ActionTarget() = default;
    ActionTarget(const ActionTarget&) = default;
    ActionTarget& operator=(const ActionTarget&) = default;
};

}  // namespace ng

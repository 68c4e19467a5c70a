#pragma once

#include <cstdint>
#include <string>

#include "engine/base/AffineTransform.h"
#include "engine/base/Color3B.h"
#include "engine/base/Rect.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Size.h"
#include "engine/scene/Sprite.h"

namespace ng {

class Renderer;

// One picture a widget draws as part of itself (a button face, a panel background). It is not
// a child node, so it never shows up in lookups, child lists or copies of the widget.
class WidgetPicture {
public:
    // Shows the picture called `name`; "" shows nothing. A missing picture logs a line (once,
    // through the texture cache) and shows nothing. Returns whether a picture is shown.
    bool load(const std::string& name);
    const std::string& getName() const { return name_; }
    bool isEmpty() const;
    // The picture's own size in design points; (0, 0) when empty.
    Size getSize() const;

    // Draws the picture stretched over `area`, a rectangle in the widget's content space.
    void draw(Renderer& renderer, const AffineTransform& toWorld, std::uint8_t opacity,
              Color3B color, const Rect& area);
    // Draws the left (or, `fromRight`, the right) `fraction` (0..1) of the picture, unstretched,
    // with its full extent placed at `area` (loading bars).
    void drawPart(Renderer& renderer, const AffineTransform& toWorld, std::uint8_t opacity,
                  Color3B color, const Rect& area, float fraction, bool fromRight);

private:
    std::string name_;
    RefPtr<Sprite> sprite_;
};

}  // namespace ng

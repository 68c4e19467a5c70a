#pragma once

#include "engine/base/Size.h"
#include "engine/base/Vec2.h"

namespace ng {

// Where the design screen sits on an output of another shape: scaled as large as it fits,
// whole, and centred, so that a wide output has bars of equal width left and right and a tall
// one bars of equal height above and below. The scale is the one both ways (pictures are never
// stretched); the box is in whole pixels, from the output's top left, and the bars are what
// lies outside it. The renderer draws through it and the input maps touches back through it,
// so that a touch lands on what is drawn under it.
struct Letterbox {
    // Output pixels per design point.
    float scale = 1;
    // The design screen's box on the output, in pixels from the top left.
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    // `design` fitted into `output` (pixels); an empty output gets the design screen at scale 1.
    static Letterbox fit(Size design, Size output);

    // A design point (origin bottom left) to output pixels (origin top left). The design
    // screen's bottom left corner is a whole pixel's corner, as the output's is when it fills.
    Vec2 toPixels(Vec2 point) const {
        return {static_cast<float>(x) + point.x * scale,
                static_cast<float>(y + height) - point.y * scale};
    }
    // Output pixels back to design points; pixels in the bars map outside the design screen.
    Vec2 toDesign(Vec2 pixels) const {
        return {(pixels.x - static_cast<float>(x)) / scale,
                (static_cast<float>(y + height) - pixels.y) / scale};
    }
};

}  // namespace ng

/*
 * Finds the scale and whole-pixel box that show a design screen undistorted on an output, which
 * toPixels and toDesign then apply.
 */
#include "engine/base/Letterbox.h"

#include <algorithm>
#include <cmath>

namespace ng {

Letterbox Letterbox::fit(Size design, Size output) {
    if (design.width <= 0 || design.height <= 0 || output.width <= 0 || output.height <= 0) {
        return {1, 0, 0, static_cast<int>(design.width), static_cast<int>(design.height)};
    }
    Letterbox box;
    box.scale = std::min(output.width / design.width, output.height / design.height);
    // The side that fills keeps the output's own pixel count, so no rounding opens a bar there.
    bool heightFills = output.width / design.width >= output.height / design.height;
    // A 960x640 design on a 1920x1080 output has ratios 2 and 1.6875, so the height fills: width
    // is 960 * 1.6875 = 1620 and x is (1920 - 1620) / 2 = 150.
    box.width = heightFills ? static_cast<int>(std::lround(design.width * box.scale))
                            : static_cast<int>(output.width);
    box.height = heightFills ? static_cast<int>(output.height)
                             : static_cast<int>(std::lround(design.height * box.scale));
    box.x = (static_cast<int>(output.width) - box.width) / 2;
    box.y = (static_cast<int>(output.height) - box.height) / 2;
    return box;
}

}  // namespace ng

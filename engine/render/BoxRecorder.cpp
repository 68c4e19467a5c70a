#include "engine/render/BoxRecorder.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Texture.h"

namespace ng {

void BoxRecorder::measureFor(const Renderer& like) {
    width_ = like.pixelWidth();
    height_ = like.pixelHeight();
    scale_ = like.designScale();
    area_.clear();
}

void BoxRecorder::drawQuad(const Texture& texture, const Rect&, const Vec2 corners[4],
                           Color4B tint) {
    // A picture that shows nothing is not drawn (SdlRenderer) and needs no darkness.
    if (tint.a > 0 && !texture.isClear()) {
        add(corners);
    }
}

void BoxRecorder::drawSolid(const Vec2 corners[4], Color4B color) {
    if (color.a > 0) {
        add(corners);
    }
}

void BoxRecorder::add(const Vec2 corners[4]) {
    Extent extent = Extent::of(corners);
    // Rows counted up from the bottom, as design points run; only the output's own pixels.
    PixelBox box{static_cast<int>(std::floor(extent.low.x * scale_)),
                 static_cast<int>(std::floor(extent.low.y * scale_)),
                 static_cast<int>(std::ceil(extent.high.x * scale_)),
                 static_cast<int>(std::ceil(extent.high.y * scale_))};
    area_.add(box.intersection({0, 0, width_, height_}));
}

std::vector<Rect> BoxRecorder::takeBoxes() {
    std::vector<Rect> boxes;
    for (const PixelBox& box : area_.takeDisjoint()) {
        boxes.push_back(
            {box.left / scale_, box.top / scale_, box.width() / scale_, box.height() / scale_});
    }
    return boxes;
}

}  // namespace ng

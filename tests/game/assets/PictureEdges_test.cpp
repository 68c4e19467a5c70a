// Soft pictures drawn over a scene (clouds, glows) fade out before their own edges: a puff cut
// by the picture's border shows as a straight line across the sky.

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/render/Texture.h"

namespace nestguard {

namespace {

// The most a border pixel of a soft picture may cover, of 255: invisible on any background.
constexpr int kBorderAlphaAtMost = 6;

TEST(PictureEdges, SoftPicturesAreClearAtTheirBorders) {
    for (const char* picture : {"publish/mainscene/cloud.png", "ui/light2.png"}) {
        SCOPED_TRACE(picture);
        std::string path = std::string(NG_SOURCE_DIR "/assets/") + picture;
        auto texture = ng::Texture::fromSurface(IMG_Load(path.c_str()), picture);
        ASSERT_NE(texture, nullptr);
        int width = texture->getPixelsWide();
        int height = texture->getPixelsHigh();
        int worst = 0;
        std::string where;
        auto look = [&](int x, int y) {
            int alpha = texture->pixelAt(x, y).a;
            if (alpha > worst) {
                worst = alpha;
                where = std::string("(")
                            .append(std::to_string(x))
                            .append(", ")
                            .append(std::to_string(y))
                            .append(")");
            }
        };
        for (int y = 0; y < height; ++y) {
            look(0, y);
            look(width - 1, y);
        }
        for (int x = 0; x < width; ++x) {
            look(x, 0);
            look(x, height - 1);
        }
        EXPECT_LE(worst, kBorderAlphaAtMost) << "alpha " << worst << " at " << where;
    }
}

}  // namespace

}  // namespace nestguard

/*
 * Checks the arithmetic that pairs a part of a picture with the box it fills: cutting, clipping to
 * the texture, flipping and skipping what cannot be seen. Source rectangles count rows downwards
 * and boxes have y up, so the top of a box belongs to the smallest source y. Draw calls go to
 * RecordingRenderer, which keeps the corners for comparison, so no graphics back end is needed.
 */
#include "engine/render/TexturedQuad.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

namespace nestguard {

using ng::Rect;
using ng::TexturedQuad;
using ng::Vec2;

namespace {

// Remembers the quads it is asked to draw.
class RecordingRenderer : public ng::Renderer {
public:
    struct Quad {
        Rect source;
        Vec2 corners[4];
    };
    std::vector<Quad> quads;

    int pixelWidth() const override { return 1136; }
    int pixelHeight() const override { return 640; }
    float designScale() const override { return 1; }
    void beginFrame(ng::Color4B) override {}
    void drawQuad(const ng::Texture&, const Rect& source, const Vec2 corners[4],
                  ng::Color4B) override {
        // Copies the four corners, because the caller's array need not outlive the call.
        quads.push_back({source, {corners[0], corners[1], corners[2], corners[3]}});
    }
    void drawSolid(const Vec2[4], ng::Color4B) override {}
    void endFrame() override {}
    std::shared_ptr<ng::Texture> createTarget(int, int) override { return nullptr; }
    void beginTarget(ng::Texture&, ng::Color4B) override {}
    void endTarget() override {}
};

TEST(TexturedQuad, PartsCutTheSourceToMatchTheBox) {
    // A 100 x 50 source shown over a 200 x 100 box (twice its size).
    const TexturedQuad whole{{10, 20, 100, 50}, {0, 0, 200, 100}};
    struct Case {
        const char* what;
        bool flipX, flipY;
        // Fractions of the box, from its left edge and from its bottom edge.
        float x0, x1, y0, y1;
        Rect source, box;
    };
    // The right quarter starts at source x 10 + 0.75 * 100 = 85 and at box x 0.75 * 200 = 150.
    // With a flip the box is cut as before but the source from its other end: the mirrored left
    // half shows source columns from 60, and the upside-down bottom half shows the first rows,
    // from 20.
    const Case cases[] = {
        {"left half", false, false, 0, 0.5f, 0, 1, {10, 20, 50, 50}, {0, 0, 100, 100}},
        {"right quarter", false, false, 0.75f, 1, 0, 1, {85, 20, 25, 50}, {150, 0, 50, 100}},
        // The box's bottom is the source's last rows.
        {"bottom half", false, false, 0, 1, 0, 0.5f, {10, 45, 100, 25}, {0, 0, 200, 50}},
        {"left half, mirrored", true, false, 0, 0.5f, 0, 1, {60, 20, 50, 50}, {0, 0, 100, 100}},
        {"bottom half, upside down",
         false,
         true,
         0,
         1,
         0,
         0.5f,
         {10, 20, 100, 25},
         {0, 0, 200, 50}},
    };
    for (const Case& c : cases) {
        TexturedQuad quad = whole;
        quad.flippedX = c.flipX;
        quad.flippedY = c.flipY;
        TexturedQuad cut = quad.part(c.x0, c.x1, c.y0, c.y1);
        EXPECT_EQ(cut.source, c.source) << c.what;
        EXPECT_EQ(cut.box, c.box) << c.what;
    }
}

TEST(TexturedQuad, ClippingToTheTextureShrinksTheBoxWithTheSource) {
    // A 70 x 80 rectangle of a 35 x 40 picture: only its top-left quarter exists.
    const TexturedQuad oversized{{0, 0, 70, 80}, {0, 0, 70, 80}};
    TexturedQuad clipped = oversized.clippedToTexture(35, 40);
    EXPECT_EQ(clipped.source, (Rect{0, 0, 35, 40}));
    // The part that exists is the top left, so with y up the box keeps its upper half and its y
    // becomes 80 - 40 = 40.
    EXPECT_EQ(clipped.box, (Rect{0, 40, 35, 40}));

    TexturedQuad mirrored = oversized;
    mirrored.flippedX = true;
    // Mirrored, the existing left columns appear on the right, so the box starts at x 35 instead
    // of 0.
    EXPECT_EQ(mirrored.clippedToTexture(35, 40).box, (Rect{35, 40, 35, 40}));

    const TexturedQuad inside{{5, 5, 10, 10}, {0, 0, 10, 10}};
    EXPECT_EQ(inside.clippedToTexture(35, 40).box, inside.box);
    // The source begins at 5, beyond a texture 3 pixels wide and high, so nothing of it remains.
    EXPECT_TRUE(inside.clippedToTexture(3, 3).isEmpty());
}

TEST(TexturedQuad, FlipsReorderTheCornersTheSourceLandsOn) {
    ng::Texture texture(10, 10, 1, "t");
    const Vec2 bl{0, 0}, br{10, 0}, tr{10, 20}, tl{0, 20};
    struct Case {
        bool flipX, flipY;
        Vec2 expected[4];
    };
    // Each row lists where the source's bottom-left, bottom-right, top-right and top-left corners
    // land. flipX swaps left and right, flipY swaps bottom and top, and both together amount to a
    // half turn.
    const Case cases[] = {
        {false, false, {bl, br, tr, tl}},
        {true, false, {br, bl, tl, tr}},
        {false, true, {tl, tr, br, bl}},
        {true, true, {tr, tl, bl, br}},
    };
    for (const Case& c : cases) {
        RecordingRenderer renderer;
        TexturedQuad{{0, 0, 10, 10}, {0, 0, 10, 20}, c.flipX, c.flipY}.draw(
            renderer, texture, ng::AffineTransform::identity(), {255, 255, 255, 255});
        // Stops the test before quads[0] is read from an empty list.
        ASSERT_EQ(renderer.quads.size(), 1u);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(renderer.quads[0].corners[i], c.expected[i])
                << "flipX " << c.flipX << " flipY " << c.flipY << " corner " << i;
        }
    }
}

TEST(TexturedQuad, InvisibleQuadsAreNotSent) {
    ng::Texture texture(10, 10, 1, "t");
    RecordingRenderer renderer;
    // Either reason is enough alone: here the box has an area but the colour's alpha is 0, and on
    // the next line the colour is opaque but the box has no width.
    TexturedQuad{{0, 0, 10, 10}, {0, 0, 10, 10}}.draw(renderer, texture, {}, {255, 0, 0, 0});
    TexturedQuad{{0, 0, 10, 10}, {0, 0, 0, 10}}.draw(renderer, texture, {}, {255, 0, 0, 255});
    EXPECT_TRUE(renderer.quads.empty());
}

}  // namespace

}  // namespace nestguard

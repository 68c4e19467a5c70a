#include "engine/render/SdlRenderer.h"

#include <gtest/gtest.h>

#include <SDL_image.h>

#include <functional>
#include <memory>
#include <utility>

#include "engine/render/BoxRecorder.h"
#include "engine/render/NullRenderer.h"
#include "support/RenderTestKit.h"
#include "support/ScratchFolder.h"

namespace nestguard {

using ng::SdlRenderer;
using ng::Vec2;
using rendertest::at;
using rendertest::describe;
using rendertest::differingPixels;
using rendertest::kBlack;
using rendertest::kBlue;
using rendertest::kRed;
using rendertest::near;

namespace {

// Fills the whole surface first and then paints the top-left quarter over it, so a flip or turn
// can be seen in the result. For 20 x 20 the quarter is columns and rows 0 to 9. Passing the same
// colour twice gives a plain texture.
std::shared_ptr<ng::Texture> solidTexture(int w, int h, ng::Color4B fill, ng::Color4B topLeft) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, fill.r, fill.g, fill.b, fill.a));
    SDL_Rect quarter{0, 0, w / 2, h / 2};
    SDL_FillRect(s, &quarter, SDL_MapRGBA(s->format, topLeft.r, topLeft.g, topLeft.b, topLeft.a));
    return ng::Texture::fromSurface(s, "solid");
}

// The corners of the axis-aligned rectangle x, y, w, h in design points.
struct Box {
    // In the order bottom left, bottom right, top right, top left, with y up. The picture's own
    // corners are laid on them in that order, so reordering them flips the picture.
    Vec2 corners[4];
    Box(float x, float y, float w, float h)
        : corners{{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}} {}
};

void drawWhole(ng::Renderer& renderer, const ng::Texture& texture, const Box& box,
               ng::Color4B tint = {255, 255, 255, 255}) {
    // The source rectangle is in the texture's pixels, not in design points.
    ng::Rect source{0, 0, static_cast<float>(texture.getPixelsWide()),
                    static_cast<float>(texture.getPixelsHigh())};
    renderer.drawQuad(texture, source, box.corners, tint);
}

TEST(SdlRenderer, PlacesQuadsInDesignPointsWithYUpAt640PointsHigh) {
    auto texture = solidTexture(20, 20, kRed, kBlue);
    for (int height : {640, 1280}) {
        // Multiplying before dividing matters in integers: 1280 * 1136 / 640 is 2272, while 1136 /
        // 640 alone would be cut to 1. Both outputs are therefore 1136 points wide.
        auto renderer = SdlRenderer::createSoftware(height * 1136 / 640, height);
        ASSERT_NE(renderer, nullptr);
        EXPECT_FLOAT_EQ(renderer->designScale(), height / 640.0f);
        renderer->beginFrame(kBlack);
        // Covers x 100 to 140 and y 50 to 90, with the blue quarter at x 100 to 120 and y 70 to
        // 90. The probes below hold at both heights because they are in points as well.
        drawWhole(*renderer, *texture, Box(100, 50, 40, 40));
        renderer->endFrame();
        auto frame = renderer->captureFrame();
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->getPixelsHigh(), height);
        struct Probe {
            Vec2 point;
            ng::Color4B expected;
        };
        const Probe probes[] = {
            {{130, 60}, kRed},     // bottom right of the picture
            {{110, 80}, kBlue},    // its top-left quarter ends up at the top left on screen
            {{95, 60}, kBlack},    // left of it
            {{130, 95}, kBlack},   // above it
            {{130, 45}, kBlack},   // below it
            {{130, 590}, kBlack},  // where it would be without the y flip
        };
        for (const Probe& p : probes) {
            EXPECT_TRUE(near(at(*frame, p.point), p.expected))
                << "height " << height << " at (" << p.point.x << ", " << p.point.y
                << "): " << describe(at(*frame, p.point));
        }
    }
}

// On an output of another shape the design screen sits whole in the middle; a picture that
// reaches past the design screen (as the home screen's drifting cloud does) and a flat quad
// over everything leave the bars black, drawn either way SDL's software renderer draws.
TEST(SdlRenderer, DrawsTheDesignScreenCentredAndNothingInTheBars) {
    struct Case {
        int w, h;
        int x, y, boxW, boxH;  // the design screen's box in pixels from the top left
    };
    const Case cases[] = {
        {1280, 400, 285, 0, 710, 400},  // wide: bars left and right
        {600, 1000, 0, 331, 600, 338},  // tall: bars above and below
        {1136, 640, 0, 0, 1136, 640},
    };
    auto texture = solidTexture(20, 20, kRed, kRed);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        auto renderer = SdlRenderer::createSoftware(c.w, c.h);
        ASSERT_NE(renderer, nullptr);
        renderer->beginFrame(kBlack);
        drawWhole(*renderer, *texture, Box(-300, -300, 1736, 1240));    // upright: a copy
        renderer->drawSolid(Box(-300, 500, 1736, 400).corners, kBlue);  // a flat fill
        renderer->endFrame();
        auto frame = renderer->captureFrame();
        ASSERT_NE(frame, nullptr);
        ASSERT_EQ(frame->getPixelsWide(), c.w);
        // Just inside each edge of the box, and just outside it where there is a bar.
        int right = c.x + c.boxW - 1;
        int bottom = c.y + c.boxH - 1;
        EXPECT_TRUE(near(frame->pixelAt(c.x, bottom), kRed))
            << describe(frame->pixelAt(c.x, bottom));
        EXPECT_TRUE(near(frame->pixelAt(right, bottom), kRed));
        EXPECT_TRUE(near(frame->pixelAt(c.x, c.y), kBlue)) << describe(frame->pixelAt(c.x, c.y));
        EXPECT_TRUE(near(frame->pixelAt(right, c.y), kBlue));
        if (c.x > 0) {
            EXPECT_TRUE(near(frame->pixelAt(c.x - 1, c.y + 10), kBlack));
            EXPECT_TRUE(near(frame->pixelAt(right + 1, c.y + 10), kBlack));
            EXPECT_TRUE(near(frame->pixelAt(right + 1, bottom), kBlack));
        }
        if (c.y > 0) {
            EXPECT_TRUE(near(frame->pixelAt(c.x + 10, c.y - 1), kBlack))
                << describe(frame->pixelAt(c.x + 10, c.y - 1));
            EXPECT_TRUE(near(frame->pixelAt(c.x + 10, bottom + 1), kBlack));
            EXPECT_TRUE(near(frame->pixelAt(c.x + 10, 0), kBlack));
        }
    }
}

TEST(SdlRenderer, TintsAndFadesTexturesAndBlendsSolids) {
    auto white = solidTexture(8, 8, {255, 255, 255, 255}, {255, 255, 255, 255});
    auto renderer = SdlRenderer::createSoftware(1136, 640);
    renderer->beginFrame(kBlack);
    drawWhole(*renderer, *white, Box(0, 0, 50, 50), {0, 255, 0, 255});
    // Alpha 128 over black leaves 255 * 128 / 255 = 128 of red, and the frame itself stays opaque.
    drawWhole(*renderer, *white, Box(100, 0, 50, 50), {255, 0, 0, 128});
    renderer->drawSolid(Box(200, 0, 50, 50).corners, {0, 0, 255, 255});
    // A solid with alpha 0 over the blue one must leave the blue as it was.
    renderer->drawSolid(Box(200, 0, 50, 50).corners, {255, 255, 255, 0});
    renderer->endFrame();
    auto frame = renderer->captureFrame();
    EXPECT_TRUE(near(at(*frame, {25, 25}), {0, 255, 0, 255})) << describe(at(*frame, {25, 25}));
    EXPECT_TRUE(near(at(*frame, {125, 25}), {128, 0, 0, 255})) << describe(at(*frame, {125, 25}));
    EXPECT_TRUE(near(at(*frame, {225, 25}), kBlue)) << describe(at(*frame, {225, 25}));
}

// A square of side `side` around `centre`, turned by 45 degrees (so that software drawing
// makes triangles of it too).
struct Diamond {
    // Counter-clockwise from the lowest corner. Half the diagonal is the side times 0.7071, so a
    // side of 8 reaches about 5.7 points from the centre and diamonds 20 points apart do not
    // touch.
    Vec2 corners[4];
    Diamond(Vec2 centre, float side)
        : corners{centre + Vec2{0, -side * 0.7071f}, centre + Vec2{side * 0.7071f, 0},
                  centre + Vec2{0, side * 0.7071f}, centre + Vec2{-side * 0.7071f, 0}} {}
};

// Quads of different sizes: each is seen for the first time, so none is a copy of a picture
// made of it.
TEST(SdlRenderer, BatchesConsecutiveTurnedQuadsOfOneTexture) {
    auto a = solidTexture(4, 4, kRed, kRed);
    auto b = solidTexture(4, 4, kBlue, kBlue);
    ng::Rect whole{0, 0, 4, 4};
    auto renderer = SdlRenderer::createSoftware(1136, 640);
    renderer->beginFrame(kBlack);
    for (int i = 0; i < 10; ++i) {
        renderer->drawQuad(*a, whole, Diamond({20.0f + i * 20, 20}, 8.0f + i).corners,
                           rendertest::kWhite);
    }
    renderer->endFrame();
    EXPECT_EQ(renderer->getDrawCalls(), 1);

    renderer->beginFrame(kBlack);
    for (int i = 0; i < 4; ++i) {
        renderer->drawQuad(i % 2 == 0 ? *a : *b, whole,
                           Diamond({20.0f + i * 20, 20}, 20.0f + i).corners, rendertest::kWhite);
    }
    renderer->endFrame();
    EXPECT_EQ(renderer->getDrawCalls(), 4);
    EXPECT_TRUE(near(at(*renderer->captureFrame(), {80, 20}), kBlue));
}

// SDL's software renderer drawing into a window of SDL's dummy video driver, as it draws a
// desktop window on a machine without OpenGL.
class SoftwareWindow {
public:
    // Each step runs only if the one before it succeeded. On failure renderer() stays null, which
    // a test has to check before drawing.
    SoftwareWindow() {
        SDL_InitSubSystem(SDL_INIT_VIDEO);
        window_ = SDL_CreateWindow("test", 0, 0, 1136, 640, SDL_WINDOW_HIDDEN);
        sdlRenderer_ =
            window_ != nullptr ? SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE) : nullptr;
        if (sdlRenderer_ != nullptr) {
            renderer_ = std::make_unique<SdlRenderer>(sdlRenderer_);
        }
    }
    // Takes things down in the reverse order of their making: the wrapper while the SDL renderer
    // it draws with still exists, that renderer before its window, and the video subsystem last.
    // SDL counts subsystem starts, so this quit pairs with the one in the constructor.
    ~SoftwareWindow() {
        renderer_.reset();
        if (sdlRenderer_ != nullptr) {
            SDL_DestroyRenderer(sdlRenderer_);
        }
        if (window_ != nullptr) {
            SDL_DestroyWindow(window_);
        }
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    // A copy would destroy the same window and SDL renderer a second time.
    SoftwareWindow(const SoftwareWindow&) = delete;
    SoftwareWindow& operator=(const SoftwareWindow&) = delete;

    // The pointer is owned here and is valid only as long as this object.
    SdlRenderer* renderer() const { return renderer_.get(); }

private:
    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdlRenderer_ = nullptr;
    std::unique_ptr<SdlRenderer> renderer_;
};

// `box`'s corners turned by `degrees` about the point `pivot` and mirrored left to right when
// `mirrored` (as a flipped sprite's corners are reordered).
struct Placed {
    Vec2 corners[4];
    Placed(const Box& box, float degrees, Vec2 pivot, bool mirrored) {
        // Positive angles turn counter-clockwise when y points up, hence the minus sign.
        float radians = -degrees * 3.14159265f / 180;  // clockwise on screen
        for (int i = 0; i < 4; ++i) {
            corners[i] = box.corners[i].rotateByAngle(pivot, radians);
        }
        // Swapping the two ends of the bottom edge and of the top edge leaves the covered area
        // alone and only turns the picture over within it. Since no point moves, it makes no
        // difference that this comes after the rotation.
        if (mirrored) {
            std::swap(corners[0], corners[1]);
            std::swap(corners[2], corners[3]);
        }
    }
};

// The pixels of `frame` that are not black.
int litPixels(const ng::Texture& frame) {
    int lit = 0;
    for (int y = 0; y < frame.getPixelsHigh(); ++y) {
        for (int x = 0; x < frame.getPixelsWide(); ++x) {
            ng::Color4B c = frame.pixelAt(x, y);
            // Any colour channel above zero counts as lit; alpha is not looked at.
            lit += c.r + c.g + c.b > 0 ? 1 : 0;
        }
    }
    return lit;
}

// A picture the size of the screen drawn over the whole screen, upright, mirrored or turned:
// SDL's software renderer, in a window or on a surface, shows it whole and the right way round.
TEST(SdlRenderer, SoftwareDrawingShowsScreenSizedPicturesWhole) {
    auto picture = solidTexture(1136, 640, kRed, kBlue);
    struct Case {
        const char* what;
        float degrees;
        // At one degree a picture of exactly the screen's size would leave gaps at the corners.
        // Enlarged by 1.1 it covers them: half its width is 624.8, where about 574 is needed.
        float scale;
        bool mirrored;
        // The middle of the screen quarter where the blue part should land. The point opposite it
        // through the centre must be red: for (284, 480) that is (852, 160).
        Vec2 blueAt;
    };
    // A clockwise quarter turn carries the top-left part to the top right, so its blue is expected
    // at x 852 although nothing is mirrored.
    const Case cases[] = {
        {"upright", 0, 1, false, {284, 480}},
        {"mirrored", 0, 1, true, {852, 480}},
        {"turned", 1, 1.1f, false, {284, 480}},
        {"turned and mirrored", 1, 1.1f, true, {852, 480}},
        {"turned a quarter", 90, 1, false, {852, 480}},
    };
    SoftwareWindow window;
    ASSERT_NE(window.renderer(), nullptr) << SDL_GetError();
    auto surface = SdlRenderer::createSoftware(1136, 640);
    // The window must outlive this loop, since the first pointer belongs to it.
    for (SdlRenderer* renderer : {window.renderer(), surface.get()}) {
        ASSERT_TRUE(renderer->isSoftware());
        for (const Case& c : cases) {
            Vec2 centre{568, 320};
            // Grows the box about the screen's centre. Scale 1.1 gives a left edge of 568 - 624.8
            // = -56.8, a bottom edge of -32 and a size of 1249.6 x 704.
            Box box(568 - 568 * c.scale, 320 - 320 * c.scale, 1136 * c.scale, 640 * c.scale);
            renderer->beginFrame(kBlack);
            renderer->drawQuad(*picture, {0, 0, 1136, 640},
                               Placed(box, c.degrees, centre, c.mirrored).corners,
                               rendertest::kWhite);
            renderer->endFrame();
            auto frame = renderer->captureFrame();
            ASSERT_NE(frame, nullptr);
            Vec2 redAt{1136 - c.blueAt.x, 640 - c.blueAt.y};
            EXPECT_TRUE(near(at(*frame, c.blueAt), kBlue))
                << c.what << ": " << describe(at(*frame, c.blueAt));
            EXPECT_TRUE(near(at(*frame, redAt), kRed))
                << c.what << ": " << describe(at(*frame, redAt));
            // The picture has no black in it, so an upright one must light every pixel, and a
            // single lost row or column lowers the count. The quarter turn leaves black at the
            // sides, so turned cases are not counted.
            if (c.degrees == 0) {
                EXPECT_EQ(litPixels(*frame), 1136 * 640) << c.what;
            }
        }
    }
}

// A scaled picture partly off the output shows the part of it that is on the output.
TEST(SdlRenderer, SoftwareCopiesPartlyOffTheOutputShowTheirVisiblePart) {
    // Left half red, right half blue; scaled ten times over 400 x 200 points.
    auto picture = solidTexture(40, 20, kBlue, kRed);
    // The helper made only the top-left quarter red; this fills the quarter below it. It is done
    // on the CPU surface before the first draw.
    SDL_Rect lowerLeft{0, 10, 20, 10};
    SDL_FillRect(picture->getSurface(), &lowerLeft,
                 SDL_MapRGBA(picture->getSurface()->format, 255, 0, 0, 255));
    struct Case {
        float left;
        Vec2 probe;
        ng::Color4B expected;
    };
    // The colours meet 200 points right of the left edge. From -300 they meet at -100, so only
    // blue is visible; from -150 they meet at 50, between probes 45 and 55. From 936 they meet at
    // 1136, the output's edge, so only red shows, and from 786 they meet at 986.
    const Case cases[] = {
        {-300, {50, 100}, kBlue},  {-300, {95, 100}, kBlue}, {-150, {45, 100}, kRed},
        {-150, {55, 100}, kBlue},  {936, {1030, 100}, kRed}, {936, {1130, 100}, kRed},
        {786, {1130, 100}, kBlue}, {786, {980, 100}, kRed},
    };
    auto renderer = SdlRenderer::createSoftware(1136, 640);
    for (const Case& c : cases) {
        renderer->beginFrame(kBlack);
        drawWhole(*renderer, *picture, Box(c.left, 0, 400, 200));
        renderer->endFrame();
        auto frame = renderer->captureFrame();
        EXPECT_TRUE(near(at(*frame, c.probe), c.expected))
            << "picture from x " << c.left << " at " << c.probe.x << ": "
            << describe(at(*frame, c.probe));
    }
}

TEST(SdlRenderer, TargetsStoreRowsBottomUpAndKeepTheirPixelsForOtherBackEnds) {
    auto texture = solidTexture(20, 20, kRed, kBlue);
    auto renderer = SdlRenderer::createSoftware(1136, 640);
    auto target = renderer->createTarget(100, 50);
    ASSERT_NE(target, nullptr);
    // A new target has no CPU pixels; they are there once endTarget has run, as checked below.
    EXPECT_EQ(target->getSurface(), nullptr);
    renderer->beginTarget(*target, kBlack);
    // While a target is active the renderer reports the target's height, and endTarget brings back
    // the screen's.
    EXPECT_EQ(renderer->pixelHeight(), 50);
    drawWhole(*renderer, *texture, Box(0, 0, 20, 20));
    renderer->endTarget();
    EXPECT_EQ(renderer->pixelHeight(), 640);
    ASSERT_NE(target->getSurface(), nullptr);
    // Design y = 0 is the first stored row: the picture's bottom (red) is on top in storage.
    EXPECT_TRUE(near(target->pixelAt(15, 2), kRed)) << describe(target->pixelAt(15, 2));
    // Stored row 17 is design y 17, inside the blue quarter at x 0 to 10 and y 10 to 20.
    EXPECT_TRUE(near(target->pixelAt(5, 17), kBlue)) << describe(target->pixelAt(5, 17));
    EXPECT_TRUE(near(target->pixelAt(50, 2), kBlack));

    // Another back end draws the target from its CPU pixels.
    auto other = SdlRenderer::createSoftware(1136, 640);
    other->beginFrame(kBlack);
    // Drawn like an ordinary picture, stored row 0 goes to the top of the box, so the contents
    // appear upside down: row 2 shows near y 47 and row 17 at y 33.
    drawWhole(*other, *target, Box(0, 0, 100, 50));
    other->endFrame();
    auto frame = other->captureFrame();
    EXPECT_TRUE(near(at(*frame, {15, 47}), kRed)) << describe(at(*frame, {15, 47}));
    EXPECT_TRUE(near(at(*frame, {5, 33}), kBlue)) << describe(at(*frame, {5, 33}));
}

TEST(SdlRenderer, AFrameIsClearedUnlessItsFirstDrawingCoversItOpaque) {
    auto opaque = solidTexture(8, 8, kRed, kRed);
    auto halfSeen = solidTexture(8, 8, {255, 0, 0, 128}, {255, 0, 0, 128});
    const Box whole(-1, -1, 1138, 642);
    const struct {
        const char* what;
        std::function<void(ng::Renderer&)> draw;
        Vec2 looked;
        ng::Color4B expected;
    } cases[] = {
        {"an opaque picture over all of it",
         [&](ng::Renderer& r) { drawWhole(r, *opaque, whole); },
         {500, 300},
         kRed},
        {"a small picture first",
         [&](ng::Renderer& r) { drawWhole(r, *opaque, Box(0, 0, 10, 10)); },
         {500, 300},
         kBlue},
        {"a picture that lets the clear through",
         [&](ng::Renderer& r) { drawWhole(r, *halfSeen, whole); },
         {500, 300},
         {128, 0, 127, 255}},
        {"a faded opaque picture",
         [&](ng::Renderer& r) {
             drawWhole(r, *opaque, whole, {255, 255, 255, 128});
         },
         {500, 300},
         {128, 0, 127, 255}},
        {"a clipped drawing first",
         [&](ng::Renderer& r) {
             r.beginClip({0, 0, 10, 10});
             drawWhole(r, *opaque, whole);
             r.endClip();
         },
         {500, 300},
         kBlue},
        {"nothing", [](ng::Renderer&) {}, {500, 300}, kBlue},
    };
    for (const auto& each : cases) {
        auto renderer = SdlRenderer::createSoftware(1136, 640);
        // Last frame's pixels, which a skipped clear would leave showing.
        renderer->beginFrame(rendertest::kGreen);
        renderer->endFrame();
        renderer->beginFrame(kBlue);
        each.draw(*renderer);
        renderer->endFrame();
        auto frame = renderer->captureFrame();
        EXPECT_TRUE(near(at(*frame, each.looked), each.expected, 2))
            << each.what << ": " << describe(at(*frame, each.looked));
    }
}

TEST(SdlRenderer, ClipsToWholePixelBoxesUntilTheClipEnds) {
    // Scaled up, so that the copy is cut to the clip as it is to the output's edge.
    auto opaque = solidTexture(8, 8, kRed, kRed);
    auto renderer = SdlRenderer::createSoftware(1136, 640);
    ASSERT_TRUE(renderer->canClip());
    renderer->beginFrame(kBlack);
    renderer->beginClip({100, 100, 50, 20});
    drawWhole(*renderer, *opaque, Box(0, 0, 1136, 640));
    renderer->endClip();
    drawWhole(*renderer, *opaque, Box(500, 500, 10, 10));
    renderer->endFrame();
    auto frame = renderer->captureFrame();
    const struct {
        Vec2 point;
        ng::Color4B expected;
    } looks[] = {{{101, 101}, kRed},   {{149, 119}, kRed},   {{99, 110}, kBlack},
                 {{150, 110}, kBlack}, {{120, 121}, kBlack}, {{505, 505}, kRed}};
    for (const auto& look : looks) {
        EXPECT_EQ(at(*frame, look.point), look.expected)
            << look.point.x << "," << look.point.y << ": " << describe(at(*frame, look.point));
    }
    EXPECT_FALSE(ng::NullRenderer().canClip());
}

// `background` alone over the whole screen.
std::shared_ptr<ng::Texture> drawnBackgroundAlone(const ng::Texture& background) {
    auto renderer = SdlRenderer::createSoftware(1136, 640);
    renderer->beginFrame(kBlack);
    drawWhole(*renderer, background, Box(0, 0, 1136, 640));
    renderer->endFrame();
    return renderer->captureFrame();
}

// A picture with a see-through edge, a half-seen band and an opaque middle in two colours.
std::shared_ptr<ng::Texture> patternTexture() {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 0, 0, 0, 0));
    SDL_Rect band{1, 1, 14, 14};
    SDL_FillRect(s, &band, SDL_MapRGBA(s->format, 40, 200, 90, 120));
    SDL_Rect middle{3, 3, 10, 10};
    SDL_FillRect(s, &middle, SDL_MapRGBA(s->format, 250, 120, 10, 255));
    SDL_Rect corner{3, 3, 5, 5};
    SDL_FillRect(s, &corner, SDL_MapRGBA(s->format, 20, 40, 250, 255));
    return ng::Texture::fromSurface(s, "pattern");
}

// Turned, scaled, mirrored, tinted and faded quads over a background, drawn in three frames:
// the first draws them as they are, the second makes a picture of each and the third copies
// those. All three look alike, and the third sends SDL one copy per quad. (SDL cuts turned
// quads at the output's edge a pixel differently from whole ones, so all lie inside it.)
TEST(SdlRenderer, QuadsSeenAgainAreCopiesOfTheirPicturesThatLookTheSame) {
    auto background = solidTexture(8, 8, {90, 90, 90, 255}, {160, 60, 60, 255});
    auto pattern = patternTexture();
    ng::Rect whole{0, 0, 16, 16};
    const struct {
        const char* what;
        Placed placed;
        ng::Color4B tint;
    } quads[] = {
        {"turned", Placed(Box(100.3f, 100.6f, 64, 48), 30, {130, 120}, false), rendertest::kWhite},
        {"turned, mirrored and tinted",
         Placed(Box(300, 80, 50, 70), 125, {320, 110}, true),
         {200, 120, 255, 255}},
        {"turned and faded",
         Placed(Box(500.5f, 300.2f, 40, 40), 200, {520, 320}, false),
         {255, 255, 255, 140}},
        {"upright, scaled", Placed(Box(700.4f, 100.7f, 90, 30), 0, {}, false), rendertest::kWhite},
        {"upright, mirrored, tinted",
         Placed(Box(900, 200, 35, 35), 0, {917, 217}, true),
         {120, 255, 120, 255}},
    };
    auto renderer = SdlRenderer::createSoftware(1136, 640);
    std::shared_ptr<ng::Texture> frames[3];
    for (auto& frame : frames) {
        renderer->beginFrame(kBlack);
        drawWhole(*renderer, *background, Box(0, 0, 1136, 640));
        for (const auto& quad : quads) {
            renderer->drawQuad(*pattern, whole, quad.placed.corners, quad.tint);
        }
        renderer->endFrame();
        frame = renderer->captureFrame();
    }
    EXPECT_EQ(renderer->getDrawCalls(), 1 + static_cast<int>(std::size(quads)));
    EXPECT_EQ(differingPixels(*frames[0], *frames[1]), 0);
    EXPECT_EQ(differingPixels(*frames[0], *frames[2]), 0);
    // Something of each quad was drawn at all.
    EXPECT_GT(differingPixels(*frames[2], *drawnBackgroundAlone(*background)), 6 * 300);
}

// A picture drawn into again is not shown from the copies made of its old pixels.
TEST(SdlRenderer, ATargetDrawnIntoAgainIsCopiedAnew) {
    auto renderer = SdlRenderer::createSoftware(1136, 640);
    auto target = renderer->createTarget(20, 20);
    ASSERT_NE(target, nullptr);
    ng::Rect whole{0, 0, 20, 20};
    const Diamond diamond({200, 200}, 60);
    for (ng::Color4B fill : {kRed, kRed, kRed, kBlue}) {
        renderer->beginTarget(*target, fill);
        renderer->endTarget();
        renderer->beginFrame(kBlack);
        renderer->drawQuad(*target, whole, diamond.corners, rendertest::kWhite);
        renderer->endFrame();
        auto frame = renderer->captureFrame();
        EXPECT_TRUE(near(at(*frame, {200, 200}), fill)) << describe(at(*frame, {200, 200}));
    }
}

// An opaque picture over the whole screen with a half-seen one over all of it, as a lit field
// over its background: the two are drawn as one picture from their second meeting, which looks
// as the two did, follows the overlay's fading, and leaves what is drawn after on top.
TEST(SdlRenderer, APictureOverTheWholeScreenJoinsTheOpaqueOneUnderIt) {
    auto background = solidTexture(1136, 640, {90, 90, 90, 255}, {160, 60, 60, 255});
    auto overlay = solidTexture(1136, 640, {0, 0, 255, 100}, {255, 255, 0, 60});
    auto small = solidTexture(4, 4, kRed, kRed);
    const Box screen(0, 0, 1136, 640);
    auto renderer = SdlRenderer::createSoftware(1136, 640);
    auto drawn = [&](std::uint8_t overlayAlpha, bool withOverlay) {
        renderer->beginFrame(kBlack);
        drawWhole(*renderer, *background, screen);
        if (withOverlay) {
            drawWhole(*renderer, *overlay, screen, {255, 255, 255, overlayAlpha});
        }
        drawWhole(*renderer, *small, Box(10, 10, 20, 20));
        renderer->endFrame();
        return renderer->captureFrame();
    };
    auto first = drawn(255, true);
    auto joined = drawn(255, true);
    auto again = drawn(255, true);
    EXPECT_EQ(renderer->getDrawCalls(), 2) << "the joined picture, then the small one";
    EXPECT_EQ(differingPixels(*first, *joined), 0);
    EXPECT_EQ(differingPixels(*first, *again), 0);
    EXPECT_TRUE(near(at(*again, {20, 20}), kRed, 0)) << describe(at(*again, {20, 20}));

    auto fading = drawn(128, true);
    EXPECT_TRUE(near(at(*fading, {800, 100}), {72, 72, 122, 255}, 2))
        << describe(at(*fading, {800, 100}));
    auto bare = drawn(255, false);
    EXPECT_TRUE(near(at(*bare, {800, 100}), {90, 90, 90, 255}, 0))
        << describe(at(*bare, {800, 100}));

    // An overlay drawn into again is not shown from the joined picture of its old pixels.
    auto target = renderer->createTarget(1136, 640);
    ASSERT_NE(target, nullptr);
    for (ng::Color4B fill : {ng::Color4B{0, 0, 255, 100}, ng::Color4B{0, 0, 255, 100},
                             ng::Color4B{0, 0, 255, 100}, ng::Color4B{255, 0, 0, 100}}) {
        renderer->beginTarget(*target, fill);
        renderer->endTarget();
        renderer->beginFrame(kBlack);
        drawWhole(*renderer, *background, screen);
        drawWhole(*renderer, *target, screen);
        renderer->endFrame();
        ng::Color4B expected{static_cast<std::uint8_t>(54 + fill.r * 100 / 255), 54,
                             static_cast<std::uint8_t>(54 + fill.b * 100 / 255), 255};
        auto frame = renderer->captureFrame();
        EXPECT_TRUE(near(at(*frame, {800, 100}), expected, 2)) << describe(at(*frame, {800, 100}));
    }
}

// A picture that shows nothing (a unit's hit box) costs no drawing, and needs no darkness over
// where it lies; one pixel of it seen is drawn as ever.
TEST(SdlRenderer, APictureThatShowsNothingIsNeitherDrawnNorMeasured) {
    auto clear = solidTexture(8, 8, {255, 255, 255, 0}, {255, 255, 255, 0});
    auto nearlyClear = solidTexture(8, 8, {255, 255, 255, 0}, {255, 255, 255, 0});
    SDL_Surface* pixels = nearlyClear->getSurface();
    static_cast<Uint32*>(pixels->pixels)[0] = SDL_MapRGBA(pixels->format, 255, 0, 0, 255);
    auto renderer = SdlRenderer::createSoftware(1136, 640);
    ng::BoxRecorder recorder;
    recorder.measureFor(*renderer);
    for (ng::Renderer* backEnd :
         {static_cast<ng::Renderer*>(renderer.get()), static_cast<ng::Renderer*>(&recorder)}) {
        backEnd->beginFrame(kBlack);
        drawWhole(*backEnd, *clear, Box(100, 100, 80, 80));
        backEnd->drawQuad(*clear, {0, 0, 8, 8}, Diamond({400, 300}, 80).corners,
                          rendertest::kWhite);
        backEnd->endFrame();
    }
    EXPECT_EQ(renderer->getDrawCalls(), 0);
    EXPECT_TRUE(recorder.takeBoxes().empty());

    renderer->beginFrame(kBlack);
    drawWhole(*renderer, *nearlyClear, Box(100, 100, 80, 80));
    renderer->endFrame();
    EXPECT_EQ(renderer->getDrawCalls(), 1);
    EXPECT_TRUE(near(at(*renderer->captureFrame(), {105, 175}), kRed));
}

TEST(SdlRenderer, TexturesOutliveOrPredeceaseTheirRenderer) {
    auto kept = solidTexture(4, 4, kRed, kRed);
    {
        auto renderer = SdlRenderer::createSoftware(64, 64);
        auto shortLived = solidTexture(4, 4, kBlue, kBlue);
        renderer->beginFrame(kBlack);
        drawWhole(*renderer, *kept, Box(0, 0, 4, 4));
        drawWhole(*renderer, *shortLived, Box(8, 0, 4, 4));
        // The texture goes while its quad still waits in the batch.
        shortLived.reset();
        renderer->endFrame();
    }
    // The renderer is gone; a new one uploads the texture afresh.
    auto renderer = SdlRenderer::createSoftware(1136, 640);
    renderer->beginFrame(kBlack);
    drawWhole(*renderer, *kept, Box(0, 0, 40, 40));
    renderer->endFrame();
    EXPECT_TRUE(near(at(*renderer->captureFrame(), {20, 20}), kRed));
}

TEST(SdlRenderer, SavesTheFrameAsPng) {
    ScratchFolder folder{ScratchFolder::kAssets};
    auto renderer = SdlRenderer::createSoftware(320, 180);
    renderer->beginFrame(kBlack);
    renderer->drawSolid(Box(0, 0, 10, 10).corners, kRed);
    renderer->endFrame();
    std::string path = (folder.path() / "shot.png").string();
    ASSERT_TRUE(renderer->savePng(path));
    SDL_Surface* shot = IMG_Load(path.c_str());
    ASSERT_NE(shot, nullptr);
    auto picture = ng::Texture::fromSurface(shot, "shot");
    EXPECT_EQ(picture->getPixelsWide(), 320);
    EXPECT_EQ(picture->getPixelsHigh(), 180);
    EXPECT_TRUE(near(picture->pixelAt(1, 178), kRed));
    EXPECT_FALSE(renderer->savePng((folder.path() / "no/such/dir/x.png").string()));
}

TEST(NullRenderer, DrawsNothingAndMakesNoTargets) {
    ng::NullRenderer renderer(2272, 1280);
    EXPECT_FLOAT_EQ(renderer.designScale(), 2);
    // Null is a regular answer for a back end without targets, so callers must check for it. The
    // scale above is 1280 / 640 = 2.
    EXPECT_EQ(renderer.createTarget(10, 10), nullptr);
}

}  // namespace

}  // namespace nestguard

#pragma once

// Helpers shared by the drawing tests: frames drawn with the software renderer and read back
// pixel by pixel (the pictures they draw are written into a ScratchFolder).

#include <memory>
#include <string>

#include "engine/base/Color4B.h"
#include "engine/base/Vec2.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"

namespace nestguard {

namespace rendertest {

inline constexpr ng::Color4B kRed{255, 0, 0, 255};
inline constexpr ng::Color4B kGreen{0, 255, 0, 255};
inline constexpr ng::Color4B kBlue{0, 0, 255, 255};
inline constexpr ng::Color4B kWhite{255, 255, 255, 255};
inline constexpr ng::Color4B kBlack{0, 0, 0, 255};

// `root` drawn alone on black by a software renderer of `w` x `h` pixels (640 design points
// fill the height), read back.
inline std::shared_ptr<ng::Texture> drawFrame(ng::Node& root, int w = 1136, int h = 640) {
    auto renderer = ng::SdlRenderer::createSoftware(w, h);
    renderer->beginFrame(kBlack);
    root.visit(*renderer, ng::AffineTransform::identity(), 255, ng::Color3B::kWhite);
    renderer->endFrame();
    return renderer->captureFrame();
}

// The frame's pixel under design point `p` (origin bottom left).
inline ng::Color4B at(const ng::Texture& frame, ng::Vec2 p) {
    float scale = frame.getPixelsPerPoint();
    return frame.pixelAt(static_cast<int>(p.x * scale),
                         static_cast<int>(frame.getPixelsHigh() - p.y * scale));
}

// Close to `expected` in every channel (filtering and blending round a little).
inline bool near(ng::Color4B actual, ng::Color4B expected, int tolerance = 8) {
    auto close = [tolerance](int a, int b) { return a - b <= tolerance && b - a <= tolerance; };
    return close(actual.r, expected.r) && close(actual.g, expected.g) &&
           close(actual.b, expected.b) && close(actual.a, expected.a);
}

// The pixels where two frames of one size differ by more than `tolerance` in a channel.
inline int differingPixels(const ng::Texture& a, const ng::Texture& b, int tolerance = 3) {
    int differing = 0;
    for (int y = 0; y < a.getPixelsHigh(); ++y) {
        for (int x = 0; x < a.getPixelsWide(); ++x) {
            differing += near(a.pixelAt(x, y), b.pixelAt(x, y), tolerance) ? 0 : 1;
        }
    }
    return differing;
}

inline std::string describe(ng::Color4B c) {
    std::string text = "(";
    text += std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ", " +
            std::to_string(c.a) + ")";
    return text;
}

}  // namespace rendertest

}  // namespace nestguard

/*
 * Checks that a drawer written by writeDecision can be read back for the same place, and that
 * another place or a damaged text is refused without touching the caller's drawer.
 */
#include "engine/platform/RendererChoice.h"

#include <gtest/gtest.h>

#include <string>

namespace nestguard {

using ng::RendererChoice;
using Drawer = RendererChoice::Drawer;

namespace {

const std::string kPlace = "video=x11 x11=:51 wayland= screen=Screen 0";

TEST(RendererChoice, ADecisionIsTakenOnlyForThePlaceItWasMadeFor) {
    for (Drawer drawer : {Drawer::kGpu, Drawer::kSoftware}) {
        std::string text = RendererChoice::writeDecision(kPlace, drawer);
        // Starts as the opposite drawer, so the comparison below passes only if readDecision
        // really wrote the value.
        Drawer read = drawer == Drawer::kGpu ? Drawer::kSoftware : Drawer::kGpu;
        EXPECT_TRUE(RendererChoice::readDecision(text, kPlace, read));
        EXPECT_EQ(read, drawer);
        EXPECT_FALSE(
            RendererChoice::readDecision(text, "video=x11 x11=:0 wayland= screen=Screen 0", read));
    }
}

TEST(RendererChoice, FilesThatAreNoDecisionSayNothing) {
    std::string good = RendererChoice::writeDecision(kPlace, Drawer::kSoftware);
    // The cuts are derived from a good text, so they follow its format. The junk case passes its
    // length, 10, because it contains zero bytes.
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"empty", ""},
        {"cut after the header", good.substr(0, good.find('\n') + 1)},
        {"cut before the drawer", good.substr(0, good.rfind('s'))},
        {"another format", "renderer=software\n"},
        {"an unknown drawer", good.substr(0, good.rfind('s')) + "vulkan\n"},
        {"binary junk", std::string("\x89PNG\r\n\x1a\n\0\0", 10)},
    };
    for (const auto& each : cases) {
        // Differs from the software drawer in the good text, so a partial read would show.
        Drawer drawer = Drawer::kGpu;
        EXPECT_FALSE(RendererChoice::readDecision(each.text, kPlace, drawer)) << each.what;
        EXPECT_EQ(drawer, Drawer::kGpu) << each.what;
    }
}

}  // namespace

}  // namespace nestguard

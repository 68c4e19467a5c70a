/*
 * Checks the font cache through its singleton: resolving font names to installed files, measuring
 * and rendering text requests, and reading bitmap fonts. Text requests come from request(), which
 * fixes the font, size and alignment, so two requests differ only where a test changes them. The
 * instance is shared by all these tests, so the names whose log lines are counted are each used in
 * one test alone, and stderr is captured before their first lookup.
 */
#include "engine/render/FontCache.h"

#include <gtest/gtest.h>

#include <SDL_ttf.h>

#include "engine/render/BitmapFont.h"
#include "engine/render/Texture.h"
#include "support/RenderTestKit.h"
#include "support/ScratchFolder.h"

namespace nestguard {

using ng::FontCache;

namespace {

constexpr const char* kGameFont = "微软雅黑";

// A wrap width of 0, the default, is what the tests use for text that breaks only at its own
// newlines.
FontCache::TextRequest request(std::string text, float wrapWidth = 0) {
    return {std::move(text), kGameFont, 20, wrapWidth, ng::TextHAlignment::Left, 1};
}

// Whether the installed font file has a glyph for `character`.
bool fontHasGlyph(const FontCache::FontFace& face, char32_t character) {
    // No font can be opened before SDL_ttf is up. TTF_Init counts its calls, so it is called only
    // while that count is zero.
    if (TTF_WasInit() == 0) {
        TTF_Init();
    }
    // One font file can hold several faces, so the index has to go along with the path. The size
    // of 12 has no bearing on which glyphs the face provides.
    TTF_Font* font = TTF_OpenFontIndex(face.file.c_str(), 12, face.index);
    if (font == nullptr) {
        return false;
    }
    bool has = TTF_GlyphIsProvided32(font, character) != 0;
    TTF_CloseFont(font);
    return has;
}

TEST(FontCache, TheGameFontResolvesToAnInstalledChineseFont) {
    auto face = FontCache::getInstance()->resolve(kGameFont);
    ASSERT_TRUE(face.has_value());
    EXPECT_TRUE(fontHasGlyph(*face, U'你')) << face->file;
    EXPECT_TRUE(fontHasGlyph(*face, U'金')) << face->file;
}

TEST(FontCache, UnknownFontsFallBackToAnInstalledFontWithOneLogLine) {
    // The capture must start before the first lookup, because that is the one expected to log; the
    // second should stay silent.
    testing::internal::CaptureStderr();
    auto first = FontCache::getInstance()->resolve("No Such Font Family 7");
    auto again = FontCache::getInstance()->resolve("No Such Font Family 7");
    std::string log = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->file, again->file);
    EXPECT_TRUE(fontHasGlyph(*first, U'A'));
    EXPECT_NE(log.find("No Such Font Family 7"), std::string::npos) << log;
    // The first and last occurrence coincide only if the name was logged once; the line above has
    // ruled out that it is missing altogether.
    EXPECT_EQ(log.find("No Such Font Family 7"), log.rfind("No Such Font Family 7")) << log;
}

TEST(FontCache, MeasuresTextAsItIsRendered) {
    FontCache& fonts = *FontCache::getInstance();
    // Empty text measures as a zero size and renders to null, so a caller has to expect a null
    // picture.
    EXPECT_EQ(fonts.measure(request("")), (ng::Size{}));
    EXPECT_EQ(fonts.render(request("")), nullptr);

    ng::Size oneLine = fonts.measure(request("金币 120"));
    EXPECT_GT(oneLine.width, 20);
    EXPECT_GT(oneLine.height, 15);
    auto picture = fonts.render(request("金币 120"));
    ASSERT_NE(picture, nullptr);
    EXPECT_NEAR(picture->getContentSize().width, oneLine.width, 1);
    EXPECT_NEAR(picture->getContentSize().height, oneLine.height, 2);

    ng::Size twoLines = fonts.measure(request("金币\n120"));
    EXPECT_GT(twoLines.height, oneLine.height * 1.8f);
    EXPECT_LT(twoLines.width, oneLine.width);

    // A wrap width narrower than the text breaks it into more lines.
    std::string long_text = "恭喜你集齐了零件，快去组装吧！恭喜你集齐了零件，快去组装吧！";
    ng::Size wide = fonts.measure(request(long_text));
    // A third of the full width forces at least three lines: text 600 wide is wrapped at 200.
    ng::Size wrapped = fonts.measure(request(long_text, wide.width / 3));
    EXPECT_LE(wrapped.width, wide.width / 3 + 1);
    EXPECT_GT(wrapped.height, oneLine.height * 2.5f);

    // Drawn at twice the pixels, the text keeps its size in points.
    FontCache::TextRequest sharp = request("金币 120");
    sharp.pixelsPerPoint = 2;
    ng::Size sharpSize = fonts.measure(sharp);
    // Glyph widths need not scale exactly with the pixel size, so a tenth of the width is allowed
    // as a difference.
    EXPECT_NEAR(sharpSize.width, oneLine.width, oneLine.width * 0.1f);
    auto sharpPicture = fonts.render(sharp);
    // The measured size is in points and the picture in pixels: 25 points give about 50 rows.
    EXPECT_NEAR(sharpPicture->getPixelsHigh(), sharpSize.height * 2, 2);
}

TEST(FontCache, TextPicturesAreWhiteAndCachedPerRequest) {
    FontCache& fonts = *FontCache::getInstance();
    auto picture = fonts.render(request("暂停"));
    ASSERT_NE(picture, nullptr);
    // Compares pointers, so the same picture must come back, not merely an equal one.
    EXPECT_EQ(fonts.render(request("暂停")), picture);
    EXPECT_NE(fonts.render(request("继续")), picture);
    FontCache::TextRequest centred = request("暂停");
    centred.alignment = ng::TextHAlignment::Center;
    // The alignment is part of what the cache tells apart, even for a single line.
    EXPECT_NE(fonts.render(centred), picture);

    int inked = 0;
    for (int y = 0; y < picture->getPixelsHigh(); ++y) {
        for (int x = 0; x < picture->getPixelsWide(); ++x) {
            ng::Color4B c = picture->pixelAt(x, y);
            // Soft glyph edges may vary in alpha only; their colour must be full white too, so
            // that a tint comes out as the tint's own colour.
            if (c.a > 0) {
                ++inked;
                EXPECT_EQ(c.r, 255);
                EXPECT_EQ(c.g, 255);
                EXPECT_EQ(c.b, 255);
            }
        }
    }
    // Without this the loop above would also pass on a picture with no visible pixel.
    EXPECT_GT(inked, 20);
}

TEST(FontCache, FontFilesCanBeNamedByPath) {
    ScratchFolder folder{ScratchFolder::kAssets};
    auto system = FontCache::getInstance()->resolve("DejaVu Sans");
    ASSERT_TRUE(system.has_value());
    std::filesystem::create_directories(folder.path() / "fonts");
    std::filesystem::copy_file(system->file, folder.path() / "fonts" / "ours.ttf");
    auto ours = FontCache::getInstance()->resolve("fonts/ours.ttf");
    ASSERT_TRUE(ours.has_value());
    // The copy has a file name of its own, so finding it in the result shows that the path was
    // used and not an installed font.
    EXPECT_NE(ours->file.find("ours.ttf"), std::string::npos) << ours->file;
}

TEST(FontCache, BitmapFontsAreReadOnceAndMissingOnesStayNull) {
    ScratchFolder folder{ScratchFolder::kAssets};
    folder.picture("digits.png", 20, 10, rendertest::kWhite);
    folder.write("digits.font.json",
                 R"({"picture": "digits.png", "glyphs": {"1": {"rect": [0, 0, 10, 10]}}})");
    FontCache& fonts = *FontCache::getInstance();
    auto font = fonts.getBitmapFont("digits.font.json");
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(fonts.getBitmapFont("digits.font.json"), font);
    testing::internal::CaptureStderr();
    EXPECT_EQ(fonts.getBitmapFont("absent.font.json"), nullptr);
    EXPECT_EQ(fonts.getBitmapFont("absent.font.json"), nullptr);
    std::string log = testing::internal::GetCapturedStderr();
    // Both searches agree when the name is logged once or not at all, so a second log line from
    // the repeated request would fail here.
    EXPECT_EQ(log.find("absent"), log.rfind("absent")) << log;
}

}  // namespace

}  // namespace nestguard

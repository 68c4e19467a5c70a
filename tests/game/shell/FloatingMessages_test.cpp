// The floating messages read on every screen they float over, in either language: the pixels
// round each glyph, as drawn, stand off the message's colour by a contrast ratio of at least
// 4.5 to 1, however red, orange or purple the picture behind it is.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Texture.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Widget.h"
#include "game/foundation/GameLanguage.h"
#include "game/foundation/PlayerProfile.h"
#include "game/shell/MainScene.h"
#include "game/shops/ChoseShop.h"
#include "game/shops/Discount.h"
#include "game/shops/DiscountType.h"
#include "support/PreloadedGameTest.h"
#include "support/RenderTestKit.h"
#include "support/RunningScreen.h"

namespace nestguard {

namespace {

constexpr double kLeastContrast = 4.5;
// Of the pixels round the glyphs, this share at least must stand off by kLeastContrast.
constexpr double kShareThatMustRead = 0.9;
// Long enough for a message to have popped up, short of its fading.
constexpr int kShownFrames = 20;
// How far from the glyphs (texture pixels) the pixels round them are looked at: past their
// anti-aliased edge.
constexpr int kSurroundDistance = 3;
// The widest a message may float (design points, popped up): two thirds of the screen.
constexpr float kWidestMessage = 760;

double channel(std::uint8_t value) {
    double c = value / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(ng::Color4B c) {
    return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b);
}

double contrast(ng::Color4B a, ng::Color4B b) {
    double la = luminance(a);
    double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

bool close(ng::Color4B a, ng::Color4B b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

void collectLabels(ng::Node& node, std::vector<ng::Label*>& labels) {
    for (ng::Node* child : node.getChildren()) {
        if (auto* label = dynamic_cast<ng::Label*>(child); label != nullptr && label->isVisible()) {
            labels.push_back(label);
        }
        collectLabels(*child, labels);
    }
}

// The share of the pixels round the glyphs of `label` in `shown` (the frame with it) that
// stand off its colour by kLeastContrast; `behind` is the same frame without it, which tells
// the glyphs from what was there.
double readableShare(const ng::Label& label, const ng::Texture& shown, const ng::Texture& behind) {
    ng::Color3B tint = label.getColor();
    ng::Color4B text{tint.r, tint.g, tint.b, 255};
    ng::Size size = label.getContentSize();
    ng::Vec2 low = label.convertToWorldSpace({0, 0});
    ng::Vec2 high = label.convertToWorldSpace({size.width, size.height});
    float scale = shown.getPixelsPerPoint();
    int height = shown.getPixelsHigh();
    int x0 = std::max(0, static_cast<int>(std::min(low.x, high.x) * scale) - 6);
    int x1 =
        std::min(shown.getPixelsWide() - 1, static_cast<int>(std::max(low.x, high.x) * scale) + 6);
    int y0 = std::max(0, height - static_cast<int>(std::max(low.y, high.y) * scale) - 6);
    int y1 = std::min(height - 1, height - static_cast<int>(std::min(low.y, high.y) * scale) + 6);
    int w = x1 - x0 + 1;
    int h = y1 - y0 + 1;
    std::vector<char> glyph(static_cast<std::size_t>(w * h), 0);
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            ng::Color4B now = shown.pixelAt(x, y);
            glyph[static_cast<std::size_t>((y - y0) * w + (x - x0))] =
                close(now, text, 60) && !close(now, behind.pixelAt(x, y), 40);
        }
    }
    auto isGlyph = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < w && y < h && glyph[static_cast<std::size_t>(y * w + x)];
    };
    auto nearestGlyph = [&](int x, int y) {
        for (int d = 0; d <= kSurroundDistance; ++d) {
            for (int dy = -d; dy <= d; ++dy) {
                for (int dx = -d; dx <= d; ++dx) {
                    if (std::max(std::abs(dx), std::abs(dy)) == d && isGlyph(x + dx, y + dy)) {
                        return d;
                    }
                }
            }
        }
        return kSurroundDistance + 1;
    };
    int around = 0;
    int readable = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (nearestGlyph(x, y) != kSurroundDistance) {
                continue;
            }
            ++around;
            readable += contrast(text, shown.pixelAt(x + x0, y + y0)) >= kLeastContrast;
        }
    }
    EXPECT_GT(around, 50) << "no glyphs of \"" << label.getString() << "\" found on the screen";
    return around == 0 ? 0 : static_cast<double>(readable) / around;
}

// The widget of that name a player sees (hidden templates of the same name left aside).
ng::Widget* widgetNamed(ng::Node& node, const std::string& name) {
    for (ng::Node* child : node.getChildren()) {
        if (!child->isVisible()) {
            continue;
        }
        if (auto* widget = dynamic_cast<ng::Widget*>(child); widget && widget->getName() == name) {
            return widget;
        }
        if (ng::Widget* found = widgetNamed(*child, name)) {
            return found;
        }
    }
    return nullptr;
}

class FloatingMessagesTest : public PreloadedGameTest {
protected:
    PlayerProfile& game() const { return *PlayerProfile::getInstance(); }
};

struct MessageCase {
    const char* what;
    std::function<void(PlayerProfile&)> prepare;
    std::function<ng::Scene*()> open;
    const char* tapped;  // the widget whose touch floats the messages
    std::size_t messages;
};

TEST_F(FloatingMessagesTest, EveryMessageStandsOffWhatIsBehindIt) {
    const MessageCase cases[] = {
        {"the locked discount door, over the awning and the chest",
         [](PlayerProfile& g) { g.setUserGameLevel(5); }, [] { return ChoseShop::createScene(); },
         "shop", 1},
        {"a chest's part paid in gold, over the purple shop",
         [](PlayerProfile& g) {
             g.setUserGameLevel(14);
             g.setUserWeaponLevel(1, 1);
             g.setGoldChestNumber(1);  // the second gold chest gives a part of weapon 1
             g.setUserGold(2000);
         },
         [] { return Discount::createScene(DiscountType::ChestMode); }, "Button_bg11", 2},
        {"the locked endless mode, over the home screen",
         [](PlayerProfile& g) {
             g.setUserGameLevel(5);
             g.setLeaded(3);
         },
         [] { return MainScene::createScene(); }, "endless", 1},
    };
    for (Language language : {Language::Chinese, Language::English}) {
        GameLanguage::forceForRun(language);
        GameLanguage::usePictures();
        for (const MessageCase& c : cases) {
            SCOPED_TRACE(std::string(language == Language::English ? "English: " : "Chinese: ") +
                         c.what);
            c.prepare(game());
            ng::Scene* scene = c.open();
            runScene(scene);
            runFrames(90);
            ng::Widget* tapped = widgetNamed(*scene, c.tapped);
            ASSERT_NE(tapped, nullptr) << c.tapped;
            tap(centreOnScreen(*tapped));
            runFrames(kShownFrames);

            std::vector<ng::Label*> labels;
            collectLabels(*scene, labels);
            std::vector<ng::Label*> messages;
            for (const nlohmann::json& event : events("label")) {
                for (ng::Label* label : labels) {
                    if (label->getString() == event["text"].get<std::string>() &&
                        std::find(messages.begin(), messages.end(), label) == messages.end()) {
                        messages.push_back(label);
                    }
                }
            }
            ASSERT_EQ(messages.size(), c.messages);
            std::shared_ptr<ng::Texture> shown = rendertest::drawFrame(*scene);
            for (ng::Label* label : messages) {
                label->setVisible(false);
            }
            std::shared_ptr<ng::Texture> behind = rendertest::drawFrame(*scene);
            for (ng::Label* label : messages) {
                label->setVisible(true);
                EXPECT_GE(readableShare(*label, *shown, *behind), kShareThatMustRead)
                    << "\"" << label->getString() << "\"";
                // Nor does it run across the screen.
                float wide = label->convertToWorldSpace({label->getContentSize().width, 0}).x -
                             label->convertToWorldSpace({0, 0}).x;
                EXPECT_LE(wide, kWidestMessage) << "\"" << label->getString() << "\"";
            }
        }
    }
}

}  // namespace

}  // namespace nestguard

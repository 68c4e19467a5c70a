// Every screen and dialog as a player sees it, once it has settled, in each language: no widget
// sticks out of the box of the widget it sits in, and no two widgets side by side overlap but
// where the picture means it (the table below). A text counts where the real font draws it, so
// a translation that runs out of its plate or over its neighbour is caught.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "engine/base/Rect.h"
#include "engine/base/RefPtr.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Label.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/Helper.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextBMFont.h"
#include "engine/ui/Widget.h"
#include "game/battle/PauseScene.h"
#include "game/battle/ScoreDialog.h"
#include "game/battle/ScoreType.h"
#include "game/foundation/GameLanguage.h"
#include "game/foundation/PartsNotice.h"
#include "game/foundation/PlayerProfile.h"
#include "game/shell/LevelScene.h"
#include "game/shell/MainScene.h"
#include "game/shell/QuitDialog.h"
#include "game/shops/ChoseShop.h"
#include "game/shops/Discount.h"
#include "game/shops/Horn.h"
#include "game/shops/ShopScene.h"
#include "game/shops/SureDialog.h"
#include "game/shops/SureType.h"
#include "support/PreloadedGameTest.h"
#include "support/RecordingRenderer.h"

namespace nestguard {

namespace {

// Anti-aliased picture edges and rounded positions: a box may pass its parent's edge, or meet
// a sibling's, by this much without being seen to.
constexpr float kSlack = 2;
// Long enough for every screen's and dialog's opening movements to be over.
constexpr int kSettleFrames = 90;
// A pixel less opaque than this (of 255) is a picture's soft margin, not what it shows.
constexpr int kSeenAlpha = 40;

// The overlaps the pictures mean: on screen `screen`, the widgets named `a` and `b` (in either
// order); with `b` "screen", a widget meant to reach past the screen's edge.
struct MeantOverlap {
    const char* screen;
    const char* a;
    const char* b;
};

constexpr MeantOverlap kMeantOverlaps[] = {
    // The win dialog's glow turns behind the banner and the frame, past the screen's top.
    {"ScoreDialog", "light0", "screen"},
    {"ScoreDialog", "light0", "frame"},
    {"ScoreDialog", "light0", "banner"},
    // The banner hangs over the frame's top edge.
    {"ScoreDialog", "banner", "frame"},
    // The close buttons sit on the dialogs' corners.
    {"QuitDialog", "panel", "close"},
    {"SureDialog", "panel", "close"},
    // The pause dialog's banner hangs over its frame's top edge, as the result dialog's.
    {"PauseScene", "banner", "frame"},
    // The notice's glow turns behind the part's badge, the congratulation and its button.
    {"PartsNotice", "light", "badge"},
    {"PartsNotice", "light", "congratulation"},
    {"PartsNotice", "light", "assemble"},
    // The next chapter's panel peeks in under the shown one, where the player scrolls to it.
    {"LevelScene", "rand2", "screen"},
};

// The part of `node`'s content box that its picture covers: a picture's transparent margins
// overlap nothing.
ng::Rect coveredBox(const ng::Node& node) {
    ng::Size size = node.getContentSize();
    ng::Rect box{0, 0, size.width, size.height};
    const auto* image = dynamic_cast<const ng::ImageView*>(&node);
    if (image == nullptr || image->getImage().empty()) {
        return box;
    }
    std::shared_ptr<ng::Texture> picture =
        ng::TextureCache::getInstance()->addImage(image->getImage());
    if (picture == nullptr || picture->getSurface() == nullptr) {
        return box;
    }
    int wide = picture->getPixelsWide();
    int high = picture->getPixelsHigh();
    int left = wide, right = -1, top = high, bottom = -1;
    for (int y = 0; y < high; ++y) {
        for (int x = 0; x < wide; ++x) {
            if (picture->pixelAt(x, y).a > kSeenAlpha) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    if (right < 0) {
        return box;
    }
    float sx = size.width / static_cast<float>(wide);
    float sy = size.height / static_cast<float>(high);
    return {static_cast<float>(left) * sx, static_cast<float>(high - 1 - bottom) * sy,
            static_cast<float>(right - left + 1) * sx, static_cast<float>(bottom - top + 1) * sy};
}

// What `local` of `node`'s content space covers on the screen: the box round its corners.
ng::Rect worldBox(const ng::Node& node, const ng::Rect& local) {
    std::vector<ng::Vec2> corners = {node.convertToWorldSpace({local.getMinX(), local.getMinY()}),
                                     node.convertToWorldSpace({local.getMaxX(), local.getMinY()}),
                                     node.convertToWorldSpace({local.getMinX(), local.getMaxY()}),
                                     node.convertToWorldSpace({local.getMaxX(), local.getMaxY()})};
    float left = corners[0].x, right = left, bottom = corners[0].y, top = bottom;
    for (ng::Vec2 c : corners) {
        left = std::min(left, c.x);
        right = std::max(right, c.x);
        bottom = std::min(bottom, c.y);
        top = std::max(top, c.y);
    }
    return {left, bottom, right - left, top - bottom};
}

ng::Rect worldBox(const ng::Node& node) {
    ng::Size size = node.getContentSize();
    return worldBox(node, {0, 0, size.width, size.height});
}

bool isText(const ng::Node& node) {
    return dynamic_cast<const ng::Text*>(&node) != nullptr ||
           dynamic_cast<const ng::TextBMFont*>(&node) != nullptr ||
           dynamic_cast<const ng::Label*>(&node) != nullptr;
}

// Where `node` and what it holds land when drawn, in design points: for a text, the lines the
// real font draws, wherever they run past the box the layout gave them.
ng::Rect drawnBox(const ng::Node& node) {
    RecordingRenderer recorder;
    const ng::Node* parent = node.getParent();
    ng::AffineTransform toWorld =
        parent != nullptr ? parent->getNodeToWorldTransform() : ng::AffineTransform::identity();
    const_cast<ng::Node&>(node).visit(recorder, toWorld, 255, ng::Color3B::kWhite);
    if (recorder.quads.empty()) {
        return worldBox(node);
    }
    float left = recorder.quads[0].corners[0].x, right = left;
    float bottom = recorder.quads[0].corners[0].y, top = bottom;
    for (const RecordingRenderer::Quad& quad : recorder.quads) {
        for (ng::Vec2 c : quad.corners) {
            left = std::min(left, c.x);
            right = std::max(right, c.x);
            bottom = std::min(bottom, c.y);
            top = std::max(top, c.y);
        }
    }
    return {left, bottom, right - left, top - bottom};
}

// What a player sees of `node` on the screen: a text's drawn lines, a picture's opaque part.
ng::Rect seenBox(const ng::Node& node) {
    return isText(node) ? drawnBox(node) : worldBox(node, coveredBox(node));
}

// Where a button's title lands: centred on the button, as big as the real font draws it. None
// for a button without one.
std::optional<ng::Rect> titleBox(const ng::Node& node) {
    const auto* button = dynamic_cast<const ng::Button*>(&node);
    if (button == nullptr || button->getTitleText().empty()) {
        return std::nullopt;
    }
    ng::RefPtr<ng::Label> title(ng::Label::createWithSystemFont(
        button->getTitleText(), button->getTitleFontName(), button->getTitleFontSize()));
    ng::Size text = title->getContentSize();
    ng::Size size = button->getContentSize();
    return worldBox(*button, {(size.width - text.width) / 2, (size.height - text.height) / 2,
                              text.width, text.height});
}

bool hasArea(const ng::Node& node) {
    ng::Size size = node.getContentSize();
    return size.width > 0 && size.height > 0;
}

bool isShown(const ng::Node& node) {
    return node.isVisible() && node.getOpacity() > 0;
}

// Pictures, texts and buttons: what a player sees. Plain panels only hold them.
bool isSeen(const ng::Node& node) {
    return hasArea(node) && (dynamic_cast<const ng::ImageView*>(&node) != nullptr ||
                             dynamic_cast<const ng::Button*>(&node) != nullptr ||
                             dynamic_cast<const ng::CheckBox*>(&node) != nullptr || isText(node) ||
                             dynamic_cast<const ng::LoadingBar*>(&node) != nullptr);
}

// A picture that frames what it holds (a card, a plate, a button).
bool isFrame(const ng::Node& node) {
    return hasArea(node) && (dynamic_cast<const ng::ImageView*>(&node) != nullptr ||
                             dynamic_cast<const ng::Button*>(&node) != nullptr);
}

std::string nameOf(const ng::Node& node) {
    return node.getName().empty() ? std::string("#").append(std::to_string(node.getTag()))
                                  : node.getName();
}

bool inside(const ng::Rect& inner, const ng::Rect& outer) {
    return inner.getMinX() >= outer.getMinX() - kSlack &&
           inner.getMaxX() <= outer.getMaxX() + kSlack &&
           inner.getMinY() >= outer.getMinY() - kSlack &&
           inner.getMaxY() <= outer.getMaxY() + kSlack;
}

bool overlap(const ng::Rect& a, const ng::Rect& b) {
    float width = std::min(a.getMaxX(), b.getMaxX()) - std::max(a.getMinX(), b.getMinX());
    float height = std::min(a.getMaxY(), b.getMaxY()) - std::max(a.getMinY(), b.getMinY());
    return width > kSlack && height > kSlack;
}

bool meant(const std::string& screen, const std::string& a, const std::string& b) {
    return std::any_of(std::begin(kMeantOverlaps), std::end(kMeantOverlaps),
                       [&](const MeantOverlap& m) {
                           bool names = (a == m.a && b == m.b) || (a == m.b && b == m.a);
                           return names && screen == m.screen;
                       });
}

std::string describe(const ng::Rect& r) {
    char text[64];
    std::snprintf(text, sizeof text, "(%d, %d)-(%d, %d)", static_cast<int>(r.getMinX()),
                  static_cast<int>(r.getMinY()), static_cast<int>(r.getMaxX()),
                  static_cast<int>(r.getMaxY()));
    return text;
}

const ng::Rect kScreen{0, 0, 1136, 640};

// The widgets a player sees under `node`, looking through the panels and nodes that only hold
// them; a scroll view counts as seen, as what shows through its window is its own affair.
void seenUnder(const ng::Node& node, std::vector<const ng::Node*>& seen) {
    for (const ng::Node* child : node.getChildren()) {
        if (!isShown(*child)) {
            continue;
        }
        if (isSeen(*child) || dynamic_cast<const ng::ScrollView*>(child) != nullptr) {
            seen.push_back(child);
        } else {
            seenUnder(*child, seen);
        }
    }
}

// The faults of the widgets shown under `node`: a widget cut by the screen's edge (outside a
// scroll view, whose window cuts its page on purpose) or sticking out of the picture it sits
// on, and widgets side by side that partly cover each other without being meant to (one
// wholly on another is drawn on it as on a backdrop).
void collectFaults(const std::string& screen, const ng::Node& node, const std::string& path,
                   bool scrolled, std::vector<std::string>& faults) {
    std::vector<const ng::Node*> seen;
    seenUnder(node, seen);
    for (const ng::Node* child : seen) {
        std::string where = path + "/" + nameOf(*child);
        ng::Rect box = seenBox(*child);
        if (!scrolled && overlap(box, kScreen) && !inside(box, kScreen) &&
            !meant(screen, nameOf(*child), "screen")) {
            faults.push_back(where + " " + describe(box) + " is cut by the screen's edge");
        }
        if (isFrame(node) && !inside(box, worldBox(node, coveredBox(node)))) {
            faults.push_back(where + " " + describe(box) + " leaves " +
                             describe(worldBox(node, coveredBox(node))));
        }
        if (std::optional<ng::Rect> title = titleBox(*child); title && !inside(*title, box)) {
            faults.push_back(where + "'s title " + describe(*title) + " leaves " + describe(box));
        }
    }
    for (std::size_t i = 0; i < seen.size(); ++i) {
        for (std::size_t j = i + 1; j < seen.size(); ++j) {
            const ng::Node& a = *seen[i];
            const ng::Node& b = *seen[j];
            ng::Rect boxA = seenBox(a);
            ng::Rect boxB = seenBox(b);
            if (overlap(boxA, boxB) && !inside(boxA, boxB) && !inside(boxB, boxA) &&
                !meant(screen, nameOf(a), nameOf(b))) {
                faults.push_back(path + ": " + nameOf(a) + " " + describe(boxA) + " overlaps " +
                                 nameOf(b) + " " + describe(boxB));
            }
        }
    }
    for (const ng::Node* child : seen) {
        bool inScroll = scrolled || dynamic_cast<const ng::ScrollView*>(child) != nullptr;
        collectFaults(screen, *child, path + "/" + nameOf(*child), inScroll, faults);
    }
}

class ScreenBoxesTest : public PreloadedGameTest {
protected:
    PlayerProfile& profile() const { return *PlayerProfile::getInstance(); }

    std::vector<std::string> faultsOf(const std::string& screen, ng::Scene* scene) {
        runScene(scene);
        runFrames(kSettleFrames);
        std::vector<std::string> faults;
        collectFaults(screen, *scene, screen, false, faults);
        return faults;
    }
};

struct ScreenCase {
    const char* name;
    int unlockedLevel;
    std::function<ng::Scene*()> open;
};

// A dialog on a screen of its own.
ng::Scene* sceneWith(ng::Node* dialog) {
    ng::Scene* scene = ng::Scene::create();
    scene->addChild(dialog);
    return scene;
}

ng::Scene* sceneWithPartsNotice() {
    ng::Scene* scene = ng::Scene::create();
    PartsNotice::show(scene);
    return scene;
}

constexpr Language kLanguages[] = {Language::Chinese, Language::English};

TEST_F(ScreenBoxesTest, NoWidgetLeavesItsParentOrCoversASiblingInEitherLanguage) {
    auto nothing = [] {};
    const ScreenCase screens[] = {
        {"MainScene", 14, [] { return MainScene::createScene(); }},
        {"LevelScene", 3, [] { return LevelScene::createScene(); }},
        {"ShopScene", 14, [] { return ShopScene::createScene(); }},
        {"ShopScene", 14,
         [] {
             // Owned guns: a level-up button with a five-digit price, one at the top level.
             PlayerProfile::getInstance()->setUserWeaponLevel(1, 60);
             PlayerProfile::getInstance()->setUserWeaponLevel(2, 55);
             return ShopScene::createScene();
         }},
        {"Horn", 14, [] { return Horn::createScene(); }},
        {"ChoseShop", 5, [] { return ChoseShop::createScene(); }},
        {"DiscountChests", 14, [] { return Discount::createScene(DiscountType::ChestMode); }},
        {"DiscountShop", 14, [] { return Discount::createScene(DiscountType::ShopMode); }},
        {"QuitDialog", 14, [] { return sceneWith(QuitDialog::create()); }},
        {"SureDialog", 14,
         [&] { return sceneWith(SureDialog::create(120, SureType::GoldNotEnough, nothing)); }},
        {"SureDialog", 14,
         [&] { return sceneWith(SureDialog::create(30, SureType::SureDiamond, nothing)); }},
        {"PauseScene", 14, [] { return PauseScene::createScene(7); }},
        {"ScoreDialog", 14,
         [] { return sceneWith(ScoreDialog::create(0, 120, 2, ScoreType::Win, 7, {})); }},
        {"ScoreDialog", 14,
         [] { return sceneWith(ScoreDialog::create(0, 0, 0, ScoreType::Loss, 7, {})); }},
        {"ScoreDialog", 14,
         [] { return sceneWith(ScoreDialog::create(12, 300, 0, ScoreType::Endless, 0, {})); }},
        {"PartsNotice", 14, sceneWithPartsNotice},
    };
    for (Language language : kLanguages) {
        GameLanguage::forceForRun(language);
        GameLanguage::usePictures();
        for (std::size_t i = 0; i < std::size(screens); ++i) {
            const ScreenCase& screen = screens[i];
            SCOPED_TRACE(std::string(language == Language::English ? "English " : "Chinese ") +
                         screen.name + " (case " + std::to_string(i) + ")");
            profile().setUserGameLevel(screen.unlockedLevel);
            profile().setLeaded(3);
            for (const std::string& fault : faultsOf(screen.name, screen.open())) {
                ADD_FAILURE() << fault;
            }
        }
    }
}

// The win dialog with two drops: both stay in the dialog's frame.
TEST_F(ScreenBoxesTest, BothDropsOfAWinStayInTheDialogsFrame) {
    ng::Scene* scene = ng::Scene::create();
    ScoreDialog* dialog = ScoreDialog::create(0, 120, 2, ScoreType::Win, 7, {1, 102});
    scene->addChild(dialog);
    for (const std::string& fault : faultsOf("ScoreDialog", scene)) {
        ADD_FAILURE() << fault;
    }
    ng::Widget* frame = ng::Helper::seekWidgetByName(
        ng::Helper::seekWidgetByName(dialog->getPanel(), "win"), "frame");
    ASSERT_NE(frame, nullptr);
    int drops = 0;
    for (const ng::Node* child : dialog->getChildren()) {
        if (child != dialog->getPanel() && isShown(*child) && hasArea(*child)) {
            ++drops;
            EXPECT_TRUE(inside(worldBox(*child), worldBox(*frame)))
                << describe(worldBox(*child)) << " leaves the frame " << describe(worldBox(*frame));
        }
    }
    EXPECT_EQ(drops, 2);
}

}  // namespace

}  // namespace nestguard

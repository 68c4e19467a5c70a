/*
 * Lays out one still picture of a LevelMap: paths, marks and starts on a scaled field, with a
 * legend, figures, warnings and a time strip around it. init builds the layers and then calls the
 * draw methods once each; they read the map, turn field points into screen points with onScreen
 * and add to two shared drawings, shapes and backdrops. All text goes through addText, which
 * remembers in `taken` the boxes of labels on the field, so the order of the draw calls decides
 * both what covers what and which label keeps its wanted place.
 */
#include "app/LevelMapScene.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <utility>
#include <vector>

#include "app/LevelMap.h"
#include "app/LevelMapDrawing.h"
#include "engine/base/Create.h"
#include "engine/base/DesignSize.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "game/foundation/GameFont.h"
#include "game/foundation/LevelScriptChecker.h"

namespace nestguard {

namespace {

constexpr int kPrologueLevel = LevelScriptChecker::kPrologueLevel;
constexpr int kEndlessLevel = 0;

constexpr ng::Color4B kWhite{255, 255, 255, 255};
constexpr ng::Color4B kBlack{0, 0, 0, 255};
constexpr ng::Color4B kPanel{24, 26, 34, 255};
constexpr ng::Color4B kBackdrop{0, 0, 0, 170};
constexpr ng::Color4B kGrey{150, 150, 160, 255};
constexpr ng::Color4B kWarning{235, 40, 40, 255};
constexpr ng::Color4B kBoss{255, 210, 40, 255};

// Index: monster type (0 the rescued egg).
constexpr std::array<ng::Color4B, 9> kKindColors{{{255, 255, 255, 255},
                                                  {120, 200, 255, 255},
                                                  {255, 120, 40, 255},
                                                  {240, 60, 200, 255},
                                                  {90, 230, 90, 255},
                                                  {255, 240, 80, 255},
                                                  {200, 150, 90, 255},
                                                  {60, 120, 255, 255},
                                                  {190, 80, 255, 255}}};
// Same index and length as kKindColors: drawLegend counts types by the colours and takes each name
// from here.
constexpr std::array<const char*, 9> kKindNames{{"rescued egg", "ghost", "spider", "chomper",
                                                 "slime", "thread spider", "spider egg", "ball",
                                                 "bull"}};

constexpr float kStartRadius = 7;
constexpr float kSmallText = 10;
constexpr float kText = 12;
constexpr float kTitleText = 17;
constexpr float kPanelWidth = 134;
constexpr float kRightPanelX = 1000;
// Start labels wrap at this width: starts on one edge stand about this far apart at least.
constexpr float kStartLabelWidth = 118;

// A type outside the table still gets a text, as kindColor still gives it a colour, so an odd
// script can be drawn.
const char* kindName(int type) {
    return type >= 0 && type < static_cast<int>(kKindNames.size())
               ? kKindNames[static_cast<std::size_t>(type)]
               : "?";
}

std::string seconds(float time) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", std::round(time * 10) / 10);
    return text;
}

std::string levelTitle(int level) {
    if (level == kPrologueLevel) {
        return "Prologue (500)";
    }
    if (level == kEndlessLevel) {
        return "Endless bosses (0)";
    }
    return "Level " + std::to_string(level);
}

// Where a start's time label goes: off the start toward the field's middle, so that a start
// on an edge keeps its label on the field.
std::pair<ng::Vec2, ng::Vec2> labelPlace(ng::Vec2 start) {
    // `start` is already a screen point, so the middle has to be one too before the two are
    // subtracted.
    ng::Vec2 middle =
        LevelMapScene::onScreen({ng::kDesignSize.width / 2, ng::kDesignSize.height / 2});
    ng::Vec2 toward = middle - start;
    float length = toward.length();
    // 14 screen points toward the middle; a start exactly in the middle has no direction and gets
    // its label to the right.
    ng::Vec2 step = length > 0 ? toward * (14 / length) : ng::Vec2{14, 0};
    // The anchor makes the text grow the way the step goes. A start on the right edge has a
    // negative step.x, so anchor.x is 1 and the text ends at the step instead of running off the
    // field.
    ng::Vec2 anchor{step.x >= 0 ? 0.0f : 1.0f, step.y >= 0 ? 0.0f : 1.0f};
    return {start + step, anchor};
}

// What a release on death brings: "+3 spider on death".
std::string releaseText(const LevelMap::Mark& mark) {
    return std::to_string(mark.count).insert(0, 1, '+') + " " + kindName(mark.monsterType) +
           " on death";
}

// Built on the design size, which is also what LevelMapApp gives the map as its field, so labels
// and enteringAt agree on where the edge is.
ng::Rect fieldOnScreen() {
    return {LevelMapScene::kFieldOrigin, ng::kDesignSize * LevelMapScene::kFieldScale};
}

// How often a label on the field moves a line on, toward the middle, to clear the ones before.
constexpr int kLabelShifts = 3;

// Boxes less than 2 points apart count as overlapping: with `a` ending at x = 50, a `b` beginning
// at 51 is too near and one at 52 is clear.
bool overlap(const ng::Rect& a, const ng::Rect& b) {
    return a.getMinX() < b.getMaxX() + 2 && b.getMinX() < a.getMaxX() + 2 &&
           a.getMinY() < b.getMaxY() + 2 && b.getMinY() < a.getMaxY() + 2;
}

// Starts this close on the screen share one label; marks of a kind, one icon and label (the
// escorts of one path point stand 30 field points apart).
constexpr float kSharedLabel = 16;
constexpr float kSharedMark = 24;

}  // namespace

LevelMapScene* LevelMapScene::create(const LevelMap& map, const std::string& background) {
    return ng::createInitialized<LevelMapScene>(map, background);
}

ng::Vec2 LevelMapScene::onScreen(ng::Vec2 fieldPoint) {
    return kFieldOrigin + fieldPoint * kFieldScale;
}

// Whole stretches, one more than have fully passed: 0 gives 10, 25 gives 30, and 30 gives 40,
// because a spawn at exactly 30 belongs to the stretch that begins there. The result is at least
// one stretch even for a negative time, so stripX never divides by zero.
float LevelMapScene::stripSeconds(float lastTime) {
    float stretches = std::floor(std::max(0.0f, lastTime) / LevelMap::kStripSeconds) + 1;
    return stretches * LevelMap::kStripSeconds;
}

// Linear along the strip: with a last time of 25 the strip spans 30 seconds, so time 15 lands
// halfway between its ends.
float LevelMapScene::stripX(float time, float lastTime) {
    return kStripLeft + (kStripRight - kStripLeft) * time / stripSeconds(lastTime);
}

ng::Color4B LevelMapScene::kindColor(int monsterType) {
    return monsterType >= 0 && monsterType < static_cast<int>(kKindColors.size())
               ? kKindColors[static_cast<std::size_t>(monsterType)]
               : kGrey;
}

bool LevelMapScene::init(const LevelMap& map, const std::string& background) {
    if (!ng::Scene::init()) {
        return false;
    }
    LevelMapDrawing* panels = LevelMapDrawing::create();
    panels->addBox({{0, 0}, ng::kDesignSize}, kPanel);
    addChild(panels, 0);
    addBackground(background);
    // Both drawings must exist before the first draw method runs, since addText writes to
    // backdrops and the others to shapes. Backdrops lie above all shapes and below the labels at
    // 4, which keeps text readable over a path.
    shapes = LevelMapDrawing::create();
    addChild(shapes, 2);
    backdrops = LevelMapDrawing::create();
    addChild(backdrops, 3);
    // Paths go first because shapes paints in the order added: marks and starts then cover the
    // legs that run through them. Mark labels are placed before start labels, so the latter give
    // way.
    drawPaths(map);
    drawMarks(map);
    drawStarts(map);
    drawWarnings(map);
    drawLegend(map);
    drawFigures(map);
    drawStrip(map);
    return true;
}

void LevelMapScene::addBackground(const std::string& picture) {
    ng::Sprite* field = ng::Sprite::create(picture);
    if (field == nullptr) {
        return;  // the sprite logged the missing picture; the map still shows on the panel
    }
    ng::Size size = field->getContentSize();
    // An empty picture would divide by zero. Width and height scale apart, so a picture of any
    // proportions fills the field exactly and field points stay over the right spots.
    if (size.width > 0 && size.height > 0) {
        field->setScale(ng::kDesignSize.width * kFieldScale / size.width,
                        ng::kDesignSize.height * kFieldScale / size.height);
    }
    field->setAnchorPoint({0, 0});
    field->setPosition(kFieldOrigin);
    addChild(field, 1);
}

// Puts `text` with its `anchor` at `at`; a `width` above 0 is the wrapping limit. A label whose
// `at` lies on the field may be moved to clear earlier ones, one outside stays where asked.
// Callers use the returned label to learn its real place and height.
ng::Label* LevelMapScene::addText(const std::string& text, ng::Vec2 at, ng::Vec2 anchor, float size,
                                  ng::Color4B color, float width) {
    ng::Label* label = ng::Label::createWithSystemFont(text, kGameFont, size);
    // Wrapped only when too long: a wrapped label is as wide as its limit.
    if (width > 0 && label->getContentSize().width > width) {
        label->setDimensions({width, 0});
    }
    label->setAnchorPoint(anchor);
    label->setTextColor(color);
    // Read after any wrapping, because the corner, the search for a free place and the backdrop
    // all build on the final size.
    ng::Size box = label->getContentSize();
    // The lower left corner of the box: at (100, 50) with anchor (0.5, 0) and a box 40 by 12 it is
    // (80, 50).
    ng::Vec2 corner{at.x - anchor.x * box.width, at.y - anchor.y * box.height};
    ng::Rect field = fieldOnScreen();
    if (field.containsPoint(at)) {
        // A label in the lower half moves up and one in the upper half down, so that shifting
        // leads away from the edge.
        corner = freePlace(corner, box, at.y < field.getMidY() ? 1.0f : -1.0f);
        taken.push_back({corner, box});
    }
    // setPosition takes the anchor's place, so the corner, perhaps moved, is turned back into
    // that.
    label->setPosition(corner + ng::Vec2{anchor.x * box.width, anchor.y * box.height});
    backdrops->addBox({corner - ng::Vec2{2, 1}, {box.width + 4, box.height + 2}}, kBackdrop);
    addChild(label, 4);
    return label;
}

// Finds a corner for `box` that keeps it on the field and, if it can, off the boxes in `taken`. It
// records nothing; addText does that with the result.
ng::Vec2 LevelMapScene::freePlace(ng::Vec2 corner, ng::Size box, float towardY) const {
    ng::Rect field = fieldOnScreen();
    auto inside = [&](ng::Vec2 c) {
        // std::clamp needs its low bound no higher than its high one, so the box must fit in the
        // field with these margins.
        return ng::Vec2{std::clamp(c.x, field.getMinX() + 2, field.getMaxX() - box.width - 2),
                        std::clamp(c.y, field.getMinY() + 1, field.getMaxY() - box.height - 1)};
    };
    ng::Vec2 place = inside(corner);
    // Tests the wanted place, then one and two moves on, each move being the box's own height plus
    // 3.
    for (int tries = 0; tries < kLabelShifts; ++tries) {
        ng::Rect wanted{place, box};
        bool clear = std::none_of(taken.begin(), taken.end(),
                                  [&](const ng::Rect& other) { return overlap(wanted, other); });
        if (clear) {
            return place;
        }
        place = inside(place + ng::Vec2{0, towardY * (box.height + 3)});
    }
    // With each tested place taken, an overlap at the wanted place is accepted: there the label is
    // at least next to what it names.
    return inside(corner);
}

void LevelMapScene::drawPaths(const LevelMap& map) {
    // Made-on-the-way paths first, so that the scripted ones stay on top.
    for (bool nested : {true, false}) {
        for (const LevelMap::Path& path : map.getPaths()) {
            if (path.nested != nested) {
                continue;
            }
            ng::Color4B color = kindColor(path.monsterType);
            float width = nested ? kNestedLegWidth : kLegWidth;
            // Written as i + 1 < size() because size() - 1 would wrap round to a huge number for a
            // path without points.
            for (std::size_t i = 0; i + 1 < path.points.size(); ++i) {
                // A walk from beyond the edge shows from where it comes onto the field.
                ng::Vec2 from = onScreen(
                    i == 0 ? LevelMap::enteringAt(path.points[0], path.points[1], map.getField())
                           : path.points[i]);
                ng::Vec2 to = onScreen(path.points[i + 1]);
                // The wider translucent line beneath leaves a dark rim of 1 point on each side, so
                // legs stand out from the picture and from each other.
                shapes->addLine(from, to, width + 2, {0, 0, 0, 140});
                shapes->addLine(from, to, width, color);
            }
            // Each path point between the start and home.
            for (std::size_t i = 1; i + 1 < path.points.size(); ++i) {
                ng::Vec2 at = onScreen(path.points[i]);
                shapes->addDisc(at, kPointRadius + 1, kBlack);
                shapes->addDisc(at, kPointRadius, color);
            }
        }
    }
    // Every path ends at home, so the first one's last point gives it. Without paths the field's
    // middle stands in. A path must have at least one point here.
    ng::Vec2 home = map.getPaths().empty()
                        ? onScreen({ng::kDesignSize.width / 2, ng::kDesignSize.height / 2})
                        : onScreen(map.getPaths().front().points.back());
    shapes->addFrame({home - ng::Vec2{12, 12}, {24, 24}}, 3, kWhite);
}

void LevelMapScene::drawMarks(const LevelMap& map) {
    // Marks at one place (a boss's escorts at each of its turns, eggs hatching side by side,
    // escorts that hatch) share one label; their icons stand side by side. Releases go with
    // the starts.
    struct Place {
        // Set by the first mark of the place and not moved by those that join it.
        ng::Vec2 at;
        std::vector<std::pair<LevelMap::MarkKind, int>> icons;  // kind, monster type
        std::vector<std::string> texts;
    };
    std::vector<Place> places;
    for (const LevelMap::Mark& mark : map.getMarks()) {
        if (mark.kind == LevelMap::MarkKind::Release) {
            continue;
        }
        ng::Vec2 at = onScreen(mark.at);
        std::string text;
        // An escort's text has no time, while splits and hatches tell when they happen.
        switch (mark.kind) {
            case LevelMap::MarkKind::Escort:
                text = std::to_string(mark.count).insert(0, 1, '+');
                break;
            case LevelMap::MarkKind::Split:
                text = "split " + seconds(mark.time) + "s";
                break;
            case LevelMap::MarkKind::Hatch:
                text = "hatch " + std::to_string(mark.count) + " " + seconds(mark.time) + "s";
                break;
            case LevelMap::MarkKind::Release:
                break;
        }
        // The distance is taken to the place's first mark, not its nearest one. With marks at x =
        // 0, 20 and 40, the second joins the first, but the third is 40 away from it and opens a
        // place of its own.
        auto same = std::find_if(places.begin(), places.end(), [&](const Place& place) {
            return (place.at - at).length() < kSharedMark;
        });
        if (same == places.end()) {
            places.push_back({at, {}, {}});
            // push_back may move the vector's storage, so the iterator is taken anew.
            same = places.end() - 1;
        }
        std::pair<LevelMap::MarkKind, int> icon{mark.kind, mark.monsterType};
        if (std::find(same->icons.begin(), same->icons.end(), icon) == same->icons.end()) {
            same->icons.push_back(icon);
        }
        // Equal texts show once and are not summed: two escort marks of 2 at one place read "+2".
        // Different ones are joined by commas below.
        if (std::find(same->texts.begin(), same->texts.end(), text) == same->texts.end()) {
            same->texts.push_back(text);
        }
    }
    for (const Place& place : places) {
        ng::Vec2 at = place.at;
        for (const auto& [kind, monsterType] : place.icons) {
            drawMark(kind, at, kindColor(monsterType));
            at.x += 16;
        }
        std::string text;
        for (const std::string& part : place.texts) {
            text += (text.empty() ? "" : ", ") + part;
        }
        // The loop leaves `at` one step past the last icon, so the text starts 11 points right of
        // that icon's centre: a single icon at x = 100 has its text at 111.
        addText(text, at + ng::Vec2{-5, 0}, {0, 0.5f}, kSmallText, kWhite, 160);
    }
}

// Each icon is a white shape with a smaller one in the kind's colour on top, so the white must be
// added first. The legend uses the same method, which keeps it in step with the map.
void LevelMapScene::drawMark(LevelMap::MarkKind kind, ng::Vec2 at, ng::Color4B color) {
    switch (kind) {
        case LevelMap::MarkKind::Escort:
            shapes->addBox({at - ng::Vec2{7, 7}, {14, 14}}, kWhite);
            shapes->addBox({at - ng::Vec2{5, 5}, {10, 10}}, color);
            break;
        case LevelMap::MarkKind::Split:
            shapes->addDiamond(at, 10, kWhite);
            shapes->addDiamond(at, 7, color);
            break;
        case LevelMap::MarkKind::Hatch:
            // The frame takes 3 off each side of 18, leaving 12, which the box below fills
            // exactly.
            shapes->addFrame({at - ng::Vec2{9, 9}, {18, 18}}, 3, kWhite);
            shapes->addBox({at - ng::Vec2{6, 6}, {12, 12}}, color);
            break;
        case LevelMap::MarkKind::Release:
            shapes->addTriangle(at, 10, kWhite);
            shapes->addTriangle(at, 7, color);
            break;
    }
}

// Groups the starts by place, then draws for each group a disc, the release icons, one label of
// times and, if needed, a second label naming the bosses.
void LevelMapScene::drawStarts(const LevelMap& map) {
    // Starts at one place share one label with all their times.
    std::vector<std::vector<const LevelMap::Start*>> places;
    for (const LevelMap::Start& start : map.getStarts()) {
        // Compared on the screen and by shownAt, since that is where the disc and label go: two
        // starts far apart beyond the edge may come into sight at the same spot.
        auto near = std::find_if(places.begin(), places.end(), [&](const auto& place) {
            return (onScreen(place.front()->shownAt) - onScreen(start.shownAt)).length() <
                   kSharedLabel;
        });
        if (near == places.end()) {
            places.push_back({&start});
        } else {
            near->push_back(&start);
        }
    }
    for (const std::vector<const LevelMap::Start*>& starts : places) {
        ng::Vec2 at = onScreen(starts.front()->shownAt);
        std::string times;
        bool boss = false;
        for (const LevelMap::Start* start : starts) {
            // Times keep the order of the map's starts, for example "3, 12.5, egg 20 s".
            times +=
                (times.empty() ? "" : ", ") +
                (start->monsterType == 0 ? "egg " + seconds(start->time) : seconds(start->time));
            boss = boss || start->boss;
        }
        times += " s";
        std::vector<std::string> releases;
        for (const LevelMap::Mark& mark : map.getMarks()) {
            std::string release = releaseText(mark);
            // Matched by `at` rather than shownAt, in field points: a release is marked where its
            // carrier is born, which may lie beyond the edge. The tolerance of 1 avoids comparing
            // floats for equality.
            bool here = std::any_of(starts.begin(), starts.end(), [&](const LevelMap::Start* s) {
                return (mark.at - s->at).length() < 1;
            });
            if (mark.kind == LevelMap::MarkKind::Release && here &&
                std::find(releases.begin(), releases.end(), release) == releases.end()) {
                releases.push_back(release);
                // Beside the start along the edge, clear of its disc and its label.
                ng::Vec2 step = labelPlace(at).first - at;
                // The label's step turned a quarter to the left and stretched: a start at the
                // middle of the lower edge has step (0, 14), which puts the icon at (-18.2, 0)
                // from it.
                drawMark(mark.kind, at + ng::Vec2{-step.y, step.x} * 1.3f,
                         kindColor(mark.monsterType));
            }
        }
        for (const std::string& release : releases) {
            times += "\n" + release;
        }
        const LevelMap::Start& first = *starts.front();
        // Added before the other two discs, so that only a ring of it shows: radius 14 against 8.5
        // for the black one. One boss in the group is enough.
        if (boss) {
            shapes->addDisc(at, kStartRadius + 7, kBoss);
        }
        shapes->addDisc(at, kStartRadius + 1.5f, kBlack);
        shapes->addDisc(at, kStartRadius, kindColor(first.monsterType));
        auto [place, anchor] = labelPlace(at);
        // addText may shift this label, so the boss text below is placed from the label's actual
        // corner and not from `place`.
        ng::Label* label = addText(times, place, anchor, kSmallText, kWhite, kStartLabelWidth);
        // The boss's name goes under the times, or over them when they hang down.
        ng::Vec2 corner = label->getPosition() -
                          ng::Vec2{label->getAnchorPoint().x * label->getContentSize().width,
                                   label->getAnchorPoint().y * label->getContentSize().height};
        // True in the upper half of the field: the boss text then hangs with its top 3 below the
        // times. In the lower half it stands 3 above them, so both cases grow toward the middle.
        bool below = corner.y > fieldOnScreen().getMidY();
        std::string bosses;
        for (const LevelMap::Start* start : starts) {
            if (start->boss) {
                bosses += (bosses.empty() ? "BOSS " : ", ") +
                          std::string(kindName(start->monsterType)) + " " +
                          std::to_string(start->hp) + " hp";
            }
        }
        if (!bosses.empty()) {
            addText(bosses,
                    below ? corner - ng::Vec2{0, 3}
                          : corner + ng::Vec2{0, label->getContentSize().height + 3},
                    {0, below ? 1.0f : 0.0f}, kSmallText, kBoss, kStartLabelWidth);
        }
    }
}

// Frames the start each warning concerns and shows its wait, for example "! waits: 30 -> 42 s". A
// warning about the level as a whole has spawn -1, matches no start and appears only in the list
// of drawFigures.
void LevelMapScene::drawWarnings(const LevelMap& map) {
    for (const LevelMap::Warning& warning : map.getWarnings()) {
        for (const LevelMap::Start& start : map.getStarts()) {
            if (start.index != warning.spawn) {
                continue;
            }
            ng::Vec2 at = onScreen(start.shownAt);
            shapes->addFrame({at - ng::Vec2{15, 15}, {30, 30}}, 3, kWarning);
            addText("! waits: " + seconds(start.scriptTime) + " -> " + seconds(start.time) + " s",
                    at + ng::Vec2{0, 18}, {0.5f, 0}, kSmallText, kWarning);
        }
    }
}

void LevelMapScene::drawLegend(const LevelMap& map) {
    float y = ng::kDesignSize.height - 10;
    addText(levelTitle(map.getLevel()), {8, y}, {0, 1}, kTitleText, kWhite);
    y -= 40;
    // Type 0, the rescued egg, follows separately as a disc, since it is drawn as one in the strip
    // and not as a line.
    for (int type = 1; type < static_cast<int>(kKindColors.size()); ++type) {
        shapes->addLine({10, y}, {34, y}, kLegWidth + 1, kindColor(type));
        addText(kindName(type), {40, y}, {0, 0.5f}, kText, kWhite);
        y -= 20;
    }
    shapes->addDisc({22, y}, 6, kWhite);
    addText("rescued egg", {40, y}, {0, 0.5f}, kText, kWhite);
    y -= 30;
    // The marks, drawn as on the map.
    struct Entry {
        const char* text;
        ng::Color4B color;
        std::function<void(ng::Vec2)> icon;
    };
    // Marks take the colour of a monster kind on the map, so grey here stands for any kind. Each
    // icon draws itself around the point it is given, 18 points left of its text.
    const Entry entries[] = {
        {"start, seconds", kWhite, [this](ng::Vec2 c) { shapes->addDisc(c, kStartRadius, kGrey); }},
        {"path point", kWhite, [this](ng::Vec2 c) { shapes->addDisc(c, kPointRadius, kGrey); }},
        {"escorts", kWhite, [this](ng::Vec2 c) { drawMark(LevelMap::MarkKind::Escort, c, kGrey); }},
        {"split", kWhite, [this](ng::Vec2 c) { drawMark(LevelMap::MarkKind::Split, c, kGrey); }},
        {"hatch", kWhite, [this](ng::Vec2 c) { drawMark(LevelMap::MarkKind::Hatch, c, kGrey); }},
        {"release on death", kWhite,
         [this](ng::Vec2 c) { drawMark(LevelMap::MarkKind::Release, c, kGrey); }},
        {"checker warning", kWarning,
         [this](ng::Vec2 c) {
             shapes->addFrame({c - ng::Vec2{10, 10}, {20, 20}}, 3, kWarning);
         }},
        {"boss", kBoss, [this](ng::Vec2 c) { shapes->addDisc(c, 9, kBoss); }},
        {"home", kWhite,
         [this](ng::Vec2 c) {
             shapes->addFrame({c - ng::Vec2{10, 10}, {20, 20}}, 3, kWhite);
         }},
    };
    for (const Entry& entry : entries) {
        entry.icon({22, y});
        addText(entry.text, {40, y}, {0, 0.5f}, kText, entry.color);
        y -= 22;
    }
}

void LevelMapScene::drawFigures(const LevelMap& map) {
    int scripted = 0;
    int eggs = 0;
    long long bossHp = 0;
    for (const LevelMap::Start& start : map.getStarts()) {
        // The conditional picks which counter to raise, so eggs are not part of the "spawns"
        // figure.
        ++(start.monsterType == 0 ? eggs : scripted);
        bossHp += start.boss ? start.hp : 0;
    }
    long long total = 0;
    int bosses = 0;
    // Summed from the stretches, so this total leaves out what they leave out, the releases on
    // death.
    for (long long hp : map.getHitPointsPerStretch()) {
        total += hp;
    }
    for (const LevelMap::Start& start : map.getStarts()) {
        bosses += start.boss ? 1 : 0;
    }
    std::string figures = "spawns: " + std::to_string(scripted) +
                          "\nmonsters in all: " + std::to_string(map.getArrivals().size()) +
                          "\nhit points: " + std::to_string(total) +
                          "\neggs: " + std::to_string(eggs) +
                          "\nlast spawn: " + seconds(map.getLastTime()) + " s";
    if (bosses == 1) {
        figures += "\nboss: " + std::to_string(bossHp) + " hp";
    } else if (bosses > 1) {
        figures += "\nbosses: " + std::to_string(bosses) + ", " + std::to_string(bossHp) + " hp";
    }
    // The times in this mode are the spacing LevelMapApp gives the bosses, not times of the
    // script, and the note says so.
    if (map.getLevel() == kEndlessLevel) {
        figures += "\none boss at a time, the next after a kill; each has 10 s of the strip";
    }
    float y = ng::kDesignSize.height - 10;
    ng::Label* label = addText(figures, {kRightPanelX, y}, {0, 1}, kText, kWhite, kPanelWidth);
    // The figures may wrap to more lines than they were written with, so the list below starts
    // from the label's real height; each warning then moves `y` on in the same way.
    y -= label->getContentSize().height + 14;
    if (map.getWarnings().empty()) {
        addText("checker: no warnings", {kRightPanelX, y}, {0, 1}, kSmallText, kGrey, kPanelWidth);
        return;
    }
    for (const LevelMap::Warning& warning : map.getWarnings()) {
        ng::Label* line =
            addText(warning.text, {kRightPanelX, y}, {0, 1}, kSmallText, kWarning, kPanelWidth);
        y -= line->getContentSize().height + 6;
    }
}

// Draws the time axis, a tick for each arrival and a bar for each stretch. Every x comes from
// stripX with the same last time, which keeps ticks, marks and bars lined up.
void LevelMapScene::drawStrip(const LevelMap& map) {
    shapes->addBox(kStrip, {12, 12, 16, 255});
    float last = map.getLastTime();
    float span = stripSeconds(last);
    addText("spawns\n(kind, hp)", {8, kSpawnsBase + kSpawnsHeight / 2}, {0, 0.5f}, kSmallText,
            kWhite);
    addText("hp per\n" + seconds(LevelMap::kStripSeconds) + " s", {8, kTotalsBase + 16}, {0, 0.5f},
            kSmallText, kWhite);
    // The time axis with a mark at each stretch.
    shapes->addLine({kStripLeft, kTotalsBase - 2}, {kStripRight, kTotalsBase - 2}, 1, kGrey);
    // Runs through the end of the strip: a span of 30 gets marks at 0, 10, 20 and 30. The small
    // margin keeps the last one should the sum come out slightly high.
    for (float t = 0; t <= span + 0.01f; t += LevelMap::kStripSeconds) {
        float x = stripX(t, last);
        shapes->addLine({x, kTotalsBase - 6}, {x, kSpawnsBase + kSpawnsHeight}, 1,
                        {70, 70, 80, 255});
        addText(seconds(t) + " s", {x, 6}, {0.5f, 0}, kSmallText, kGrey);
    }
    // Each monster that comes: a tick as high as its hit points, in its kind's colour.
    int strongest = 1;
    // Starting from 1 keeps the division below defined when there are no arrivals or none has hit
    // points.
    for (const LevelMap::Path& arrival : map.getArrivals()) {
        strongest = std::max(strongest, arrival.hp);
    }
    addText("tallest: " + std::to_string(strongest) + " hp",
            {kStripRight, kSpawnsBase + kSpawnsHeight}, {1, 1}, kSmallText, kGrey);
    for (const LevelMap::Path& arrival : map.getArrivals()) {
        float x = stripX(arrival.time, last);
        // Height is the share of the strongest: 500 hp beside 2000 gives a quarter of
        // kSpawnsHeight. The floor of 3 keeps a weak monster visible.
        float height = std::max(
            3.0f, kSpawnsHeight * static_cast<float>(arrival.hp) / static_cast<float>(strongest));
        // Scripted monsters get ticks twice as wide as those made on the way.
        float width = arrival.nested ? 1.5f : 3.0f;
        shapes->addBox({{x - width / 2, kSpawnsBase}, {width, height}},
                       kindColor(arrival.monsterType));
        if (arrival.boss) {
            shapes->addBox({{x - 4, kSpawnsBase + height}, {8, 4}}, kBoss);
        }
    }
    // Eggs show as dots under the base line, apart from the ticks that stand for hit points.
    for (const LevelMap::Start& start : map.getStarts()) {
        if (start.monsterType == 0) {
            shapes->addDisc({stripX(start.time, last), kSpawnsBase - 6}, 3, kWhite);
        }
    }
    // The hit points of each stretch: a bar and its number.
    const std::vector<long long>& totals = map.getHitPointsPerStretch();
    // max_element of an empty vector returns end(), which must not be read, hence the check; the
    // outer 1 avoids dividing by zero when all totals are 0.
    long long most =
        std::max(1LL, totals.empty() ? 1LL : *std::max_element(totals.begin(), totals.end()));
    for (std::size_t i = 0; i < totals.size(); ++i) {
        float from = stripX(static_cast<float>(i) * LevelMap::kStripSeconds, last);
        float to = stripX(static_cast<float>(i + 1) * LevelMap::kStripSeconds, last);
        // The float conversion may round a very large total, which only touches the bar's height;
        // the number on it is printed from the exact value.
        float height = kTotalsHeight * static_cast<float>(totals[i]) / static_cast<float>(most);
        // Two points are left free on each side, so neighbouring bars do not touch and the stretch
        // mark between them stays visible.
        shapes->addBox({{from + 2, kTotalsBase}, {to - from - 4, height}}, {90, 110, 150, 255});
        addText(std::to_string(totals[i]), {(from + to) / 2, kTotalsBase + 2}, {0.5f, 0},
                kSmallText, kWhite);
    }
}

}  // namespace nestguard

#pragma once

#include <string>
#include <vector>

#include "app/LevelMap.h"
#include "engine/base/Color4B.h"
#include "engine/base/Rect.h"
#include "engine/base/Vec2.h"
#include "engine/scene/Scene.h"

namespace ng {
class Label;
}  // namespace ng

namespace nestguard {

class LevelMapDrawing;

// The picture of a LevelMap on one screen: the level's battle background, shrunk to leave room
// for a legend on the left, the level's figures and the checker's warnings on the right and
// the strip of spawns over time along the bottom; on it every path with its legs coloured by
// kind, the spawn times beside the starts, the boss, the marks of escorts, splits, hatches and
// releases, and a red frame around each start a warning is about.
class LevelMapScene : public ng::Scene {
public:
    // Where the battle field lies on the screen: its origin and the factor it is shrunk by.
    static constexpr ng::Vec2 kFieldOrigin{159, 166};
    static constexpr float kFieldScale = 0.72f;
    // The strip of spawns over time: its box, and within it the time axis from kStripLeft.
    static constexpr ng::Rect kStrip{4, 4, 1128, 150};
    static constexpr float kStripLeft = 70;
    static constexpr float kStripRight = 1120;
    // The bars of the hit points per stretch rise from here, at most kTotalsHeight.
    static constexpr float kTotalsBase = 24;
    static constexpr float kTotalsHeight = 40;
    // The ticks of the spawns rise from here, at most kSpawnsHeight.
    static constexpr float kSpawnsBase = 84;
    static constexpr float kSpawnsHeight = 62;
    // A path's legs are this wide (a monster made on the way: kNestedLegWidth).
    static constexpr float kLegWidth = 3;
    static constexpr float kNestedLegWidth = 1.5f;
    static constexpr float kPointRadius = 4;

    // `map` is drawn at once; `background` is the battle's picture for the level.
    static LevelMapScene* create(const LevelMap& map, const std::string& background);
    using ng::Scene::init;
    bool init(const LevelMap& map, const std::string& background);

    // Where a point of the battle field is on the screen.
    static ng::Vec2 onScreen(ng::Vec2 fieldPoint);
    // Where battle second `time` is on the strip, whose axis ends at `lastTime`.
    static float stripX(float time, float lastTime);
    // The seconds the strip's axis covers for a level whose last arrival is at `lastTime`:
    // whole stretches, at least one.
    static float stripSeconds(float lastTime);
    // The colour of a monster kind's legs (0: a rescued egg).
    static ng::Color4B kindColor(int monsterType);

    std::string describe() const override { return "LevelMapScene"; }

private:
    void addBackground(const std::string& picture);
    void drawPaths(const LevelMap& map);
    void drawMarks(const LevelMap& map);
    void drawMark(LevelMap::MarkKind kind, ng::Vec2 at, ng::Color4B color);
    void drawStarts(const LevelMap& map);
    void drawWarnings(const LevelMap& map);
    void drawLegend(const LevelMap& map);
    void drawFigures(const LevelMap& map);
    void drawStrip(const LevelMap& map);
    // A label at `at` (anchored by `anchor`) on a dark backdrop; `width` > 0 wraps its lines.
    // One placed on the field is kept wholly on it, and moved a line up or down (toward the
    // middle) while it would cover another label there.
    ng::Label* addText(const std::string& text, ng::Vec2 at, ng::Vec2 anchor, float size,
                       ng::Color4B color, float width = 0);
    // Where a label box with this bottom-left corner can go on the field.
    ng::Vec2 freePlace(ng::Vec2 corner, ng::Size box, float towardY) const;

    LevelMapDrawing* shapes = nullptr;
    LevelMapDrawing* backdrops = nullptr;
    // The boxes of the labels on the field so far.
    std::vector<ng::Rect> taken;
};

}  // namespace nestguard

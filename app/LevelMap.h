#pragma once

#include <queue>
#include <string>
#include <vector>

#include "engine/base/Rect.h"
#include "engine/base/Vec2.h"
#include "game/foundation/LevelMessage.h"

namespace nestguard {

// What the map of one level shows, worked out from its script the way a battle plays it: the
// path of every monster (its birth point, each path point, home at the end), the escorts, splits,
// hatches and releases where they happen, the strip of spawns over time and the hit points
// that come in each stretch of kStripSeconds. Points are design points of the battle field.
//
// Times and places assume that nobody is killed: a monster walks its whole path at the script's
// speeds, a chomper stands while it spits, a slime splits on its timer until its line is used up.
// A release on death has no time or place of its own: it is marked at the birth of the monster
// that carries it and left out of the hit-point totals.
class LevelMap {
public:
    static constexpr float kStripSeconds = 10;

    enum class MarkKind { Escort, Split, Hatch, Release };

    // One monster's walk: points[0] is where it appears, the last point home.
    struct Path {
        int monsterType = 0;
        bool boss = false;
        // Made by another monster (escort, copy, hatchling, release) rather than by the script.
        bool nested = false;
        float time = 0;  // battle seconds it appears (its parent's birth for a release)
        int hp = 0;
        std::vector<ng::Vec2> points;
    };

    struct Mark {
        MarkKind kind = MarkKind::Escort;
        ng::Vec2 at;
        float time = 0;
        int monsterType = 0;  // of what comes out
        int count = 0;
    };

    // A scripted spawn (a monster, or a rescued egg: type 0): its start on the map and its line
    // in the strip.
    struct Start {
        int index = 0;  // in the level's file order
        int monsterType = 0;
        bool boss = false;
        ng::Vec2 at;
        // Where it comes into sight: `at`, or where its first leg crosses into the field for a
        // start placed beyond the edge.
        ng::Vec2 shownAt;
        float scriptTime = 0;
        // When the battle lets it in: a spawn out of time order waits for the one before it.
        float time = 0;
        int hp = 0;
    };

    // A warning of the level checker about this level, with the spawn it concerns (-1: the
    // level as a whole).
    struct Warning {
        int spawn = -1;
        std::string text;
    };

    // `spawns` in file order (LevelScripts::getLevelDic); `field` the battle's visible area and
    // `home` the centre of its home holes.
    LevelMap(int level, std::queue<LevelMessage> spawns, ng::Rect field, ng::Vec2 home);

    // Attaches a checker warning to the spawn it concerns: for a warning about the order of
    // times, the next spawn that enters later than its script time.
    void addWarning(const std::string& text, bool aboutTimeOrder);

    // Where the walk from `from` to `to` comes onto `field`: `from` when it is on the field,
    // else the point where the line first crosses the field's edge (`to` when it never does).
    static ng::Vec2 enteringAt(ng::Vec2 from, ng::Vec2 to, ng::Rect field);

    int getLevel() const { return level; }
    ng::Rect getField() const { return field; }
    const std::vector<Path>& getPaths() const { return paths; }
    const std::vector<Mark>& getMarks() const { return marks; }
    const std::vector<Start>& getStarts() const { return starts; }
    const std::vector<Warning>& getWarnings() const { return warnings; }
    // Hit points that enter in [i * kStripSeconds, (i + 1) * kStripSeconds): scripted spawns,
    // escorts, split copies and hatchlings.
    // Summed wide: a script may hold ten thousand records of a million hit points.
    const std::vector<long long>& getHitPointsPerStretch() const { return hitPoints; }
    // Every monster that enters with a time (scripted or made on the way), in time order.
    const std::vector<Path>& getArrivals() const { return arrivals; }
    float getLastTime() const;

private:
    void addScripted(int index, const LevelMessage& spawn, float enters);
    // Adds the monster of `record` appearing at `at` at `time` with its path and all it makes.
    void addMonster(const LevelMessage& record, ng::Vec2 at, float time, bool nested, bool timed);
    void addEscorts(const Path& path, const LevelMessage& record,
                    const std::vector<float>& arriveTimes);
    void addTimer(const Path& path, const LevelMessage& record,
                  const std::vector<float>& leaveTimes);
    void addReleases(const Path& path, const LevelMessage& record);
    void countHitPoints(float time, int hp);

    int level;
    ng::Rect field;
    ng::Vec2 home;
    std::vector<Path> paths;
    std::vector<Mark> marks;
    std::vector<Start> starts;
    std::vector<Warning> warnings;
    std::vector<long long> hitPoints;
    std::vector<Path> arrivals;
    // Guards against a hostile script whose copies nest without end: deeper ones are not drawn.
    int depth = 0;
};

}  // namespace nestguard

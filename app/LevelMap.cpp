#include "app/LevelMap.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "game/battle/BattleGeometry.h"
#include "game/foundation/LevelMessage.h"
#include "game/units/EnemyKind.h"
#include "game/units/EnemyPath.h"
#include "game/units/EnemySplitTimer.h"

namespace nestguard {

namespace {

// Nesting deeper than the loader's own bound is not followed (the loader keeps such templates
// default anyway).
constexpr int kMaxDepth = 16;
// The split timer restarts below zero, so each later split of a line comes this much later.
constexpr float kSplitRestart = 1;

const EnemyKind* kindOf(int monsterType) {
    return EnemyKind::find(static_cast<EnemyType>(monsterType));
}

// The points a monster of `record` walks through from `at`, the times it reaches and leaves
// each one (the last: when it is home), as WaveScheduler and EnemyPath start and run it.
struct Walk {
    std::vector<ng::Vec2> points;
    std::vector<float> arriveTimes;
    std::vector<float> leaveTimes;
};

Walk walkOf(const LevelMessage& record, ng::Vec2 at, ng::Vec2 home, float time) {
    Walk walk{{at}, {time}, {time}};
    const EnemyKind* kind = kindOf(record.monsterType);
    if (kind != nullptr && kind->stride == EnemyKind::Stride::Stands) {
        return walk;
    }
    const std::vector<EnemyActions>& steps = record.moveActions;
    float speed = record.speed;
    for (std::size_t i = 0; i < steps.size() || i == 0; ++i) {
        bool last = i + 1 >= steps.size();
        if (!steps.empty() && steps[i].type != EnemyActions::Move) {
            break;
        }
        ng::Vec2 next = last ? home : steps[i].point;
        if (!(speed > 0) || !std::isfinite(speed)) {
            break;  // it stands at the last point for good
        }
        float arrives = walk.leaveTimes.back() + (next - walk.points.back()).length() / speed;
        walk.points.push_back(next);
        walk.arriveTimes.push_back(arrives);
        float stands = 0;
        if (!last && kind != nullptr && kind->escorts == EnemyKind::Escorts::SpatInTurn &&
            !steps[i].positionTriggerEnemys.empty()) {
            stands = EnemyPath::kSpitInterval *
                     static_cast<float>(steps[i].positionTriggerEnemys.size() + 1);
        }
        walk.leaveTimes.push_back(arrives + stands);
        if (last) {
            break;
        }
        speed = steps[i].speed;
    }
    return walk;
}

// Where a walk is at `time`; its last point once it is over.
ng::Vec2 placeAt(const LevelMap::Path& path, const std::vector<float>& leaveTimes, float time) {
    for (std::size_t i = 0; i + 1 < path.points.size(); ++i) {
        float arrives = leaveTimes[i + 1];
        if (time <= leaveTimes[i]) {
            return path.points[i];
        }
        if (time < arrives) {
            float share = (time - leaveTimes[i]) / (arrives - leaveTimes[i]);
            return path.points[i] + (path.points[i + 1] - path.points[i]) * share;
        }
    }
    return path.points.back();
}

}  // namespace

LevelMap::LevelMap(int level, std::queue<LevelMessage> spawns, ng::Rect field, ng::Vec2 home)
    : level(level), field(field), home(home) {
    // The scheduler takes spawns in file order: one out of time order waits for the one before.
    float enters = 0;
    for (int index = 0; !spawns.empty(); spawns.pop(), ++index) {
        enters = std::max(enters, spawns.front().time);
        addScripted(index, spawns.front(), enters);
    }
    std::stable_sort(arrivals.begin(), arrivals.end(),
                     [](const Path& a, const Path& b) { return a.time < b.time; });
}

void LevelMap::addScripted(int index, const LevelMessage& spawn, float enters) {
    ng::Vec2 at = bornPointOnEdge(clockToRad(spawn.position), field);
    Start start{index, spawn.monsterType, spawn.isBoss, at, at, spawn.time, enters, spawn.health};
    if (spawn.monsterType == kRescuedEgg) {
        starts.push_back(start);
        return;
    }
    if (spawn.monsterType < kFirstMonsterType || spawn.monsterType > kLastMonsterType) {
        return;  // the battle spawns nothing for it
    }
    if (spawn.distance != 0) {
        start.at = placeAtDistance(at, {field.getMidX(), field.getMidY()}, spawn.distance);
    }
    starts.push_back(start);
    std::size_t own = paths.size();  // the paths of what it makes on the way come after its own
    addMonster(spawn, start.at, enters, false, true);
    const std::vector<ng::Vec2>& walk = paths[own].points;
    starts.back().shownAt =
        enteringAt(walk.front(), walk.size() > 1 ? walk[1] : walk.front(), field);
}

ng::Vec2 LevelMap::enteringAt(ng::Vec2 from, ng::Vec2 to, ng::Rect field) {
    ng::Vec2 way = to - from;
    std::optional<float> share = lineEntry(from, way, field, 1);
    return share ? from + way * *share : to;
}

void LevelMap::addMonster(const LevelMessage& record, ng::Vec2 at, float time, bool nested,
                          bool timed) {
    if (record.monsterType < kFirstMonsterType || record.monsterType > kLastMonsterType ||
        depth >= kMaxDepth) {
        return;
    }
    ++depth;
    Walk walk = walkOf(record, at, home, time);
    Path path{record.monsterType, record.isBoss, nested, time, record.health, walk.points};
    paths.push_back(path);
    if (timed) {
        arrivals.push_back(path);
        countHitPoints(time, record.health);
    }
    addEscorts(path, record, walk.arriveTimes);
    addTimer(path, record, walk.leaveTimes);
    addReleases(path, record);
    --depth;
}

void LevelMap::addEscorts(const Path& path, const LevelMessage& record,
                          const std::vector<float>& arriveTimes) {
    const EnemyKind* kind = kindOf(record.monsterType);
    bool spits = kind != nullptr && kind->escorts == EnemyKind::Escorts::SpatInTurn;
    // Path point i of the record is point i + 1 of the walk (the walk starts at the birth);
    // the record's last step is home, where nobody is released.
    for (std::size_t i = 0; i + 1 < record.moveActions.size() && i + 1 < path.points.size(); ++i) {
        const std::vector<LevelMessage>& escorts = record.moveActions[i].positionTriggerEnemys;
        if (escorts.empty()) {
            continue;
        }
        ng::Vec2 point = path.points[i + 1];
        float arrives = arriveTimes[i + 1];
        marks.push_back({MarkKind::Escort, point, arrives, escorts.front().monsterType,
                         static_cast<int>(escorts.size())});
        for (std::size_t turn = 0; turn < escorts.size(); ++turn) {
            std::size_t place = std::min(turn, EnemyPath::kEscortOffsets.size() - 1);
            ng::Vec2 at = spits ? point : point + EnemyPath::kEscortOffsets[place];
            float time =
                spits ? arrives + EnemyPath::kSpitInterval * static_cast<float>(turn + 1) : arrives;
            addMonster(escorts[turn], at, time, true, true);
        }
    }
}

void LevelMap::addTimer(const Path& path, const LevelMessage& record,
                        const std::vector<float>& leaveTimes) {
    const EnemyKind* kind = kindOf(record.monsterType);
    if (kind == nullptr || !record.splitWithTimer || !(record.splitTime >= 0)) {
        return;
    }
    if (kind->timer == EnemyKind::Timer::Hatch) {
        float hatches = path.time + record.splitTime + EnemySplitTimer::kHatchTime;
        ng::Vec2 at = path.points.front();
        int type = record.splitEnemys.empty() ? 0 : record.splitEnemys.front().monsterType;
        marks.push_back(
            {MarkKind::Hatch, at, hatches, type, static_cast<int>(record.splitEnemys.size())});
        for (const LevelMessage& hatchling : record.splitEnemys) {
            addMonster(hatchling, at, hatches, true, true);
        }
        return;
    }
    if (kind->timer != EnemyKind::Timer::Split) {
        return;
    }
    // Each split doubles the line: every slime of it makes one copy with its own hit points,
    // which walks straight home.
    float home = leaveTimes.back();
    int line = 1;
    float splits = path.time + record.splitTime;
    for (int generation = 0; generation < EnemySplitTimer::kSplitGenerations && splits < home;
         ++generation) {
        ng::Vec2 at = placeAt(path, leaveTimes, splits);
        if (generation == 0) {
            marks.push_back({MarkKind::Split, at, splits, record.monsterType,
                             1 << EnemySplitTimer::kSplitGenerations});
            LevelMessage copy;
            copy.monsterType = record.monsterType;
            copy.health = record.health;
            copy.speed = EnemySplitTimer::kSplitCopySpeed;
            ++depth;
            Walk walk = walkOf(copy, at, this->home, splits);
            paths.push_back({record.monsterType, false, true, splits, record.health, walk.points});
            --depth;
        }
        for (int i = 0; i < line; ++i) {
            arrivals.push_back({record.monsterType, false, true, splits, record.health, {at}});
            countHitPoints(splits, record.health);
        }
        line *= 2;
        splits += record.splitTime + kSplitRestart;
    }
}

void LevelMap::addReleases(const Path& path, const LevelMessage& record) {
    if (!record.perishPregnent || record.perishPregnentEnemys.empty()) {
        return;
    }
    marks.push_back({MarkKind::Release, path.points.front(), path.time,
                     record.perishPregnentEnemys.front().monsterType,
                     static_cast<int>(record.perishPregnentEnemys.size())});
}

void LevelMap::countHitPoints(float time, int hp) {
    auto stretch = static_cast<std::size_t>(std::max(0.0f, time) / kStripSeconds);
    if (stretch >= hitPoints.size()) {
        hitPoints.resize(stretch + 1, 0);
    }
    hitPoints[stretch] += hp;
}

void LevelMap::addWarning(const std::string& text, bool aboutTimeOrder) {
    int spawn = -1;
    if (aboutTimeOrder) {
        // Each time-order warning is about the next spawn that waits and is not yet warned of.
        for (const Start& start : starts) {
            bool warned = std::any_of(warnings.begin(), warnings.end(),
                                      [&](const Warning& w) { return w.spawn == start.index; });
            if (start.time > start.scriptTime && !warned) {
                spawn = start.index;
                break;
            }
        }
    }
    warnings.push_back({spawn, text});
}

float LevelMap::getLastTime() const {
    float last = 0;
    for (const Path& arrival : arrivals) {
        last = std::max(last, arrival.time);
    }
    for (const Start& start : starts) {
        last = std::max(last, start.time);
    }
    return last;
}

}  // namespace nestguard

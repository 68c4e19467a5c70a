#include "app/LevelMap.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/battle/BattleGeometry.h"
#include "game/foundation/LevelScripts.h"
#include "support/Vec2Near.h"

namespace nestguard {

namespace {

// The fixture's level 1: a rescued egg (1.5 s), a fast ghost with two path points that
// releases two spiders at the first (2 s), a spider egg that hatches two spiders (5 s), a
// boss bull out of time order that releases three spiders on death (4 s, so it waits to 5),
// a ghost at 12 s and a slow slime that splits (20 s).
constexpr int kLevel = 1;
const ng::Rect kField{0, 0, 1136, 640};
const ng::Vec2 kHome{568, 340};

std::string fixtureText() {
    std::ifstream in(std::string(NG_SOURCE_DIR) + "/tests/fixtures/level_map_monster.xml",
                     std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

LevelMap fixtureMap() {
    LevelScripts scripts(fixtureText());
    return LevelMap(kLevel, scripts.getLevelDic(kLevel), kField, kHome);
}

ng::Vec2 bornAt(float hour) {
    return bornPointOnEdge(clockToRad(hour), kField);
}

const LevelMap::Path* scriptedPath(const LevelMap& map, int monsterType) {
    for (const LevelMap::Path& path : map.getPaths()) {
        if (!path.nested && path.monsterType == monsterType) {
            return &path;
        }
    }
    return nullptr;
}

const LevelMap::Mark* markOf(const LevelMap& map, LevelMap::MarkKind kind) {
    for (const LevelMap::Mark& mark : map.getMarks()) {
        if (mark.kind == kind) {
            return &mark;
        }
    }
    return nullptr;
}

}  // namespace

// A path runs from the birth point through each path point to home; a spider egg stands.
TEST(LevelMap, PathsRunFromTheBirthThroughEachPointHome) {
    LevelMap map = fixtureMap();
    const LevelMap::Path* ghost = scriptedPath(map, 1);
    ASSERT_NE(ghost, nullptr);
    EXPECT_THAT(ghost->points, testing::ElementsAre(Vec2Near(bornAt(9)), Vec2Near({300, 200}),
                                                    Vec2Near({600, 500}), Vec2Near(kHome)));
    const LevelMap::Path* egg = scriptedPath(map, 6);
    ASSERT_NE(egg, nullptr);
    EXPECT_THAT(egg->points, testing::ElementsAre(Vec2Near(bornAt(3))));
    const LevelMap::Path* bull = scriptedPath(map, 8);
    ASSERT_NE(bull, nullptr);
    EXPECT_TRUE(bull->boss);
    EXPECT_THAT(bull->points, testing::ElementsAre(Vec2Near(bornAt(2)), Vec2Near(kHome)));
}

// Escorts come where the monster leaves the point, when it gets there; a hatch where the egg
// stands, after its timer and the hatch; a split where the slime has walked to by then; a
// release on death at the birth of its carrier.
TEST(LevelMap, MarksStandWhereAndWhenTheyHappen) {
    LevelMap map = fixtureMap();
    struct Case {
        LevelMap::MarkKind kind;
        ng::Vec2 at;
        float time;
        int monsterType;
        int count;
    };
    float escortTime = 2 + (ng::Vec2{300, 200} - bornAt(9)).length() / 200;
    // The slime walks straight down from the top at 10 points a second.
    ng::Vec2 slimeBorn = bornAt(0);
    ng::Vec2 slimeAt22 = slimeBorn + (kHome - slimeBorn) * (20 / (kHome - slimeBorn).length());
    const Case cases[] = {
        {LevelMap::MarkKind::Escort, {300, 200}, escortTime, 2, 2},
        {LevelMap::MarkKind::Hatch, bornAt(3), 5 + 3 + 1.1f, 2, 2},
        {LevelMap::MarkKind::Split, slimeAt22, 22, 4, 16},
        {LevelMap::MarkKind::Release, bornAt(2), 5, 2, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        const LevelMap::Mark* mark = markOf(map, c.kind);
        ASSERT_NE(mark, nullptr);
        EXPECT_THAT(mark->at, Vec2Near(c.at));
        EXPECT_NEAR(mark->time, c.time, 1e-3);
        EXPECT_EQ(mark->monsterType, c.monsterType);
        EXPECT_EQ(mark->count, c.count);
    }
}

// Per ten seconds: scripted spawns, escorts, hatchlings and split copies (the slime line
// doubles at 22, 25, 28 and 31 s); a release on death and the rescued egg count nothing.
TEST(LevelMap, TheStripTotalsTheHitPointsOfEachTenSeconds) {
    LevelMap map = fixtureMap();
    // 0-10 s: ghost 100, escorts 2 x 40, egg 30, boss 500, hatchlings 2 x 40.
    EXPECT_THAT(map.getHitPointsPerStretch(), testing::ElementsAre(790, 70, 80, 80));
    EXPECT_EQ(map.getArrivals().size(), 1u + 2 + 1 + 1 + 2 + 1 + 1 + 15);
    EXPECT_TRUE(std::is_sorted(
        map.getArrivals().begin(), map.getArrivals().end(),
        [](const LevelMap::Path& a, const LevelMap::Path& b) { return a.time < b.time; }));
    EXPECT_FLOAT_EQ(map.getLastTime(), 31);
}

// A spawn out of time order enters with the one before it, and the checker's warning about
// the order lands on it; another warning concerns the level as a whole.
TEST(LevelMap, ATimeOrderWarningLandsOnTheSpawnThatWaits) {
    LevelMap map = fixtureMap();
    const std::vector<LevelMap::Start>& starts = map.getStarts();
    ASSERT_EQ(starts.size(), 6u);
    EXPECT_EQ(starts[0].monsterType, 0);
    EXPECT_FLOAT_EQ(starts[3].scriptTime, 4);
    EXPECT_FLOAT_EQ(starts[3].time, 5);
    map.addWarning("level 1: a spawn at 4 s follows one at 5 s and waits for it", true);
    map.addWarning("something about the level", false);
    ASSERT_EQ(map.getWarnings().size(), 2u);
    EXPECT_EQ(map.getWarnings()[0].spawn, 3);
    EXPECT_EQ(map.getWarnings()[1].spawn, -1);
}

// A start placed beyond the edge (a distance longer than the way to the edge) shows where its
// first leg comes onto the field.
TEST(LevelMap, AWalkFromBeyondTheEdgeShowsWhereItComesIn) {
    struct Case {
        ng::Vec2 from;
        ng::Vec2 to;
        ng::Vec2 shown;
    };
    const Case cases[] = {
        {{500, 300}, {100, 100}, {500, 300}},      // on the field
        {{568, -180}, {568, 340}, {568, 0}},       // below it, straight up
        {{-100, 320}, {100, 320}, {0, 320}},       // left of it
        {{1236, 740}, {1036, 540}, {1136, 640}},   // beyond the top right corner
        {{-100, -100}, {-50, -300}, {-50, -300}},  // never on it
    };
    for (const Case& c : cases) {
        EXPECT_THAT(LevelMap::enteringAt(c.from, c.to, kField), Vec2Near(c.shown))
            << c.from.x << ", " << c.from.y;
    }
}

}  // namespace nestguard

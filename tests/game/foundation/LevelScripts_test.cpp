/*
 * Checks how LevelScripts turns monster XML into spawn messages, and how it answers bad
 * references, numbers, counts and files. A typical test wraps a few records with scripts(), hands
 * the text to a loader, takes a level with getLevelDic and compares the messages with their nested
 * copies and path steps. Messages are built when a level is asked for, so a Recorder set as
 * observer after the text is loaded still hears of the problems, but it has to be set before that
 * level is requested. The loader keeps results between calls, and several tests check that a
 * handed-out copy, a new text or a changed limit does not leave a wrong result behind. File tests
 * capture stderr around the load, because the reason for a failure is logged there.
 */
#include "game/foundation/LevelScripts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <utility>

#include "engine/store/FileUtils.h"
#include "support/ScratchFolder.h"

namespace nestguard {

namespace {

std::string scripts(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"GBK\"?>\n<monsters>\n" + body + "</monsters>\n";
}

// Takes the queue by value because reading it means popping it; the caller's queue keeps its
// entries.
std::vector<LevelMessage> toVector(std::queue<LevelMessage> q) {
    std::vector<LevelMessage> v;
    for (; !q.empty(); q.pop()) {
        v.push_back(q.front());
    }
    return v;
}

// The one spawn of level 1 in a fixture.
LevelMessage onlySpawn(LevelScripts& s, int level = 1) {
    std::vector<LevelMessage> spawns = toVector(s.getLevelDic(level));
    EXPECT_EQ(spawns.size(), 1u);
    // EXPECT_EQ records a failure but lets the function go on, so an empty result must not be
    // indexed. The default message stands in for it, and the caller's own checks still run.
    return spawns.empty() ? LevelMessage{} : spawns[0];
}

// Stands in for a real observer and keeps reports in the order they arrive, so a test can check
// the kind, the number and the place of the problems.
struct Recorder : LevelScripts::Observer {
    std::vector<std::pair<LevelScripts::Problem, int>> problems;  // kind, line
    void problem(LevelScripts::Problem kind, const tinyxml2::XMLElement& at,
                 const std::string&) override {
        // Keeps the line number instead of the element, which belongs to the loader's document and
        // goes away when another text is loaded.
        problems.emplace_back(kind, at.GetLineNum());
    }
    // Tells only whether the kind came up at least once; tests that care about the number of
    // reports look at problems itself.
    bool saw(LevelScripts::Problem kind) const {
        for (const auto& p : problems) {
            if (p.first == kind) {
                return true;
            }
        }
        return false;
    }
};

// Reads in binary mode so the loader gets the bytes unchanged, line ends included. A path that
// cannot be opened gives an empty string, not an error, so a wrong path shows up as a script
// without levels.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string readAsset(const char* name) {
    return readFile(std::string(NG_SOURCE_DIR) + "/assets/" + name);
}

}  // namespace

TEST(LevelScripts, SpawnsComeInFileOrderWithRecordValues) {
    LevelScripts s(scripts(R"(
<m isload="1" level="7" monsterType="1" time="5" health="30" speed="40" position="3"
   gold="12.9" diamond="1.5" scale="0.8" distance="200" zorder="3" isBoss="true"/>
<m isload="1" level="8" monsterType="2" time="1"/>
<m isload="1" level="7" monsterType="4" time="2"/>
<m isload="0" level="7" monsterType="5" time="3"/>
)"));
    // Of the four records only the first and the third qualify: the second belongs to level 8 and
    // the last has isload 0. Their times are 5 and then 2, so sorting by time would swap them and
    // fail the checks below.
    std::vector<LevelMessage> spawns = toVector(s.getLevelDic(7));
    ASSERT_EQ(spawns.size(), 2u);
    EXPECT_EQ(spawns[0].monsterType, 1);
    EXPECT_FLOAT_EQ(spawns[0].time, 5);
    EXPECT_EQ(spawns[1].monsterType, 4);
    EXPECT_FLOAT_EQ(spawns[1].time, 2);  // not sorted

    const LevelMessage& a = spawns[0];
    EXPECT_EQ(a.health, 30);
    EXPECT_FLOAT_EQ(a.speed, 40);
    EXPECT_FLOAT_EQ(a.position, 3);
    // The fraction has to survive; a reader that went through int would give 12 here.
    EXPECT_FLOAT_EQ(a.gold, 12.9f);
    EXPECT_FLOAT_EQ(a.diamond, 1.5f);
    EXPECT_FLOAT_EQ(a.scale, 0.8f);
    EXPECT_FLOAT_EQ(a.distance, 200);
    EXPECT_EQ(a.zorder, 3);
    EXPECT_TRUE(a.isBoss);
    // Absent attributes keep the defaults.
    EXPECT_FALSE(spawns[1].isBoss);
    // The second record of level 7 names neither zorder nor scale, so both read 1. The first
    // record's 3 and 0.8 must not leak into it: only the row keys carry over.
    EXPECT_EQ(spawns[1].zorder, 1);
    EXPECT_FLOAT_EQ(spawns[1].scale, 1.0f);
}

// The row keys read as the XML parser reads numbers, however they are written: a hex number,
// a sign, blanks before or text after the digits, a word for true. A key that does not read as
// a number is absent and carries the one before over.
TEST(LevelScripts, RowKeysReadAsTheParserReadsNumbers) {
    LevelScripts s(scripts(R"(
<m isload="1" level="12" monsterType="1"/>
<m isload="true" level="0x0C" monsterType="2"/>
<m isload="2" level="+12" monsterType="3"/>
<m isload=" 1" level=" 12" monsterType="4"/>
<m isload="1" level="12 and more" monsterType="5"/>
<m isload="1" level="twelve" monsterType="6"/>
<m isload="0x0" level="12" monsterType="7"/>
<m isload="yes" level="-0" monsterType="8"/>
<m isload="1" level="-7" monsterType="9"/>
<m isload="1" level="0012" monsterType="10"/>
)"));
    std::vector<int> kinds;
    for (const LevelMessage& m : toVector(s.getLevelDic(12))) {
        kinds.push_back(m.monsterType);
    }
    // Type 6 is in because "twelve" is no number and level 12 carries over from the row before.
    // Type 7 is out because 0x0 reads as inactive. Type 10 shows that leading zeros do not mean
    // octal: "0012" is 12, not 10.
    EXPECT_EQ(kinds, (std::vector<int>{1, 2, 3, 4, 5, 6, 10}));
    EXPECT_EQ(toVector(s.getLevelDic(-7)).size(), 1u);
    // The word "yes" reads as neither a number nor a truth value, so type 8 takes over the 0 of
    // type 7 and stays inactive. Were it read as true, level 0 would hold one spawn.
    EXPECT_TRUE(s.getLevelDic(0).empty());  // "-0" came with an inactive record
}

// "isload" and "level" carry over to elements that lack them: a template written right after a
// level's spawns without its own "level" becomes one of them.
TEST(LevelScripts, RowKeysCarryOverBetweenElements) {
    LevelScripts s(scripts(R"(
<m isload="1" level="3" monsterType="1" time="1"/>
<m monsterType="2" time="2"/>
<m isload="0" monsterType="3"/>
<m monsterType="4"/>
<m isload="1" level="4" monsterType="5"/>
)"));
    // Type 2 takes both keys from type 1 and joins level 3. Type 3 keeps level 3 but switches
    // isload to 0, and type 4 inherits that 0, so neither is loaded. That leaves two spawns.
    std::vector<LevelMessage> spawns = toVector(s.getLevelDic(3));
    ASSERT_EQ(spawns.size(), 2u);
    EXPECT_EQ(spawns[1].monsterType, 2);
    EXPECT_EQ(toVector(s.getLevelDic(4)).size(), 1u);
}

// A caller empties its queue as it spawns, so the loader must hand out a copy. If it gave away its
// own queue, the second request for level 2 would find it already popped.
TEST(LevelScripts, TheLastLevelIsCachedAsACopy) {
    LevelScripts s(scripts(R"(<m isload="1" level="2" monsterType="1"/>)"));
    std::queue<LevelMessage> first = s.getLevelDic(2);
    first.pop();
    EXPECT_EQ(s.getLevelDic(2).size(), 1u);
    // Asking for a level without spawns in between must not leave its empty result behind as the
    // answer for level 2.
    EXPECT_TRUE(s.getLevelDic(5).empty());
    EXPECT_EQ(s.getLevelDic(2).size(), 1u);
}

// The three numbers of splitParam are template id, time and count. The table sets the parsed
// fields beside the copies actually built, since splitCount and the size of splitEnemys are
// separate results.
TEST(LevelScripts, SplitParam) {
    struct Case {
        const char* text;
        bool on;
        float splitTime;
        int splitCount;
        int copies;
        int copyType;
    };
    // In rows with 0 copies the copyType is never compared, because the loop over the copies does
    // not run. The -1.0 in splitTime is the field's default, which shows that no number was
    // written to it.
    const Case cases[] = {
        {"12 4.5 3", true, 4.5f, 3, 3, 2},  // three copies of template 12
        {"0 4.5 3", true, 4.5f, 3, 3, -1},  // id 0: default messages
        {"12", true, -1.0f, 0, 0, 0},       // partial scan: on, unscanned fields unchanged
        {"", false, -1.0f, 0, 0, 0},        // empty: absent
        {"   ", false, -1.0f, 0, 0, 0},     // blank: absent
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The template states level -1 itself. Without it, level 1 would carry over from the
        // record above, the template would become a second spawn, and onlySpawn would fail.
        LevelScripts s(scripts(
            std::string(R"(<m isload="1" level="1" monsterType="4" splitParam=")") + c.text + R"("/>
<t isload="1" level="-1" id="12" monsterType="2" health="7"/>
)"));
        LevelMessage m = onlySpawn(s);
        EXPECT_EQ(m.splitWithTimer, c.on);
        EXPECT_FLOAT_EQ(m.splitTime, c.splitTime);
        EXPECT_EQ(m.splitCount, c.splitCount);
        ASSERT_EQ(static_cast<int>(m.splitEnemys.size()), c.copies);
        for (const LevelMessage& copy : m.splitEnemys) {
            EXPECT_EQ(copy.monsterType, c.copyType);
        }
    }
}

TEST(LevelScripts, DeathTrigger) {
    // Each call builds its own loader, which is destroyed on return. The message is read after
    // that, so it has to own its nested copies and must not refer to the document.
    auto load = [](const char* text) {
        LevelScripts s(scripts(
            std::string(R"(<m isload="1" level="1" monsterType="3" deathTrigger=")") + text + R"("/>
<t isload="1" level="-1" id="8" monsterType="6" health="5"/>
)"));
        return onlySpawn(s);
    };
    // The first number picks the effect and with it the meaning of the others: 1 takes a scale and
    // a time, 2 takes a template id and a count.
    LevelMessage palsy = load("1 2.0 3.0");
    EXPECT_TRUE(palsy.perishPalsy);
    EXPECT_FLOAT_EQ(palsy.palsyScale, 2.0f);
    EXPECT_FLOAT_EQ(palsy.palsyTime, 3.0f);
    EXPECT_FALSE(palsy.perishPregnent);

    LevelMessage release = load("2 8 4.9");  // the count truncates
    EXPECT_TRUE(release.perishPregnent);
    ASSERT_EQ(release.perishPregnentEnemys.size(), 4u);
    EXPECT_EQ(release.perishPregnentEnemys[3].monsterType, 6);
    EXPECT_EQ(release.perishPregnentEnemys[3].health, 5);
    EXPECT_FALSE(release.perishPalsy);

    // An unknown kind such as 3 is treated like a blank attribute: its numbers are not stored, so
    // palsyScale stays at its default of 1 and no copies are made.
    for (const char* nothing : {"3 1 1", "", " "}) {
        SCOPED_TRACE(nothing);
        LevelMessage m = load(nothing);
        EXPECT_FALSE(m.perishPalsy || m.perishPregnent);
        EXPECT_FLOAT_EQ(m.palsyScale, 1.0f);
        EXPECT_TRUE(m.perishPregnentEnemys.empty());
    }

    LevelMessage partial = load("1 2.5");  // the missing time keeps its value
    EXPECT_TRUE(partial.perishPalsy);
    EXPECT_FLOAT_EQ(partial.palsyScale, 2.5f);
    EXPECT_FLOAT_EQ(partial.palsyTime, 0);
}

TEST(LevelScripts, ElementWithoutLinkHasOneClosingStep) {
    LevelScripts s(scripts(R"(<m isload="1" level="1" monsterType="1" move="3"/>)"));
    LevelMessage m = onlySpawn(s);
    // Even without a link the path is not empty: the element's own move value still has to be
    // kept, so it goes into a step with a zero point and default values.
    ASSERT_EQ(m.moveActions.size(), 1u);
    EXPECT_EQ(m.moveActions[0].point, ng::Vec2(0, 0));
    EXPECT_EQ(m.moveActions[0].type, 3);
    EXPECT_EQ(m.moveActions[0].health, -1);
    EXPECT_FLOAT_EQ(m.moveActions[0].speed, 0);
}

// A step is spread over two elements: type and point from where the link starts, the rest
// from the element the link points to.
TEST(LevelScripts, PathChainSpreadsEachStepOverTwoElements) {
    LevelScripts s(scripts(R"(
<m isload="1" level="1" monsterType="2" speed="50" action1="100 200 20"/>
<p isload="1" level="-1" id="20" monsterType="-1" speed="70" health="15" gold="9" diamond="2"
   scale="1.5" distance="4" zorder="5" move="0" action1="300 400 21" postionTrigger="30 2"/>
<p isload="1" level="-1" id="21" monsterType="-1" speed="90" move="1"/>
<t isload="1" level="-1" id="30" monsterType="1" health="3" action1="10 10 22"/>
<p isload="1" level="-1" id="22" monsterType="-1" speed="60"/>
)"));
    // Three elements are chained, the spawn, 20 and 21, and they give three steps. Step 0 joins
    // the spawn's point with the values of 20, step 1 joins the point of 20 with the values of 21,
    // and the closing step holds only what 21 itself starts.
    LevelMessage m = onlySpawn(s);
    ASSERT_EQ(m.moveActions.size(), 3u);
    const EnemyActions& first = m.moveActions[0];
    EXPECT_EQ(first.point, ng::Vec2(100, 200));
    EXPECT_EQ(first.type, 0);
    EXPECT_FLOAT_EQ(first.speed, 70);
    EXPECT_EQ(first.health, 15);
    EXPECT_EQ(first.gold, 9);
    EXPECT_EQ(first.diamond, 2);
    EXPECT_FLOAT_EQ(first.scale, 1.5f);
    EXPECT_FLOAT_EQ(first.distance, 4);
    EXPECT_EQ(first.zorder, 5);
    ASSERT_EQ(first.positionTriggerEnemys.size(), 2u);
    // Element 20 asks for two copies of template 30. The last one is examined, so a loader that
    // fills in only the first copy would be caught.
    const LevelMessage& escort = first.positionTriggerEnemys[1];
    EXPECT_EQ(escort.monsterType, 1);
    ASSERT_EQ(escort.moveActions.size(), 2u);  // the template brings its own path
    EXPECT_FLOAT_EQ(escort.moveActions[0].speed, 60);

    const EnemyActions& second = m.moveActions[1];
    EXPECT_EQ(second.point, ng::Vec2(300, 400));
    // The 0 comes from element 20, where the step starts. The move="1" of element 21 belongs to
    // the closing step, although 21 supplies this step's speed.
    EXPECT_EQ(second.type, 0);
    EXPECT_FLOAT_EQ(second.speed, 90);
    EXPECT_EQ(second.health, -1);  // absent: the default
    EXPECT_TRUE(second.positionTriggerEnemys.empty());

    const EnemyActions& closing = m.moveActions[2];
    EXPECT_EQ(closing.type, 1);
    EXPECT_EQ(closing.point, ng::Vec2(0, 0));
}

// Id 0 means something else here than in splitParam: there it gives default messages, here "0 3"
// releases nothing. Code shared by the two must keep that difference.
TEST(LevelScripts, EscortTriggerWithIdZeroOrBlankIsOff) {
    for (const char* trigger : {"0 3", "", "  "}) {
        SCOPED_TRACE(trigger);
        LevelScripts s(
            scripts(std::string(R"(<m isload="1" level="1" monsterType="2" action1="1 1 20"/>
<p isload="1" level="-1" id="20" monsterType="-1" speed="70" postionTrigger=")") +
                    trigger + R"("/>
)"));
        LevelMessage m = onlySpawn(s);
        // One step leads to element 20 and one closes the path. Switching the trigger off must not
        // shorten the path.
        ASSERT_EQ(m.moveActions.size(), 2u);
        EXPECT_TRUE(m.moveActions[0].positionTriggerEnemys.empty());
    }
}

// Id 5 is used by a path point and by three templates at once, so an id alone does not name an
// element; the last argument chooses between monsters (true) and path points (false).
TEST(LevelScripts, FindElementByIdSeparatesMonstersFromPathsAndSkipsInactive) {
    LevelScripts s(scripts(R"(
<p isload="1" level="-1" id="5" monsterType="-1" speed="1"/>
<t isload="0" level="-1" id="5" monsterType="3" health="1"/>
<t isload="1" level="-1" id="5" monsterType="4" health="2"/>
<t isload="1" level="-1" id="5" monsterType="6" health="3"/>
)"));
    const tinyxml2::XMLDocument& doc = s.getMonsterDoc();
    const tinyxml2::XMLElement* path = LevelScripts::findElementById(doc, 5, false);
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(path->IntAttribute("monsterType"), -1);
    const tinyxml2::XMLElement* monster = LevelScripts::findElementById(doc, 5, true);
    ASSERT_NE(monster, nullptr);
    // Of the three templates with id 5, the one with health 1 is inactive and the one with health
    // 3 comes later. Duplicate ids are allowed, and the earlier active one wins.
    EXPECT_EQ(monster->IntAttribute("health"), 2);  // first active match
    EXPECT_EQ(LevelScripts::findElementById(doc, 6, true), nullptr);
}

// Links are followed through an index of the document; it must find what the walk through
// the file finds: the first active element of the id and kind, the id and the type carried
// over from the last active element that has them (an inactive element's are never read).
TEST(LevelScripts, LinksResolveToTheFirstActiveElementWithCarriedOverIds) {
    // For path id 7 the speed 10 element is inactive and the template is a monster, so the speed
    // 30 element matches through its inherited id. The speed 40 element names 7 itself but comes
    // too late. The speed 60 element inherits 7, not 9, because the 9 above it is inactive.
    LevelScripts s(scripts(R"(
<m isload="1" level="1" monsterType="2" action1="1 1 7" splitParam="7 1 1"/>
<p isload="0" level="-1" id="7" monsterType="-1" speed="10"/>
<t isload="1" level="-1" id="7" monsterType="4" health="20"/>
<p isload="1" level="-1" monsterType="-1" speed="30" action1="2 2 9"/>
<p isload="1" level="-1" id="7" monsterType="-1" speed="40"/>
<p isload="0" level="-1" id="9" monsterType="-1" speed="50"/>
<p isload="1" level="-1" speed="60"/>
<p isload="1" level="-1" id="9" speed="70"/>
)"));
    LevelMessage m = onlySpawn(s);
    ASSERT_EQ(m.moveActions.size(), 3u);
    EXPECT_FLOAT_EQ(m.moveActions[0].speed, 30);  // id 7 carried over from the template
    EXPECT_FLOAT_EQ(m.moveActions[1].speed, 70);  // the inactive 9 and the carried 7 skipped
    ASSERT_EQ(m.splitEnemys.size(), 1u);
    EXPECT_EQ(m.splitEnemys[0].health, 20);
    EXPECT_EQ(m.splitEnemys[0].monsterType, 4);

    const tinyxml2::XMLDocument& doc = s.getMonsterDoc();
    // Asks for the same ids directly and must get the very elements the links led to above. If the
    // index and this lookup differ in their carry-over rules, these lines disagree with the speeds
    // checked before.
    EXPECT_EQ(LevelScripts::findElementById(doc, 7, false)->IntAttribute("speed"), 30);
    EXPECT_EQ(LevelScripts::findElementById(doc, 9, false)->IntAttribute("speed"), 70);
    EXPECT_EQ(LevelScripts::findElementById(doc, 7, true)->IntAttribute("health"), 20);
    // Loading another text forgets the first one's elements.
    s.load(scripts(R"(<m isload="1" level="1" monsterType="2" action1="1 1 7"/>
)"));
    // Id 7 does not exist in the new text, so the path ends with the one step that holds the link.
    // An index entry left from the first text would still resolve it and give a longer path.
    EXPECT_EQ(onlySpawn(s).moveActions.size(), 1u);
}

TEST(LevelScripts, BossesSkipThePrologueAndAreKept) {
    LevelScripts s(scripts(R"(
<m isload="1" level="12" monsterType="3" isBoss="1" health="500"/>
<m isload="1" level="12" monsterType="1"/>
<m isload="1" level="500" monsterType="3" isBoss="1"/>
<m isload="0" level="24" monsterType="8" isBoss="1"/>
<m isload="1" level="24" monsterType="8" isBoss="1" health="900"/>
)"));
    // Two of the five records remain: the second is no boss, the one of level 500 is left out
    // although it is active and a boss, and the first record of level 24 is inactive.
    std::vector<LevelMessage> bosses = s.getBosses();
    ASSERT_EQ(bosses.size(), 2u);
    EXPECT_EQ(bosses[0].health, 500);
    EXPECT_EQ(bosses[1].health, 900);
    // Loading levels between the two calls must not disturb the boss list, even when these levels
    // contain the same bosses.
    s.getLevelDic(12);
    s.getLevelDic(24);
    std::vector<LevelMessage> again = s.getBosses();
    ASSERT_EQ(again.size(), 2u);
    EXPECT_EQ(again[1].health, 900);
}

TEST(LevelScripts, EmptyOrBrokenTextGivesNothing) {
    for (const char* text : {"", "<monsters><m isload=\"1\" level=\"1\"", "not xml at all"}) {
        SCOPED_TRACE(text);
        LevelScripts s(text);
        EXPECT_TRUE(s.getLevelDic(1).empty());
        EXPECT_TRUE(s.getBosses().empty());
        EXPECT_EQ(LevelScripts::findElementById(s.getMonsterDoc(), 0, true), nullptr);
        EXPECT_EQ(LevelScripts::findElementById(s.getMonsterDoc(), 0, false), nullptr);
    }
    // A loader that was never given a text must answer like one whose text failed.
    LevelScripts s;
    EXPECT_TRUE(s.getLevelDic(1).empty());
    std::vector<EnemyActions> path;
    // A null element adds no step at all, unlike an element without a link, which gives one
    // closing step. The message is likewise left at its default type of -1.
    s.loadActions(nullptr, path);
    LevelMessage m;
    s.loadLevelMsg(nullptr, m);
    EXPECT_TRUE(path.empty());
    EXPECT_EQ(m.monsterType, -1);
}

// References outside the data model get defined outcomes and are reported with their element.
TEST(LevelScripts, MissingReferencesSpawnNothingAndEndThePath) {
    LevelScripts s(scripts(R"(<m isload="1" level="1" monsterType="4" splitParam="77 2 2"
   deathTrigger="2 78 1" action1="5 6 20"/>
<p isload="1" level="-1" id="20" monsterType="-1" speed="70" postionTrigger="79 1" action1="7 8 99"/>
<p isload="0" level="-1" id="99" monsterType="-1" speed="70"/>
)"));
    Recorder recorder;
    // The loader keeps this pointer and calls through it while it builds a level, so the Recorder
    // has to stay alive for the requests that follow.
    s.setObserver(&recorder);
    LevelMessage m = onlySpawn(s);
    // A missing template does not reduce the count: both copies are present, but with the default
    // type -1, which stands for no monster.
    ASSERT_EQ(m.splitEnemys.size(), 2u);
    EXPECT_EQ(m.splitEnemys[0].monsterType, -1);
    ASSERT_EQ(m.perishPregnentEnemys.size(), 1u);
    EXPECT_EQ(m.perishPregnentEnemys[0].monsterType, -1);
    // 20 exists; the link to the inactive 99 ends the path with the step that holds it.
    ASSERT_EQ(m.moveActions.size(), 2u);
    EXPECT_EQ(m.moveActions[0].positionTriggerEnemys.size(), 1u);
    EXPECT_EQ(m.moveActions[0].positionTriggerEnemys[0].monsterType, -1);
    EXPECT_EQ(m.moveActions[1].point, ng::Vec2(7, 8));
    // One report for each broken reference: 77 in the split, 78 in the death trigger, 79 in the
    // escort trigger and 99 in the link. Id 77 is asked for twice by its count but reported once.
    EXPECT_EQ(recorder.problems.size(), 4u);
    EXPECT_TRUE(recorder.saw(LevelScripts::Problem::MissingReference));
    EXPECT_FALSE(recorder.saw(LevelScripts::Problem::ReferenceCycle));
}

TEST(LevelScripts, CyclesStopAndAreReported) {
    LevelScripts s(scripts(R"(<m isload="1" level="1" monsterType="1" action1="1 1 20"/>
<p isload="1" level="-1" id="20" monsterType="-1" speed="70" action1="2 2 21"/>
<p isload="1" level="-1" id="21" monsterType="-1" speed="80" action1="3 3 20"/>
<m isload="1" level="2" monsterType="4" splitParam="40 1 2"/>
<t isload="1" level="-1" id="40" monsterType="4" splitParam="41 1 1"/>
<t isload="1" level="-1" id="41" monsterType="6" deathTrigger="2 40 3"/>
<m isload="1" level="3" monsterType="2" action1="1 1 30"/>
<p isload="1" level="-1" id="30" monsterType="-1" speed="70" postionTrigger="42 1"/>
<t isload="1" level="-1" id="42" monsterType="1" action1="1 1 30"/>
)"));
    Recorder pathCycle;
    s.setObserver(&pathCycle);
    LevelMessage walker = onlySpawn(s, 1);
    ASSERT_EQ(walker.moveActions.size(), 3u);  // 20, 21, then the link back ends the path
    EXPECT_EQ(walker.moveActions[2].point, ng::Vec2(3, 3));
    ASSERT_EQ(pathCycle.problems.size(), 1u);
    EXPECT_EQ(pathCycle.problems[0].first, LevelScripts::Problem::ReferenceCycle);
    EXPECT_EQ(pathCycle.problems[0].second, 5);  // the line of element 21

    // A new Recorder replaces the former one for each level, so a cycle reported for one level
    // cannot satisfy the check of the next.
    Recorder templateCycle;
    s.setObserver(&templateCycle);
    LevelMessage slime = onlySpawn(s, 2);
    ASSERT_EQ(slime.splitEnemys.size(), 2u);
    // The spawn splits into two of template 40, each of these into one of 41, and 41 releases
    // three of 40 again. Template 40 is still being built at that point, so the three are default
    // messages and the recursion ends there.
    const LevelMessage& egg = slime.splitEnemys[0].splitEnemys.at(0);
    EXPECT_EQ(egg.monsterType, 6);
    ASSERT_EQ(egg.perishPregnentEnemys.size(), 3u);
    EXPECT_EQ(egg.perishPregnentEnemys[0].monsterType, -1);  // 40 is being loaded
    EXPECT_TRUE(templateCycle.saw(LevelScripts::Problem::ReferenceCycle));

    // An escort whose own path passes the point that releases it.
    Recorder escortCycle;
    s.setObserver(&escortCycle);
    LevelMessage leader = onlySpawn(s, 3);
    ASSERT_EQ(leader.moveActions.at(0).positionTriggerEnemys.size(), 1u);
    const LevelMessage& escort = leader.moveActions[0].positionTriggerEnemys[0];
    EXPECT_EQ(escort.monsterType, 1);
    // The escort may walk through point 30 although its leader's path is there too. The cycle is
    // cut one stage later, where 30 would release template 42 while 42 is still being loaded; its
    // place is taken by a message of type -1.
    EXPECT_EQ(escort.moveActions.at(0).positionTriggerEnemys.at(0).monsterType, -1);
    EXPECT_TRUE(escortCycle.saw(LevelScripts::Problem::ReferenceCycle));
}

TEST(LevelScripts, DeepNestingAndHugeCountsAreBounded) {
    // A chain of distinct templates, each releasing the next on death.
    std::string body = R"(<m isload="1" level="1" monsterType="1" deathTrigger="2 1 1"/>)";
    // Four templates more than the depth limit make sure the limit ends the chain, and not the
    // last template's reference to an id that does not exist.
    for (int id = 1; id <= LevelScripts::kMaxReferenceDepth + 4; ++id) {
        body += "\n<t isload=\"1\" level=\"-1\" id=\"" + std::to_string(id) +
                "\" monsterType=\"1\" deathTrigger=\"2 " + std::to_string(id + 1) + " 1\"/>";
    }
    body += R"(
<m isload="1" level="2" monsterType="4" splitParam="0 1 1000000000"/>
<m isload="1" level="3" monsterType="4" splitParam="0 1 -5" deathTrigger="2 1 nan"/>
)";
    LevelScripts s(scripts(body));
    Recorder recorder;
    s.setObserver(&recorder);
    LevelMessage top = onlySpawn(s, 1);
    int depth = 0;
    // Goes down through the first copy of each message and counts one for each release below the
    // spawn. The spawn itself is depth 0, so the deepest message allowed sits at exactly
    // kMaxReferenceDepth.
    for (const LevelMessage* m = &top; !m->perishPregnentEnemys.empty();
         m = &m->perishPregnentEnemys[0]) {
        ++depth;
    }
    EXPECT_EQ(depth, LevelScripts::kMaxReferenceDepth);
    EXPECT_TRUE(recorder.saw(LevelScripts::Problem::TooDeep));

    // A count of 1000000000 is cut to the limit instead of being refused, so the monster still
    // splits. A negative count and "nan" give no copies at all.
    EXPECT_EQ(static_cast<int>(onlySpawn(s, 2).splitEnemys.size()), LevelScripts::kMaxCopies);
    LevelMessage negative = onlySpawn(s, 3);
    EXPECT_TRUE(negative.splitEnemys.empty());
    EXPECT_TRUE(negative.perishPregnentEnemys.empty());
    EXPECT_TRUE(recorder.saw(LevelScripts::Problem::BadCount));
}

// Records in a spawn, counting every copy nested in it.
int records(const LevelMessage& m) {
    // Counts the message itself first, then everything below it, so a spawn without copies is 1.
    // This is the figure the tests compare with the record limit.
    int n = 1;
    for (const auto* copies : {&m.splitEnemys, &m.perishPregnentEnemys}) {
        for (const LevelMessage& copy : *copies) {
            n += records(copy);
        }
    }
    // Escorts hang on the path steps and not on the message directly; leaving them out would make
    // a spawn look smaller than what was built for it.
    for (const EnemyActions& step : m.moveActions) {
        for (const LevelMessage& escort : step.positionTriggerEnemys) {
            n += records(escort);
        }
    }
    return n;
}

// The fixture's five nested split templates of 64 copies each would make more than a billion
// records for one spawn of level 1.
TEST(LevelScripts, TheRecordsOfOneLevelAreCappedAndTheRestKept) {
    LevelScripts s(readFile(std::string(NG_SOURCE_DIR) + "/tests/fixtures/split_bomb_monster.xml"));
    Recorder recorder;
    s.setObserver(&recorder);
    LevelMessage spawn = onlySpawn(s, 1);
    EXPECT_LE(records(spawn), LevelScripts::kMaxRecords);
    EXPECT_GT(records(spawn), LevelScripts::kMaxRecords / 2) << "copies up to the cap are kept";
    // The number from the file stays in splitCount even when the cap cuts the copies, so the size
    // of splitEnemys is the figure that says how many exist.
    EXPECT_EQ(spawn.splitCount, 64);
    EXPECT_FALSE(spawn.splitEnemys.empty());
    EXPECT_TRUE(recorder.saw(LevelScripts::Problem::TooManyRecords));

    // Top-level spawns count too: the ones past the cap are left out.
    std::string many;
    for (int i = 0; i < LevelScripts::kMaxRecords + 5; ++i) {
        many += "<m isload=\"1\" level=\"2\" monsterType=\"1\"/>\n";
    }
    LevelScripts crowded(scripts(many));
    Recorder crowdedRecorder;
    crowded.setObserver(&crowdedRecorder);
    EXPECT_EQ(static_cast<int>(crowded.getLevelDic(2).size()), LevelScripts::kMaxRecords);
    // Five spawns are past the cap, but there is a single report: the level stops reporting after
    // the first one left out.
    ASSERT_EQ(crowdedRecorder.problems.size(), 1u);
    EXPECT_EQ(crowdedRecorder.problems[0].first, LevelScripts::Problem::TooManyRecords);
    // Record n is on line n + 2 after the two header lines. The first one dropped is number
    // kMaxRecords + 1, hence line kMaxRecords + 3.
    EXPECT_EQ(crowdedRecorder.problems[0].second, LevelScripts::kMaxRecords + 3)
        << "reported at the first spawn left out (the file's records start on line 3)";
}

// A fuzzer's lower limit caps the same walks there, also for a level asked for before; the
// limit stays within 1..kMaxRecords.
TEST(LevelScripts, ALowerRecordLimitCapsTheWalksThere) {
    LevelScripts s(readFile(std::string(NG_SOURCE_DIR) + "/tests/fixtures/split_bomb_monster.xml"));
    Recorder recorder;
    s.setObserver(&recorder);
    // This first request also fills the cache with a level 1 built under the default limit. The
    // request after setRecordLimit must build it anew, or more than 50 records would come back.
    EXPECT_GT(records(onlySpawn(s, 1)), 50);
    s.setRecordLimit(50);
    LevelMessage spawn = onlySpawn(s, 1);
    EXPECT_LE(records(spawn), 50);
    EXPECT_GT(records(spawn), 25) << "copies up to the limit are kept";

    // Only the first entry spells out std::pair, because the loop takes the element type from it;
    // the bare braces after it have no type of their own.
    for (auto [asked, kept] :
         {std::pair{0, 1}, {-7, 1}, {LevelScripts::kMaxRecords + 1, LevelScripts::kMaxRecords}}) {
        s.setRecordLimit(asked);
        EXPECT_EQ(s.getRecordLimit(), kept) << asked;
    }
}

// Numbers far beyond any real level (gold="1e30" paid -2147483648 a kill once cast to int)
// are clamped; text that is not a number leaves its target as it was.
TEST(LevelScripts, NumbersBeyondTheirRangeAreClampedAndReported) {
    constexpr float kMax = LevelScripts::kMaxMagnitude;
    LevelScripts s(scripts(R"(
<m isload="1" level="1" monsterType="1" gold="1e30" diamond="-1e30" time="1e39" speed="nan"
   scale="2" splitParam="0 nan 1" deathTrigger="1 1e30 nan" action1="1e30 -5 20"/>
<p isload="1" level="-1" id="20" monsterType="-1" speed="-1e30" distance="inf"/>
)"));
    Recorder recorder;
    s.setObserver(&recorder);
    LevelMessage m = onlySpawn(s);
    // The comparisons are exact, since clamping yields the limit itself and not a value near it.
    // That also holds for infinity, as the distance "inf" shows further down.
    EXPECT_EQ(m.gold, kMax);
    EXPECT_EQ(m.diamond, -kMax);
    EXPECT_EQ(m.time, kMax);
    EXPECT_EQ(m.speed, 0) << "not a number: the default stays";
    EXPECT_EQ(m.scale, 2);
    EXPECT_EQ(m.splitTime, -1.0f);
    EXPECT_EQ(m.palsyScale, kMax);
    EXPECT_EQ(m.palsyTime, 0);
    ASSERT_EQ(m.moveActions.size(), 2u);
    EXPECT_EQ(m.moveActions[0].point, (ng::Vec2{kMax, -5}));
    EXPECT_EQ(m.moveActions[0].speed, -kMax);
    EXPECT_EQ(m.moveActions[0].distance, kMax);
    int reports = 0;
    for (const auto& problem : recorder.problems) {
        reports += problem.first == LevelScripts::Problem::OutOfRange;
    }
    // Ten values are reported: gold, diamond, time and speed of the spawn, one number in
    // splitParam, two in deathTrigger, one in action1, and speed and distance of element 20. The
    // three "nan" values count as out of range too, although they are skipped and not clamped.
    EXPECT_EQ(reports, 10);
}

// Opens all elements before closing them, so the text is well formed at whatever depth is asked
// for and can be refused for its depth alone.
std::string nestedElements(int levels) {
    std::string text;
    for (int i = 0; i < levels; ++i) {
        text += "<m>";
    }
    for (int i = 0; i < levels; ++i) {
        text += "</m>";
    }
    return text;
}

// A file that cannot be read is not an empty script; each fault is named in the log.
TEST(LevelScripts, AnUnreadableFileIsToldApartFromAnEmptyLevel) {
    using Status = LevelScripts::Status;
    struct Case {
        // A std::string and not a plain pointer, because one row contains zero bytes, and a
        // pointer would lose everything from the first of them on.
        std::string text;
        Status status;
        const char* log;
    };
    // Text that is blank or has only a comment counts as Empty, not as broken. In the cut row the
    // header takes 37 + 11 = 48 characters, so 60 leaves 12 of the record, and the text stops
    // inside its first attribute. The row after it ends between elements, with just the root left
    // open, and must get the same status.
    const Case cases[] = {
        {"", Status::Empty, "monster.xml: the file is empty"},
        {" \r\n\t", Status::Empty, "monster.xml: the file is empty"},
        {"<!-- nothing else -->", Status::Empty, "monster.xml: no root element"},
        {"not xml at all", Status::NotXml, "monster.xml: not XML"},
        {std::string("\x89PNG\r\n\x1a\n\0\0", 10), Status::NotXml, "monster.xml: not XML"},
        {scripts("<m isload=\"1\" level=\"1\"/>").substr(0, 60), Status::Truncated,
         "monster.xml: cut short"},
        {"<monsters>\n<m isload=\"1\" level=\"1\"/>\n", Status::Truncated,
         "monster.xml: cut short"},
        {"<monsters><m></n></monsters>", Status::Broken, "monster.xml: cannot be parsed"},
        // The XML parser refuses elements nested deeper than 100 levels on its own.
        {nestedElements(100000), Status::Broken, "XML_ELEMENT_DEPTH_EXCEEDED"},
        {scripts(""), Status::Readable, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        LevelScripts s;
        testing::internal::CaptureStderr();
        EXPECT_EQ(s.load(c.text), c.status == Status::Readable);
        std::string log = testing::internal::GetCapturedStderr();
        EXPECT_EQ(s.getStatus(), c.status);
        EXPECT_EQ(s.isReadable(), c.status == Status::Readable);
        EXPECT_TRUE(s.getLevelDic(1).empty());
        // A readable script logs nothing, even when it has no records; getLevelDic(1) is empty in
        // both cases, so only the status and the log tell them apart.
        if (c.status == Status::Readable) {
            EXPECT_EQ(log, "");
        } else {
            EXPECT_NE(log.find(c.log), std::string::npos) << log;
            EXPECT_NE(log.find("no level can be played"), std::string::npos) << log;
        }
    }

    LevelScripts missing;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(missing.loadFile("no-such-folder/monster.xml"));
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(missing.getStatus(), Status::Missing);
    EXPECT_NE(log.find("no-such-folder/monster.xml: not found"), std::string::npos) << log;
    LevelScripts shipped;
    // A successful load through the same call shows that loadFile does not simply fail for every
    // path.
    EXPECT_TRUE(shipped.loadFile(std::string(NG_SOURCE_DIR) + "/assets/monster.xml"));
    EXPECT_EQ(shipped.getStatus(), Status::Readable);
}

// The program's start refuses assets whose level scripts cannot be played, with the reason
// in one phrase that names the file.
TEST(LevelScripts, FindProblemNamesWhyNoLevelCanBePlayed) {
    struct Case {
        std::string text;
        std::optional<std::string> problem;  // a part of it; nullopt: none
    };
    // findProblem is stricter than load: a root without records loads as readable but is still a
    // problem here, since no level could be played. Its wording also differs from the log's, as
    // with blank text, which the log calls empty and this calls not well formed.
    const Case cases[] = {
        {"", "monster.xml is empty"},
        {" \r\n", "monster.xml is not well-formed XML (no root element)"},
        {"not xml at all", "monster.xml is not well-formed XML (it does not start with '<')"},
        {"<monsters>\n<m isload=\"1\" level=\"1\"/>\n", "monster.xml is not well-formed XML ("},
        {"<monsters><m></n></monsters>", "monster.xml is not well-formed XML (Error=XML_ERROR"},
        {"<?xml version=\"1.0\"?>\n<monsters/>\n", "monster.xml holds no records"},
        {scripts("<m isload=\"1\" level=\"1\"/>\n"), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        LevelScripts s;
        testing::internal::CaptureStderr();
        s.load(c.text);
        // The captured log is dropped on purpose; only the phrase is under test, and the call is
        // still needed to end the capture before the next round starts one.
        testing::internal::GetCapturedStderr();
        std::optional<std::string> problem = s.findProblem();
        // Has to be an ASSERT, because the check below dereferences both values.
        ASSERT_EQ(problem.has_value(), c.problem.has_value()) << problem.value_or("");
        if (c.problem) {
            EXPECT_NE(problem->find(*c.problem), std::string::npos) << *problem;
        }
    }
}

// A file found through the file utilities is named by its path; one that is not there by the
// name asked for.
TEST(LevelScripts, FindProblemOfAFileTellsMissingFromUnreadable) {
    ScratchFolder assets(ScratchFolder::kAssets);
    LevelScripts s;
    // One capture covers both failing loads, so the log read further down holds the messages of
    // the missing and of the unreadable case.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(s.loadFile("monster.xml"));
    EXPECT_EQ(s.getStatus(), LevelScripts::Status::Missing);
    EXPECT_EQ(s.findProblem(), "no monster.xml");

    // A folder under the file's name is found by the lookup but cannot be read as a file, which
    // gives Unreadable where the load before gave Missing.
    std::filesystem::create_directories(assets / "monster.xml");  // there, but not a file
    EXPECT_FALSE(s.loadFile("monster.xml"));
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(s.getStatus(), LevelScripts::Status::Unreadable);
    const std::string path = (assets / "monster.xml").lexically_normal().string();
    EXPECT_EQ(s.findProblem(), path + " cannot be read");
    EXPECT_NE(log.find(path + ": cannot be read; no level can be played"), std::string::npos)
        << log;

    // The folder has to go before a file of the same name can be written. Purging the cached
    // entries comes after the change on disk and before the next load, so that the lookup does not
    // answer from what it found earlier.
    std::filesystem::remove(assets / "monster.xml");
    assets.write("monster.xml", scripts(""));
    ng::FileUtils::getInstance()->purgeCachedEntries();
    // The load succeeds although findProblem objects on the next line: loading asks whether the
    // text can be parsed, findProblem also whether it holds records.
    EXPECT_TRUE(s.loadFile("monster.xml"));
    EXPECT_EQ(s.findProblem(), path + " holds no records");
}

TEST(LevelScripts, ShippedScriptsHaveEveryLevelAndBosses) {
    LevelScripts s(readAsset("monster.xml"));
    // Levels 1 to 60 must have no gap. Level 500 is checked apart from them, being the one whose
    // bosses getBosses leaves out.
    for (int level = 1; level <= 60; ++level) {
        EXPECT_FALSE(s.getLevelDic(level).empty()) << "level " << level;
    }
    EXPECT_FALSE(s.getLevelDic(500).empty());
    std::vector<LevelMessage> bosses = s.getBosses();
    EXPECT_FALSE(bosses.empty());
    for (const LevelMessage& boss : bosses) {
        EXPECT_TRUE(boss.isBoss);
        // A type of -1 marks path points and unresolved references, so a boss with it would not be
        // a monster.
        EXPECT_GE(boss.monsterType, 1);
        EXPECT_GT(boss.health, 0);
    }
}

}  // namespace nestguard

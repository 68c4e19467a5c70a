/*
 * Feeds monster scripts to LevelScriptChecker as text and checks the findings it returns. Most
 * tests start from a script that gives no findings and add a few elements, so whatever is reported
 * comes from the addition. A finding has a kind, a text that names the element or level, and a
 * split into errors and warnings. The last two tests read real files: a fixture whose nested
 * copies grow out of bounds, and the shipped script.
 */
#include "game/foundation/LevelScriptChecker.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace nestguard {

namespace {

using Kind = LevelScriptChecker::Kind;

// A well-formed file: one walking spawn for every level that must have one, one boss, then
// the fault under test.
std::string fileWith(const std::string& extra, int skipLevel = 0) {
    // The default skipLevel of 0 matches no level, so every required spawn is written. Passing 37
    // or 500 leaves out just that one.
    std::string text = "<?xml version=\"1.0\" encoding=\"GBK\"?>\n<monsters>\n";
    auto spawn = [&](int level) {
        if (level != skipLevel) {
            text += "<m isload=\"1\" level=\"" + std::to_string(level) +
                    "\" monsterType=\"1\" speed=\"50\" health=\"5\"/>\n";
        }
    };
    for (int level = 1; level <= 60; ++level) {
        spawn(level);
    }
    // Level 500 lies outside the run of 1 to 60 but needs a spawn as well.
    spawn(500);
    // Without a boss somewhere the checker would add a NoBosses finding to every test.
    text +=
        "<m isload=\"1\" level=\"12\" monsterType=\"3\" isBoss=\"1\" speed=\"30\" time=\"9\"/>\n";
    return text + extra + "</monsters>\n";
}

// A new checker for each text, so nothing is carried from one check to the next.
std::vector<LevelScriptChecker::Finding> check(const std::string& text) {
    LevelScriptChecker checker;
    return checker.check(text);
}

// Kind and fragment must match in the same finding. An empty fragment is found in any text, so it
// asks for the kind alone.
bool has(const std::vector<LevelScriptChecker::Finding>& findings, Kind kind,
         const std::string& fragment) {
    for (const auto& f : findings) {
        if (f.kind == kind && f.text.find(fragment) != std::string::npos) {
            return true;
        }
    }
    return false;
}

std::string describeAll(const std::vector<LevelScriptChecker::Finding>& findings) {
    std::string all;
    for (const auto& f : findings) {
        all += f.text + "\n";
    }
    return all;
}

}  // namespace

// Covers the forms that must stay quiet: a path reached through action1 (id 20), a template named
// by postionTrigger (id 30), one named by splitParam (id 31), and elements of type 6 and type 0
// without a speed. The spelling postionTrigger is the attribute's name in the scripts.
TEST(LevelScriptChecker, AWellFormedFileHasNoFindings) {
    std::vector<LevelScriptChecker::Finding> findings = check(fileWith(R"(
<m isload="1" level="5" monsterType="2" speed="40" time="2" action1="100 100 20"/>
<p isload="1" level="-1" id="20" monsterType="-1" speed="60" postionTrigger="30 2"/>
<t isload="1" level="-1" id="30" monsterType="1" speed="50"/>
<m isload="1" level="5" monsterType="6" time="3" splitParam="31 4 2"/>
<t isload="1" level="-1" id="31" monsterType="2" speed="70"/>
<m isload="1" level="5" monsterType="0" time="4"/>
)"));
    EXPECT_TRUE(findings.empty()) << describeAll(findings);
}

// Each fault is found and named by the element that holds it.
TEST(LevelScriptChecker, FindsEachKindOfError) {
    // Only the two cases about missing spawns use skipLevel; the others add their fault through
    // extra.
    struct Case {
        const char* name;
        std::string extra;
        int skipLevel;
        Kind kind;
        const char* fragment;
    };
    // References sit at different places: the third number of action1, the first of splitParam and
    // the second of deathTrigger. A cycle is reported at the element that closes it: the path goes
    // from 20 to 21 and back to 20, so 21 is named. In the template cycle, 50 leads to 51 by
    // deathTrigger and 51 back to 50 by splitParam, so a cycle may mix the two attributes.
    const Case cases[] = {
        {"missing path element",
         R"(<m isload="1" level="2" monsterType="1" speed="5" action1="1 1 77" id="40"/>
)",
         0, Kind::MissingReference, "(id 40)"},
        {"missing template",
         R"(<m isload="1" level="2" monsterType="4" speed="5" splitParam="78 1 1" id="41"/>
)",
         0, Kind::MissingReference, "(id 41)"},
        {"inactive template",
         R"(<m isload="1" level="2" monsterType="3" speed="5" deathTrigger="2 79 1" id="42"/>
<t isload="0" level="-1" id="79" monsterType="1" speed="5"/>
)",
         0, Kind::MissingReference, "(id 42)"},
        {"path cycle", R"(<m isload="1" level="2" monsterType="1" speed="5" action1="1 1 20"/>
<p isload="1" level="-1" id="20" monsterType="-1" speed="5" action1="1 1 21"/>
<p isload="1" level="-1" id="21" monsterType="-1" speed="5" action1="1 1 20"/>
)",
         0, Kind::ReferenceCycle, "(id 21)"},
        {"template cycle",
         R"(<t isload="1" level="-1" id="50" monsterType="6" deathTrigger="2 51 1"/>
<t isload="1" level="-1" id="51" monsterType="6" splitParam="50 1 1"/>
)",
         0, Kind::ReferenceCycle, "(id 51)"},
        {"spawn without speed", R"(<m isload="1" level="3" monsterType="2" id="43"/>
)",
         0, Kind::NoSpeed, "(id 43)"},
        {"path point without speed",
         R"(<m isload="1" level="3" monsterType="2" speed="5" action1="1 1 22"/>
<p isload="1" level="-1" id="22" monsterType="-1" action1="2 2 23"/>
<p isload="1" level="-1" id="23" monsterType="-1" speed="5"/>
)",
         0, Kind::NoSpeed, "(id 22)"},
        {"zorder", R"(<m isload="1" level="4" monsterType="5" speed="5" zorder="9" id="44"/>
)",
         0, Kind::BadZOrder, "(id 44)"},
        {"zorder of a template",
         R"(<t isload="1" level="-1" id="45" monsterType="1" speed="5" zorder="0"/>
)",
         0, Kind::BadZOrder, "(id 45)"},
        {"monster type", R"(<m isload="1" level="4" monsterType="9" speed="5" id="46"/>
)",
         0, Kind::BadMonsterType, "(id 46)"},
        {"path element read as a spawn",
         R"(<p isload="1" level="4" id="24" monsterType="-1" speed="5"/>
)",
         0, Kind::BadMonsterType, "(id 24)"},
        {"level without spawns", "", 37, Kind::NoSpawns, "level 37"},
        {"prologue without spawns", "", 500, Kind::NoSpawns, "level 500"},
        {"huge copy count",
         R"(<m isload="1" level="6" monsterType="4" speed="5" splitParam="0 1 5000" id="47"/>
)",
         0, Kind::BadCount, "(id 47)"},
        {"copies beyond the records of one level",
         R"(<m isload="1" level="6" monsterType="4" speed="5" splitParam="70 1 64" id="48"/>
<t isload="1" level="-1" id="70" monsterType="4" speed="5" splitParam="71 1 64"/>
<t isload="1" level="-1" id="71" monsterType="4" speed="5" splitParam="0 1 64"/>
)",
         0, Kind::TooManyRecords, "(id 48)"},
        {"gold beyond range",
         R"(<m isload="1" level="6" monsterType="1" speed="5" gold="1e30" id="49"/>
)",
         0, Kind::OutOfRange, "(id 49): gold holds 1e+30"},
    };
    // In the case of too many records each single count of 64 is accepted, but the spawn, template
    // 70 and template 71 multiply to 64 * 64 * 64 = 262144 copies. The finding names the spawn, id
    // 48, where the nesting starts. A count of 5000 is refused by itself as BadCount.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<LevelScriptChecker::Finding> findings = check(fileWith(c.extra, c.skipLevel));
        // Looks for the expected finding among all of them, since one fault may lead to more than
        // one. The loop below still demands that none is a mere warning.
        EXPECT_TRUE(has(findings, c.kind, c.fragment)) << describeAll(findings);
        for (const auto& f : findings) {
            EXPECT_TRUE(f.isError());
        }
    }
}

// The move="1" on point 25 makes the difference. In FindsEachKindOfError the path runs on through
// point 22, and there a missing speed is an error.
TEST(LevelScriptChecker, LegsAfterAStopAndSpiderEggsNeedNoSpeed) {
    // The step after point 25 is no move: the path stops there, so 26's missing speed and
    // the egg's are harmless.
    std::vector<LevelScriptChecker::Finding> findings = check(fileWith(R"(
<m isload="1" level="7" monsterType="2" speed="5" action1="1 1 25"/>
<p isload="1" level="-1" id="25" monsterType="-1" speed="5" move="1" action1="2 2 26"/>
<p isload="1" level="-1" id="26" monsterType="-1"/>
<m isload="1" level="7" monsterType="6" splitParam="0 3 0"/>
)"));
    EXPECT_TRUE(findings.empty()) << describeAll(findings);
}

TEST(LevelScriptChecker, AnUnreadableFileIsOneErrorSayingWhy) {
    struct Case {
        const char* text;
        const char* why;
    };
    const Case cases[] = {
        {"", "empty"},
        {" \n", "empty"},
        {"<!-- only a comment -->", "no root element"},
        {"not xml at all", "not XML"},
        {"<monsters><m isload=\"1\"/>\n<m", "cut short"},
        {"<monsters><m></n></monsters>", "does not parse"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<LevelScriptChecker::Finding> findings = check(c.text);
        // Exactly one finding: a file that can't be read must not also be reported for its missing
        // spawns and bosses.
        ASSERT_EQ(findings.size(), 1u) << describeAll(findings);
        EXPECT_TRUE(has(findings, Kind::Unreadable, c.why)) << describeAll(findings);
    }
}

TEST(LevelScriptChecker, LevelsWithoutSpawnsAndNoBossesAreErrors) {
    // Uses a bare script instead of fileWith(), which would supply the spawns and the boss that
    // have to be missing here.
    std::vector<LevelScriptChecker::Finding> findings =
        check("<monsters><m isload=\"1\" level=\"1\" monsterType=\"1\" speed=\"5\"/></monsters>");
    // The space after the number keeps "level 1 " from matching level 10 to 19.
    EXPECT_FALSE(has(findings, Kind::NoSpawns, "level 1 "));
    EXPECT_TRUE(has(findings, Kind::NoSpawns, "level 2 "));
    EXPECT_TRUE(has(findings, Kind::NoBosses, ""));
}

TEST(LevelScriptChecker, SpawnsOutOfTimeOrderAreAWarning) {
    std::vector<LevelScriptChecker::Finding> findings = check(fileWith(R"(
<m isload="1" level="8" monsterType="1" speed="5" time="20"/>
<m isload="1" level="8" monsterType="1" speed="5" time="10"/>
)"));
    // The spawn that fileWith() writes for level 8 comes first and has no time, which is not out
    // of order. Only the step from 20 back to 10 is reported.
    ASSERT_EQ(findings.size(), 1u) << describeAll(findings);
    EXPECT_EQ(findings[0].kind, Kind::TimeOrder);
    EXPECT_FALSE(findings[0].isError());
    EXPECT_NE(findings[0].text.find("level 8"), std::string::npos);
    // The level map draws it on level 8's map.
    EXPECT_EQ(findings[0].level, 8);
}

// Template 60 is reached from level 9 and level 10 with three copies each, yet its zorder gives
// one finding, not two or six. The exact size is checked because has() would not notice a repeat.
TEST(LevelScriptChecker, ATemplateUsedManyTimesIsReportedOnce) {
    std::vector<LevelScriptChecker::Finding> findings = check(fileWith(R"(
<t isload="1" level="-1" id="60" monsterType="1" zorder="12" speed="5"/>
<m isload="1" level="9" monsterType="4" speed="5" splitParam="60 1 3"/>
<m isload="1" level="10" monsterType="4" speed="5" splitParam="60 1 3"/>
)"));
    ASSERT_EQ(findings.size(), 1u) << describeAll(findings);
    EXPECT_EQ(findings[0].kind, Kind::BadZOrder);
}

// The issue's reproducer: five nested split templates of 64 copies once asked for a billion
// records and ended the checker with an allocation failure.
TEST(LevelScriptChecker, FiveNestedSplitTemplatesAreOneBoundedError) {
    // If the fixture can't be opened the text is empty and the check below fails, as the only
    // finding is then Unreadable.
    std::ifstream in(std::string(NG_SOURCE_DIR) + "/tests/fixtures/split_bomb_monster.xml",
                     std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::vector<LevelScriptChecker::Finding> findings = check(text.str());
    // Five levels of 64 copies make 64^5 = 1073741824 records, so the checker has to stop at its
    // limit instead of building them.
    EXPECT_TRUE(has(findings, Kind::TooManyRecords, "line 3: splitParam asks for 64 copies"))
        << describeAll(findings);

    // The limit has to be set before check() runs. With 50, a single split into 64 copies is
    // already too much, and the message must quote the limit in force, not the default.
    LevelScriptChecker lower;
    lower.setRecordLimit(50);
    findings = lower.check(text.str());
    EXPECT_TRUE(has(findings, Kind::TooManyRecords, "beyond the 50 records one level may hold"))
        << describeAll(findings);
}

TEST(LevelScriptChecker, ShippedScriptsHaveNoErrors) {
    std::ifstream in(std::string(NG_SOURCE_DIR) + "/assets/monster.xml", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::vector<LevelScriptChecker::Finding> findings = check(text.str());
    for (const auto& f : findings) {
        // Warnings, such as spawns out of time order, are allowed in the shipped script; only
        // errors fail the test.
        EXPECT_FALSE(f.isError()) << f.text;
    }
}

}  // namespace nestguard

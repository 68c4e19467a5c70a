/*
 * Runs a level text through the game's own loader and turns what goes wrong into a list of
 * findings. check() makes a local LevelScripts with this object as its observer, so loading
 * levels, bosses and templates brings faults back through problem() and monsterLoaded(), while
 * checkLevel() looks at the spawns returned. Findings pass through add(), which keeps the first of
 * each text. The levels and bosses must be loaded before the templates, because the set of
 * elements met so far decides which templates are left to load.
 */
#include "game/foundation/LevelScriptChecker.h"

#include <algorithm>
#include <cstdio>
#include <queue>

#include "game/foundation/LevelMessage.h"

namespace nestguard {

using tinyxml2::XMLElement;

namespace {

constexpr int kSpiderEgg = 6;  // waits where it is born and hatches: it never walks
constexpr int kLowestLayer = 1;
constexpr int kHighestLayer = 8;

LevelScriptChecker::Kind kindOf(LevelScripts::Problem problem) {
    switch (problem) {
        case LevelScripts::Problem::MissingReference:
            return LevelScriptChecker::Kind::MissingReference;
        case LevelScripts::Problem::ReferenceCycle:
            return LevelScriptChecker::Kind::ReferenceCycle;
        case LevelScripts::Problem::TooDeep:
            return LevelScriptChecker::Kind::TooDeep;
        case LevelScripts::Problem::BadCount:
            return LevelScriptChecker::Kind::BadCount;
        case LevelScripts::Problem::TooManyRecords:
            return LevelScriptChecker::Kind::TooManyRecords;
        case LevelScripts::Problem::OutOfRange:
            return LevelScriptChecker::Kind::OutOfRange;
    }
    // Reached only by a value outside the enumerators; without a default label a compiler can warn
    // when a new Problem has no case.
    return LevelScriptChecker::Kind::MissingReference;
}

std::string unreadableText(LevelScripts::Status status) {
    switch (status) {
        case LevelScripts::Status::Readable:
            break;
        // check() loads from a string, where parse() alone sets the status, so this and Unreadable
        // do not arise from it.
        case LevelScripts::Status::Missing:
        case LevelScripts::Status::Unreadable:
        case LevelScripts::Status::Empty:
            return "the file is empty or has no root element: no level can be played";
        case LevelScripts::Status::NotXml:
            return "the file is not XML: no level can be played";
        case LevelScripts::Status::Truncated:
            return "the file is cut short (it does not end with its root element's closing "
                   "tag): no level can be played";
        case LevelScripts::Status::Broken:
            return "the file does not parse as XML: no level can be played";
    }
    return "the file cannot be read";
}

}  // namespace

std::vector<LevelScriptChecker::Finding> LevelScriptChecker::check(const std::string& text) {
    findings.clear();
    reported.clear();
    // These pointers belong to the previous run's document, which died with its LevelScripts; an
    // element of the new one could have the same address and be skipped.
    loaded.clear();
    LevelScripts scripts;
    scripts.setObserver(this);
    scripts.setRecordLimit(recordLimit);
    if (!scripts.load(text)) {
        add(Kind::Unreadable, unreadableText(scripts.getStatus()));
        return findings;
    }
    for (int level = 1; level <= kLastLevel; ++level) {
        checkLevel(scripts, level);
    }
    checkLevel(scripts, kPrologueLevel);
    // Loading the bosses can meet spawns the levels already loaded; their faults come back with
    // the same text and add() drops them.
    if (scripts.getBosses().empty()) {
        add(Kind::NoBosses, "no active boss outside the prologue: the endless mode has none");
    }
    checkTemplates(scripts);
    return findings;
}

void LevelScriptChecker::checkLevel(LevelScripts& scripts, int level) {
    std::queue<LevelMessage> spawns = scripts.getLevelDic(level);
    std::string name = "level " + std::to_string(level);
    if (spawns.empty()) {
        add(Kind::NoSpawns, name + " has no spawns", level);
        return;
    }
    // Starting from the first spawn's own time lets that spawn pass the comparison.
    for (float previous = spawns.front().time; !spawns.empty(); spawns.pop()) {
        float time = spawns.front().time;
        if (time < previous) {
            char text[128];
            std::snprintf(text, sizeof text,
                          ": a spawn at %g s follows one at %g s and waits for it", time, previous);
            add(Kind::TimeOrder, name + text, level);
        }
        // Keeps the latest time so far: with times 5, 3, 4 both the 3 and the 4 are reported
        // against the 5.
        previous = std::max(previous, time);
    }
}

// Templates no level reaches are loaded too, so that a fault waiting in one is found before
// someone refers to it. Elements already met while loading the levels are not loaded again.
void LevelScriptChecker::checkTemplates(LevelScripts& scripts) {
    const XMLElement* root = scripts.getMonsterDoc().RootElement();
    bool isload = false;
    int type = -1;
    for (const XMLElement* e = root ? root->FirstChildElement() : nullptr; e;
         e = e->NextSiblingElement()) {
        e->QueryBoolAttribute("isload", &isload);
        e->QueryIntAttribute("monsterType", &type);
        // The set grows during this loop too: a template pulled in by an earlier one has already
        // come through monsterLoaded().
        if (isload && type != -1 && !loaded.count(e)) {
            // The record itself is thrown away; what counts are the observer calls made while it
            // loads.
            LevelMessage message;
            scripts.loadLevelMsg(e, message);
        }
    }
}

void LevelScriptChecker::problem(LevelScripts::Problem kind, const XMLElement& at,
                                 const std::string& detail) {
    // The loader names the element but not the level being loaded, so the finding's level stays
    // -1.
    add(kindOf(kind), LevelScripts::describe(at) + ": " + detail);
}

void LevelScriptChecker::monsterLoaded(const XMLElement& element, const LevelMessage& message,
                                       const std::vector<const XMLElement*>& pathSources) {
    // Entered before the early returns, so that an egg or a bad type counts as met as well.
    loaded.insert(&element);
    std::string where = LevelScripts::describe(element) + ": ";
    int type = message.monsterType;
    if (type < kRescuedEgg || type > kLastMonsterType) {
        add(Kind::BadMonsterType,
            where + "monster type " + std::to_string(type) + " is none of 0..8" +
                (type == -1 ? " (a path element, or an element without monsterType, read as a "
                              "spawn)"
                            : ""));
        return;
    }
    if (type == kRescuedEgg) {
        return;  // an egg walks to a free hole on its own
    }
    if (message.zorder < kLowestLayer || message.zorder > kHighestLayer) {
        add(Kind::BadZOrder,
            where + "zorder " + std::to_string(message.zorder) + " is outside the layers 1..8");
    }
    if (type != kSpiderEgg) {
        checkLegs(element, message, pathSources);
    }
}

// The monster walks from its birth point at its own speed, then leaves each path point at that
// point's speed, until the last point or a step that is not a move.
void LevelScriptChecker::checkLegs(const XMLElement& element, const LevelMessage& message,
                                   const std::vector<const XMLElement*>& pathSources) {
    const std::vector<EnemyActions>& path = message.moveActions;
    for (size_t leg = 0; leg < path.size(); ++leg) {
        if (path[leg].type != EnemyActions::Move) {
            return;
        }
        // With a monster speed of 40 and points of speed 0 and 30, leg 0 passes on the 40, and leg
        // 1 is reported at the first point for its 0.
        float speed = leg == 0 ? message.speed : path[leg - 1].speed;
        if (speed > 0) {
            continue;
        }
        // pathSources runs parallel to the path. loadPath() puts a null only in its last entry,
        // which no leg starts from, so the fallback to the monster's element below is a mere
        // guard.
        const XMLElement* from = leg == 0 ? &element : pathSources[leg - 1];
        std::string what = leg == 0 ? "the walk from the birth point" : "the leg from this point";
        add(Kind::NoSpeed, LevelScripts::describe(from ? *from : element) + ": " + what +
                               " has no positive speed and never ends");
    }
}

void LevelScriptChecker::add(Kind kind, const std::string& text, int level) {
    // The text alone is the key: the same text met again is dropped even if its kind or level
    // differs.
    if (reported.insert(text).second) {
        findings.push_back({kind, text, level});
    }
}

}  // namespace nestguard

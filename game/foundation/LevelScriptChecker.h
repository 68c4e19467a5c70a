#pragma once

#include <set>
#include <string>
#include <vector>

#include "game/foundation/LevelScripts.h"

namespace nestguard {

// Finds what would break a battle in a "monster.xml" text before the game meets it. It loads
// the file with LevelScripts exactly as the game does (every level 1..60 and the prologue,
// the endless bosses, and every active monster template) and reports, naming elements by
// line and id:
// - errors: text that cannot be read as level scripts (empty, cut short, not XML), references
//   to ids no active element carries, reference cycles, nesting, copy counts, records per
//   level or numbers beyond the loader's bounds, legs that would start with no positive speed
//   (they never end), "zorder" outside 1..8, monster types outside 0..8 (a path element read
//   as a spawn shows up as type -1), levels without spawns, no endless boss;
// - warnings: a spawn whose time is earlier than the one before it in its level (the
//   scheduler takes spawns in file order, so it waits for the earlier one).
class LevelScriptChecker : private LevelScripts::Observer {
public:
    enum class Kind {
        Unreadable,
        MissingReference,
        ReferenceCycle,
        TooDeep,
        BadCount,
        TooManyRecords,
        OutOfRange,
        NoSpeed,
        BadZOrder,
        BadMonsterType,
        NoSpawns,
        NoBosses,
        TimeOrder,  // the only warning
    };

    struct Finding {
        Kind kind;
        std::string text;  // one line, starting with the element or level it concerns
        int level = -1;    // the level it concerns, for findings about one level; else -1
        bool isError() const { return kind != Kind::TimeOrder; }
    };

    // Numbered levels 1..kLastLevel and the prologue must have spawns.
    static constexpr int kLastLevel = 60;
    static constexpr int kPrologueLevel = 500;

    // All findings for the file's text, each once, in the order met.
    std::vector<Finding> check(const std::string& text);
    // The loader's record limit for the checks that follow (LevelScripts::setRecordLimit).
    void setRecordLimit(int limit) { recordLimit = limit; }

private:
    void problem(LevelScripts::Problem kind, const tinyxml2::XMLElement& at,
                 const std::string& detail) override;
    void monsterLoaded(const tinyxml2::XMLElement& element, const LevelMessage& message,
                       const std::vector<const tinyxml2::XMLElement*>& pathSources) override;

    void checkLevel(LevelScripts& scripts, int level);
    void checkTemplates(LevelScripts& scripts);
    void checkLegs(const tinyxml2::XMLElement& element, const LevelMessage& message,
                   const std::vector<const tinyxml2::XMLElement*>& pathSources);
    void add(Kind kind, const std::string& text, int level = -1);

    std::vector<Finding> findings;
    std::set<std::string> reported;
    std::set<const tinyxml2::XMLElement*> loaded;  // monster elements already checked
    int recordLimit = LevelScripts::kMaxRecords;
};

}  // namespace nestguard

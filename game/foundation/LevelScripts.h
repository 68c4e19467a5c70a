#pragma once

#include <cstdint>
#include <optional>
#include <queue>
#include <string>
#include <unordered_map>
#include <vector>

#include <tinyxml2.h>

#include "game/foundation/EnemyActions.h"
#include "game/foundation/LevelMessage.h"

namespace nestguard {

// The level scripts of "monster.xml": every level's timed spawns with their paths and
// triggers, and the bosses of the endless mode. Owns the parsed document and its two caches.
//
// The records are the root's child elements in file order. Monster elements ("monsterType"
// not -1) are spawns (with "level") or templates referenced by "id"; path elements
// ("monsterType" -1) are reached through "action1" links. Several walks keep attribute values
// from one element to the next when an element does not carry them; that is how the file has
// always been read, so the walks below keep doing it.
//
// References in well-formed data form a tree. A reference to an id that no active element
// carries, a reference back into the chain being loaded, a nesting deeper than
// kMaxReferenceDepth, a copy count outside 0..kMaxCopies, more records than kMaxRecords for
// one level or a number beyond kMaxMagnitude is reported (to the observer, or to the log when
// there is none) and given a safe outcome: a missing, cyclic or too deep template stays a
// default message (it spawns nothing); a missing or cyclic path link ends the path with the
// step that holds it; a copy count is clamped into 0..kMaxCopies, and lowered further when the
// level's records would pass kMaxRecords (the records loaded so far are kept); a number is
// clamped into -kMaxMagnitude..kMaxMagnitude, and one that is not a number is ignored.
//
// A text that cannot be read as level scripts (missing, empty, cut short, not XML) is not an
// empty script: getStatus() tells it apart, and one log line says what is wrong.
class LevelScripts {
public:
    // Templates nested deeper than this (escort of a release of a hatchling of ...) stay default.
    static constexpr int kMaxReferenceDepth = 16;
    // Most copies one split, death or escort trigger can make.
    static constexpr int kMaxCopies = 64;
    // Most records (spawns with every copy nested in them) one level, or the list of endless
    // bosses, may produce; about a hundred times the largest level shipped.
    static constexpr int kMaxRecords = 10000;
    // Largest magnitude of a number read into a record: far beyond any real value, and small
    // enough that a reward or a walk derived from it stays within the int range.
    static constexpr float kMaxMagnitude = 1e6f;

    enum class Problem {
        MissingReference,  // no active element carries the id
        ReferenceCycle,    // the reference leads back to an element being loaded
        TooDeep,           // nesting beyond kMaxReferenceDepth
        BadCount,          // copy count below 0 or above kMaxCopies
        TooManyRecords,    // the level would hold more than kMaxRecords records
        OutOfRange,        // a number beyond kMaxMagnitude, or not a number
    };

    enum class Status {
        Readable,    // parsed, with a root element
        Missing,     // no such file
        Unreadable,  // the file is there but cannot be read
        Empty,       // no text, only blanks, or no root element
        NotXml,      // the text does not start with '<'
        Truncated,   // cut short: the text does not end with its root element's closing tag
        Broken,      // another XML error
    };

    // Listens to the loader; the level checker uses it, the game does not.
    class Observer {
    public:
        virtual ~Observer() = default;
        // `at` is the element holding the faulty attribute.
        virtual void problem(Problem kind, const tinyxml2::XMLElement& at,
                             const std::string& detail);
        // A monster element has been read completely into `message`. pathSources[i] is the
        // path element that gave message.moveActions[i] its attributes, null for the closing
        // step (whose attributes are the defaults).
        virtual void monsterLoaded(const tinyxml2::XMLElement& element, const LevelMessage& message,
                                   const std::vector<const tinyxml2::XMLElement*>& pathSources);
    };

    // An empty document: every walk yields nothing; the status is Empty.
    LevelScripts();
    // Parses the text of "monster.xml".
    explicit LevelScripts(const std::string& text);
    LevelScripts(const LevelScripts&) = delete;
    LevelScripts& operator=(const LevelScripts&) = delete;

    // Replaces the document with the parsed text and empties the caches. Text that cannot be
    // read as level scripts is logged and gives an empty document and false.
    bool load(const std::string& text);
    // The same for the file `name` found through the file utilities; a missing or unreadable
    // file is logged too and gives the status Missing or Unreadable.
    bool loadFile(const std::string& name);
    Status getStatus() const { return status; }
    bool isReadable() const { return status == Status::Readable; }
    // Why no level could be played from what was loaded, as the program's start refuses the
    // assets: "no monster.xml", "<path> cannot be read", "<path> is empty", "<path> is not
    // well-formed XML (<what the parser says>)" or "<path> holds no records". Nullopt when
    // the scripts are readable and hold at least one record.
    std::optional<std::string> findProblem() const;

    // The spawns of a level in file order (not sorted by time). The last level asked for is
    // cached.
    std::queue<LevelMessage> getLevelDic(int level);
    // Fills `message` from a monster element, following its templates. Attributes the element
    // lacks keep the values the message holds.
    void loadLevelMsg(const tinyxml2::XMLElement* element, LevelMessage& message);
    // Appends the path that starts at `element`; it always ends with a closing step.
    void loadActions(const tinyxml2::XMLElement* element, std::vector<EnemyActions>& path);
    // The first active element with this id: a monster template when `monster` is true, a path
    // element otherwise. Null when there is none.
    static const tinyxml2::XMLElement* findElementById(const tinyxml2::XMLDocument& doc, int id,
                                                       bool monster);
    // Every active boss spawn of every level but the prologue (500), in file order. Kept once
    // found.
    std::vector<LevelMessage> getBosses();

    const tinyxml2::XMLDocument& getMonsterDoc() const { return monsterDoc; }
    // "line 12 (id 30)": how problems name an element.
    static std::string describe(const tinyxml2::XMLElement& element);
    // Not owned; null (the default) sends problems to the log.
    void setObserver(Observer* observer) { this->observer = observer; }
    // Most records one walk may produce: kMaxRecords, or less (kept within 1..kMaxRecords).
    // A fuzzer sets less, to reach the same clamps through far fewer copies. Empties the
    // caches.
    void setRecordLimit(int limit);
    int getRecordLimit() const { return recordLimit; }

private:
    using ElementPath = std::vector<const tinyxml2::XMLElement*>;

    bool loadText(const std::string& text);
    Status parse(const std::string& text);
    // The row keys of one record, as far as it carries them and they read as numbers; the
    // walks carry the missing ones over from the records before.
    struct RowKeys {
        const tinyxml2::XMLElement* element = nullptr;
        std::optional<bool> isload;
        std::optional<bool> isBoss;
        std::optional<int> level;
        std::optional<int> id;
        std::optional<int> monsterType;
    };
    // Every record's keys in file order, read in one pass over each record's attributes: the
    // walks read them thousands of times, and looking each up by name cost more than the
    // parse.
    static std::vector<RowKeys> readRowKeys(const tinyxml2::XMLDocument& doc);
    // Calls visit(element, id, isPathElement) for each active record in file order, with the
    // id and type carried over as findElementById reads them, until visit returns true.
    template <typename Visit>
    static void forEachActive(const std::vector<RowKeys>& rows, Visit visit);
    // A level's links are followed thousands of times; walking the whole file for each made
    // the longest levels' set-up take most of a headless run. The first active element of
    // each id and kind is found once per document instead.
    void indexElements();
    // findElementById on this document, from the index.
    const tinyxml2::XMLElement* elementById(int id, bool monster) const;
    static std::int64_t indexKey(int id, bool monster) {
        return static_cast<std::int64_t>(id) * 2 + (monster ? 1 : 0);
    }
    // Loads one top-level spawn of a walk whose records are counted together; false (reported
    // at `element`) once the walk has used up its record limit.
    bool loadCounted(const tinyxml2::XMLElement& element, LevelMessage& message);
    void loadMessage(const tinyxml2::XMLElement& element, LevelMessage& message,
                     ElementPath& chain);
    void loadSplit(const tinyxml2::XMLElement& element, LevelMessage& message, ElementPath& chain);
    void loadDeathTrigger(const tinyxml2::XMLElement& element, LevelMessage& message,
                          ElementPath& chain);
    void loadPath(const tinyxml2::XMLElement& start, std::vector<EnemyActions>& path,
                  ElementPath& chain, ElementPath& sources);
    void loadEscorts(const tinyxml2::XMLElement& pathElement, EnemyActions& step,
                     ElementPath& chain);
    // The template with this id loaded into a default message; stays default on a problem.
    LevelMessage loadTemplate(const tinyxml2::XMLElement& from, const char* attribute, int id,
                              ElementPath& chain);
    // Appends `count` copies (clamped into 0..kMaxCopies and to the records left) of the
    // template `id`, or of a default message when there is no id.
    void appendCopies(const tinyxml2::XMLElement& from, const char* attribute,
                      std::optional<int> id, long long count, std::vector<LevelMessage>& copies,
                      ElementPath& chain);
    // `count` clamped into 0..kMaxCopies, reporting a clamp.
    int checkedCount(const tinyxml2::XMLElement& at, const char* attribute, long long count);
    // Reads a float attribute into `target` through checkedNumber.
    void readFloat(const tinyxml2::XMLElement& element, const char* attribute, float& target);
    // `value` clamped into -kMaxMagnitude..kMaxMagnitude; `previous` when it is not a number.
    // Either is reported.
    float checkedNumber(const tinyxml2::XMLElement& at, const char* attribute, float value,
                        float previous);
    void report(Problem kind, const tinyxml2::XMLElement& at, const std::string& detail);

    tinyxml2::XMLDocument monsterDoc;
    // The file loaded ("monster.xml" for a text), whether its text was empty, and what the
    // parser said of a text it refused.
    std::string source = "monster.xml";
    bool emptyText = true;
    std::string parseError;
    std::vector<RowKeys> rows;
    std::unordered_map<std::int64_t, const tinyxml2::XMLElement*> firstById;
    Status status = Status::Empty;
    // Records the running walk (a level, the bosses, one loadLevelMsg or loadActions) may
    // still produce.
    int recordLimit = kMaxRecords;
    int recordsLeft = kMaxRecords;
    std::queue<LevelMessage> levelCache;
    int cachedLevel = -1;
    std::vector<LevelMessage> bossCache;
    Observer* observer = nullptr;
};

}  // namespace nestguard

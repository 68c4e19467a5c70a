/*
 * Parses the level XML and builds from it the spawn records of a level, the bosses or a single
 * template. A load parses the text, then indexes the rows and the active ids; both hold pointers
 * into monsterDoc and must be rebuilt whenever it changes. Loading a record recurses:
 * loadMessage() reads splits, death triggers and path escorts, each of which goes through
 * appendCopies() and loadTemplate() back to loadMessage(). The recursion is held in by the chain
 * of elements being loaded and by recordsLeft, a budget that each public loading call refills.
 * Faults go to report() and loading carries on with a replacement value.
 */
#include "game/foundation/LevelScripts.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string_view>
#include <utility>

#include "engine/base/Log.h"
#include "engine/store/FileUtils.h"

namespace nestguard {

using tinyxml2::XMLDocument;
using tinyxml2::XMLElement;

namespace {

// The file's text attributes are scanned with sscanf; one that is missing, empty or blank
// (the scan finds no input at all) counts as absent and leaves its feature off.
bool scanFound(int scanResult) {
    // sscanf gives EOF only when the input ends before the first conversion. A text such as "abc"
    // gives 0, which counts as present and leaves the scanned variables as they were.
    return scanResult != EOF;
}

// Float-to-integer truncation as the file's numbers expect, without the undefined behaviour
// of converting NaN or a value beyond the integer range.
long long truncateFloat(float value) {
    // Tested first because std::clamp passes NaN through, and converting it to an integer is
    // undefined.
    if (std::isnan(value)) {
        return 0;
    }
    // A float holds 1e9 exactly and it fits a 32-bit int, so the narrowing in truncateToInt()
    // loses nothing.
    constexpr float kLimit = 1e9f;
    return static_cast<long long>(std::clamp(value, -kLimit, kLimit));
}

int truncateToInt(float value) {
    return static_cast<int>(truncateFloat(value));
}

// `text` when it is nothing but an optional minus and one to nine digits, the way nearly every
// key in the file is written: read as the parser's own scan reads it, without the scan's cost,
// which over every record of the file was a tenth of a whole run. Anything else is left to the
// parser.
bool plainInt(const char* text, int& value) {
    const char* digits = text[0] == '-' ? text + 1 : text;
    std::size_t count = std::strspn(digits, "0123456789");
    // Nine digits give at most 999999999, which fits an int. Forms such as "+5", " 5" or "0x10"
    // fail here and go to the parser.
    if (count == 0 || count > 9 || digits[count] != '\0') {
        return false;
    }
    // The result needs no check: the range holds only the optional minus and the digits counted
    // above.
    std::from_chars(text, digits + count, value);
    return true;
}

// Compares addresses, so two elements with the same id stay different.
bool contains(const std::vector<const XMLElement*>& elements, const XMLElement* element) {
    return std::find(elements.begin(), elements.end(), element) != elements.end();
}

// The first character of `text` after an encoding mark and blanks; 0 when there is none.
char firstMark(const std::string& text) {
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test. The UTF-8 byte order mark is three bytes long.
    std::size_t start = text.rfind("\xEF\xBB\xBF", 0) == 0 ? 3 : 0;
    std::size_t first = text.find_first_not_of(" \t\r\n", start);
    return first == std::string::npos ? '\0' : text[first];
}

// Whether `text` ends with the closing tag of its first element, as a whole file does.
bool closesItsRoot(const std::string& text) {
    std::size_t open = text.find('<');
    // Steps over declarations and comments to the first real tag: in <?xml
    // version="1.0"?><root><a/></root> it stops at <root, and the closing tag looked for is
    // </root>.
    while (open != std::string::npos && open + 1 < text.size() &&
           (text[open + 1] == '?' || text[open + 1] == '!')) {
        open = text.find('<', open + 1);
    }
    if (open == std::string::npos) {
        return false;
    }
    // When no delimiter follows the name, the length computed below runs past the end and substr
    // takes the rest of the text.
    std::size_t nameEnd = text.find_first_of(" \t\r\n/>", open + 1);
    std::string closing = "</" + text.substr(open + 1, nameEnd - open - 1) + ">";
    // Cannot be npos, as the text holds at least the '<' found above.
    std::size_t last = text.find_last_not_of(" \t\r\n");
    // The size test comes first because the unsigned subtraction in the comparison would wrap for
    // a text shorter than the tag.
    return last + 1 >= closing.size() &&
           text.compare(last + 1 - closing.size(), closing.size(), closing) == 0;
}

std::string formatNumber(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}

// Used for the log only; an observer gets the enumerator itself.
const char* problemName(LevelScripts::Problem kind) {
    switch (kind) {
        case LevelScripts::Problem::MissingReference:
            return "missing reference";
        case LevelScripts::Problem::ReferenceCycle:
            return "reference cycle";
        case LevelScripts::Problem::TooDeep:
            return "nesting too deep";
        case LevelScripts::Problem::BadCount:
            return "bad copy count";
        case LevelScripts::Problem::TooManyRecords:
            return "too many records";
        case LevelScripts::Problem::OutOfRange:
            return "number out of range";
    }
    return "problem";
}

}  // namespace

std::string LevelScripts::describe(const XMLElement& element) {
    std::string text = "line " + std::to_string(element.GetLineNum());
    if (const char* id = element.Attribute("id")) {
        text += " (id ";
        text += id;
        text += ")";
    }
    return text;
}

// Empty bodies let an observer override only the call it needs.
void LevelScripts::Observer::problem(Problem, const XMLElement&, const std::string&) {}

void LevelScripts::Observer::monsterLoaded(const XMLElement&, const LevelMessage&,
                                           const std::vector<const XMLElement*>&) {}

LevelScripts::LevelScripts() = default;

// The result of load() is dropped here, so the caller has to ask the status before relying on the
// levels.
LevelScripts::LevelScripts(const std::string& text) {
    load(text);
}

bool LevelScripts::load(const std::string& text) {
    // findProblem() begins its sentences with this name, since a text handed in directly has no
    // path.
    source = "monster.xml";
    return loadText(text);
}

bool LevelScripts::loadText(const std::string& text) {
    // The caches were built from the old document and have to go before the new text is read,
    // whether or not that text parses.
    levelCache = {};
    cachedLevel = -1;
    bossCache.clear();
    emptyText = text.empty();
    parseError.clear();
    status = parse(text);
    if (status != Status::Readable) {
        // A parser that failed halfway may leave part of a tree. Clearing it gives an empty index,
        // so that an unreadable text yields no spawns instead of some.
        monsterDoc.Clear();
    }
    // Needed after a failure too: the old rows and index entries point at elements that parse()
    // has already freed.
    indexElements();
    return isReadable();
}

bool LevelScripts::loadFile(const std::string& name) {
    std::string path = ng::FileUtils::getInstance()->fullPathForFilename(name);
    std::optional<std::vector<unsigned char>> bytes;
    if (!path.empty()) {
        bytes = ng::FileUtils::readFile(path);
    }
    if (!bytes) {
        // Resets the document, caches and index, but also sets the source to "monster.xml" and the
        // status to Empty, so both are set again after it.
        load("");
        source = path.empty() ? name : path;
        status = path.empty() ? Status::Missing : Status::Unreadable;
        ng::log("%s: %s; no level can be played", source.c_str(),
                path.empty() ? "not found" : "cannot be read");
        return false;
    }
    // Goes on to loadText(), not load(), which would replace this path by the fixed name.
    source = path;
    return loadText(std::string(bytes->begin(), bytes->end()));
}

std::optional<std::string> LevelScripts::findProblem() const {
    switch (status) {
        case Status::Readable:
            // The root can be used without a test, because parse() gives Readable only when there
            // is one.
            if (monsterDoc.RootElement()->FirstChildElement() == nullptr) {
                return source + " holds no records";
            }
            return std::nullopt;
        case Status::Missing:
            return "no " + source;
        case Status::Unreadable:
            return source + " cannot be read";
        case Status::Empty:
            // A text of no bytes is called empty; one holding only blanks or comments has the same
            // status but is described by its missing root.
            return source + (emptyText ? " is empty" : " is not well-formed XML (no root element)");
        case Status::NotXml:
            return source + " is not well-formed XML (it does not start with '<')";
        case Status::Truncated:
        case Status::Broken:
            break;
    }
    // Truncated and Broken both come from a failed parse, the only case that fills parseError.
    return source + " is not well-formed XML (" + parseError + ")";
}

// Tests from the coarsest fault to the finest, so that a blank or plainly foreign text gets its
// own status instead of a parser error.
LevelScripts::Status LevelScripts::parse(const std::string& text) {
    monsterDoc.Clear();
    char first = firstMark(text);
    if (first == '\0') {
        ng::log("monster.xml: the file is empty; no level can be played");
        return Status::Empty;
    }
    if (first != '<') {
        ng::log("monster.xml: not XML (it does not start with '<'); no level can be played");
        return Status::NotXml;
    }
    if (monsterDoc.Parse(text.data(), text.size()) != tinyxml2::XML_SUCCESS) {
        // Copied now because loadText() clears the document after a failure, and the parser's
        // message goes with it.
        parseError = monsterDoc.ErrorStr();
        // Judged on the text, since the parser reports a cut file and a bad tag alike as errors.
        bool truncated = !closesItsRoot(text);
        ng::log("monster.xml: %s (%s at line %d); no level can be played",
                truncated ? "cut short, it does not end with its root element's closing tag"
                          : "cannot be parsed",
                monsterDoc.ErrorName(), monsterDoc.ErrorLineNum());
        return truncated ? Status::Truncated : Status::Broken;
    }
    // A text of nothing but comments or a declaration can parse and still have no root.
    if (monsterDoc.RootElement() == nullptr) {
        ng::log("monster.xml: no root element; no level can be played");
        return Status::Empty;
    }
    return Status::Readable;
}

// Loads one top-level record if the budget has anything left. The test looks only at what earlier
// records used up; what this record nests is cut down by appendCopies(). False tells the caller to
// stop its loop.
bool LevelScripts::loadCounted(const XMLElement& element, LevelMessage& message) {
    if (recordsLeft <= 0) {
        report(Problem::TooManyRecords, element,
               "more than " + std::to_string(recordLimit) +
                   " records in one level; this spawn and the ones after it are left out");
        return false;
    }
    // Each top-level record starts an empty chain, so two spawns of a level may use the same
    // template without counting as a cycle.
    ElementPath chain;
    loadMessage(element, message, chain);
    return true;
}

std::queue<LevelMessage> LevelScripts::getLevelDic(int level) {
    // Hands out a copy, as callers pop the queue empty. A level answered from here is not loaded
    // again, so its faults are not reported a second time.
    if (cachedLevel == level) {
        return levelCache;
    }
    std::queue<LevelMessage> spawns;
    recordsLeft = recordLimit;
    bool isload = false;
    int lvl = 0;
    for (const RowKeys& row : rows) {
        // A row without the key takes it from the row before: with levels 3, none, none, 4 the
        // first three rows belong to level 3. Inactive rows pass their level on as well.
        isload = row.isload.value_or(isload);
        lvl = row.level.value_or(lvl);
        if (isload && lvl == level) {
            LevelMessage message;
            if (!loadCounted(*row.element, message)) {
                // The level keeps the spawns loaded so far, and that shortened queue is what gets
                // cached.
                break;
            }
            spawns.push(std::move(message));
        }
    }
    levelCache = spawns;
    cachedLevel = level;
    return spawns;
}

std::vector<LevelMessage> LevelScripts::getBosses() {
    // An empty list is not remembered as a result: without bosses the rows are walked again at
    // each call.
    if (!bossCache.empty()) {
        return bossCache;
    }
    std::vector<LevelMessage> bosses;
    // One budget covers the whole list of bosses, whatever levels they come from.
    recordsLeft = recordLimit;
    int lvl = 0;
    for (const RowKeys& row : rows) {
        // Unlike the level, these two are not carried over from the record before.
        bool isload = row.isload.value_or(false);
        bool isBoss = row.isBoss.value_or(false);
        // Updated before the test, so that rows that are no bosses still hand their level to the
        // rows after them.
        lvl = row.level.value_or(lvl);
        constexpr int kPrologueLevel = 500;
        if (isload && isBoss && lvl != kPrologueLevel) {
            LevelMessage message;
            if (!loadCounted(*row.element, message)) {
                break;
            }
            bosses.push_back(std::move(message));
        }
    }
    bossCache = bosses;
    return bosses;
}

void LevelScripts::setRecordLimit(int limit) {
    // The lower bound of 1 lets at least one record load; the upper one keeps callers from raising
    // the limit above the built-in one.
    recordLimit = std::clamp(limit, 1, kMaxRecords);
    // Levels and bosses built under the old limit may have been cut at another place, so they are
    // loaded afresh.
    levelCache = {};
    cachedLevel = -1;
    bossCache.clear();
}

// Reads the five keys of each child of the root in one pass over its attributes, in file order. An
// empty optional means the key is missing or unreadable, and lets the walks over the rows tell
// "carry the value over" from a value written out.
std::vector<LevelScripts::RowKeys> LevelScripts::readRowKeys(const XMLDocument& doc) {
    std::vector<RowKeys> keys;
    const XMLElement* root = doc.RootElement();
    for (const XMLElement* e = root ? root->FirstChildElement() : nullptr; e;
         e = e->NextSiblingElement()) {
        RowKeys& row = keys.emplace_back();
        row.element = e;
        // Each key as the attribute queries read it: the first attribute of the name, its
        // value only when it reads as the key's type.
        auto readBool = [](const tinyxml2::XMLAttribute& a, std::optional<bool>& key) {
            int number = 0;
            bool value = false;
            if (key) {
                return;
            }
            // Any number but 0 is true; words such as "true" fail the digit scan and are left to
            // the parser.
            if (plainInt(a.Value(), number)) {
                key = number != 0;
            } else if (a.QueryBoolValue(&value) == tinyxml2::XML_SUCCESS) {
                key = value;
            }
        };
        auto readInt = [](const tinyxml2::XMLAttribute& a, std::optional<int>& key) {
            int value = 0;
            if (!key &&
                (plainInt(a.Value(), value) || a.QueryIntValue(&value) == tinyxml2::XML_SUCCESS)) {
                key = value;
            }
        };
        bool seen[5] = {};
        for (const tinyxml2::XMLAttribute* a = e->FirstAttribute(); a; a = a->Next()) {
            const std::string_view name = a->Name();
            int which = name == "isload"        ? 0
                        : name == "isBoss"      ? 1
                        : name == "level"       ? 2
                        : name == "id"          ? 3
                        : name == "monsterType" ? 4
                                                : -1;
            // The exchange tests and marks in one go, so a second attribute of the same name is
            // passed over even when the first could not be read. The test for -1 must come first,
            // as it guards the array index.
            if (which < 0 || std::exchange(seen[which], true)) {
                continue;
            }
            switch (which) {
                case 0:
                    readBool(*a, row.isload);
                    break;
                case 1:
                    readBool(*a, row.isBoss);
                    break;
                case 2:
                    readInt(*a, row.level);
                    break;
                case 3:
                    readInt(*a, row.id);
                    break;
                default:
                    readInt(*a, row.monsterType);
                    break;
            }
        }
    }
    return keys;
}

// Calls visit(element, id, isPathElement) for the active rows in file order until it returns true.
// An id or type a row lacks comes from the last active row that had one: after an active id 5 and
// an inactive id 9, an active row without an id counts as 5. A row without monsterType that
// follows a monster therefore counts as a monster, and a path element after one has to write -1.
template <typename Visit>
void LevelScripts::forEachActive(const std::vector<RowKeys>& keys, Visit visit) {
    bool isload = false;
    int eid = 0;
    int type = -1;
    for (const RowKeys& row : keys) {
        isload = row.isload.value_or(isload);
        if (!isload) {
            continue;
        }
        eid = row.id.value_or(eid);
        type = row.monsterType.value_or(type);
        if (visit(*row.element, eid, type == -1)) {
            return;
        }
    }
}

// Reads the keys of the whole document at each call, unlike elementById(), which uses the index
// kept for monsterDoc. Both give the first active match.
const XMLElement* LevelScripts::findElementById(const XMLDocument& doc, int id, bool monster) {
    const XMLElement* found = nullptr;
    forEachActive(readRowKeys(doc), [&](const XMLElement& e, int eid, bool isPathElement) {
        // Monsters and path elements have separate ids: id 7 may name one of each, and `monster`
        // picks which.
        if (eid == id && isPathElement != monster) {
            found = &e;
        }
        return found != nullptr;
    });
    return found;
}

void LevelScripts::indexElements() {
    firstById.clear();
    rows = readRowKeys(monsterDoc);
    forEachActive(rows, [this](const XMLElement& e, int eid, bool isPathElement) {
        // try_emplace leaves an existing entry alone, so the first active element with an id wins,
        // as in findElementById().
        firstById.try_emplace(indexKey(eid, !isPathElement), &e);
        return false;
    });
}

const XMLElement* LevelScripts::elementById(int id, bool monster) const {
    auto found = firstById.find(indexKey(id, monster));
    return found == firstById.end() ? nullptr : found->second;
}

void LevelScripts::loadLevelMsg(const XMLElement* element, LevelMessage& message) {
    if (!element) {
        ng::log("monster.xml: no element to load a monster from");
        return;
    }
    // A template loaded on its own gets the full budget, whatever an earlier call used up.
    recordsLeft = recordLimit;
    loadCounted(*element, message);
}

void LevelScripts::loadActions(const XMLElement* element, std::vector<EnemyActions>& path) {
    if (!element) {
        ng::log("monster.xml: no element to load a path from");
        return;
    }
    recordsLeft = recordLimit;
    // Starts empty because no monster is being loaded around this path; only the escorts'
    // templates enter it.
    ElementPath chain;
    ElementPath sources;
    loadPath(*element, path, chain, sources);
}

// Reads one monster over the values already in `m`: an attribute that is missing or unreadable
// leaves its field as it was, which for a new record is the default. The element stays in `chain`
// while its nested spawns load, so that a reference back to it is recognised as a cycle.
void LevelScripts::loadMessage(const XMLElement& e, LevelMessage& m, ElementPath& chain) {
    chain.push_back(&e);
    --recordsLeft;
    e.QueryIntAttribute("monsterType", &m.monsterType);
    e.QueryBoolAttribute("isBoss", &m.isBoss);
    readFloat(e, "time", m.time);
    readFloat(e, "position", m.position);
    readFloat(e, "speed", m.speed);
    e.QueryIntAttribute("health", &m.health);
    readFloat(e, "gold", m.gold);
    readFloat(e, "diamond", m.diamond);
    readFloat(e, "scale", m.scale);
    readFloat(e, "distance", m.distance);
    e.QueryIntAttribute("zorder", &m.zorder);
    // Splits, death triggers and escorts draw on the same budget in this order, so swapping the
    // calls would change which copies are left out when it runs short.
    loadSplit(e, m, chain);
    loadDeathTrigger(e, m, chain);
    ElementPath sources;
    loadPath(e, m.moveActions, chain, sources);
    // Popped before the return, so that a sibling may refer to this same template without a false
    // cycle.
    chain.pop_back();
    if (observer) {
        // Comes after the nested loads: the observer hears of the inner monsters before the one
        // that holds them, and gets this one complete, with `sources` matching moveActions entry
        // by entry.
        observer->monsterLoaded(e, m, sources);
    }
}

void LevelScripts::loadSplit(const XMLElement& e, LevelMessage& m, ElementPath& chain) {
    const char* text = e.Attribute("splitParam");
    int id = 0;
    // The scan writes straight into the message, so the earlier time is kept for the case that the
    // text holds a NaN.
    float splitTime = m.splitTime;
    if (!text || !scanFound(std::sscanf(text, "%d%f%d", &id, &m.splitTime, &m.splitCount))) {
        return;
    }
    m.splitWithTimer = true;
    m.splitTime = checkedNumber(e, "splitParam", m.splitTime, splitTime);
    // "5 2.5 3" means three copies of template 5 and 2.5 seconds. Id 0 names no template, and the
    // copies are then default records.
    appendCopies(e, "splitParam", id != 0 ? std::optional<int>(id) : std::nullopt, m.splitCount,
                 m.splitEnemys, chain);
}

void LevelScripts::loadDeathTrigger(const XMLElement& e, LevelMessage& m, ElementPath& chain) {
    const char* text = e.Attribute("deathTrigger");
    int kind = 0;
    // Numbers the text does not hold keep the values the message already has.
    float a = m.palsyScale;
    float b = m.palsyTime;
    if (!text || !scanFound(std::sscanf(text, "%d%f%f", &kind, &a, &b))) {
        return;
    }
    constexpr int kPalsy = 1;
    constexpr int kRelease = 2;
    // "1 1.5 3" sets a palsy area of 1.5 and a time of 3 seconds. "2 7 4" uses the same two
    // numbers as template 7 and a count of 4.
    if (kind == kPalsy) {
        m.perishPalsy = true;
        m.palsyScale = checkedNumber(e, "deathTrigger", a, m.palsyScale);
        m.palsyTime = checkedNumber(e, "deathTrigger", b, m.palsyTime);
    } else if (kind == kRelease) {
        m.perishPregnent = true;
        // The numbers were scanned as floats for both kinds, hence the truncation: 4.9 gives 4
        // copies. A count the text lacks falls back to palsyTime, which is 0 in a new record.
        appendCopies(e, "deathTrigger", truncateToInt(a), truncateFloat(b), m.perishPregnentEnemys,
                     chain);
    }
}

// Follows the action1 links from element to element and appends one step for each, then a closing
// step. `sources` gets an entry for each step appended: the element the link leads to, or null for
// the last step. With start "100 200 7", element 7 "300 200 8" and element 8 without a link, the
// path has two points and the closing step, and the sources are 7, 8 and null.
void LevelScripts::loadPath(const XMLElement& start, std::vector<EnemyActions>& path,
                            ElementPath& chain, ElementPath& sources) {
    // Guards the links of this one path, while `chain` guards the nesting of templates. Each round
    // adds a new element or ends the path, so the loop comes to an end.
    ElementPath visited{&start};
    const XMLElement* current = &start;
    while (true) {
        EnemyActions step;
        step.type = EnemyActions::Move;
        current->QueryIntAttribute("move", &step.type);
        const char* link = current->Attribute("action1");
        int next = 0;
        if (!link || !scanFound(std::sscanf(link, "%f%f%d", &step.point.x, &step.point.y, &next))) {
            break;  // the closing step
        }
        step.point.x = checkedNumber(*current, "action1", step.point.x, 0);
        step.point.y = checkedNumber(*current, "action1", step.point.y, 0);
        // A link holding only two numbers leaves `next` at 0, and id 0 is looked up like any
        // other.
        const XMLElement* target = elementById(next, false);
        if (!target) {
            report(Problem::MissingReference, *current,
                   "action1 links to path element " + std::to_string(next) +
                       ", which no active element carries; the path ends here");
            // The step keeps its point although nothing follows it; the null beside it keeps both
            // lists the same length.
            path.push_back(step);
            sources.push_back(nullptr);
            return;
        }
        if (contains(visited, target)) {
            report(Problem::ReferenceCycle, *current,
                   "action1 links back to path element " + std::to_string(next) + " at " +
                       describe(*target) + "; the path ends here");
            path.push_back(step);
            sources.push_back(nullptr);
            return;
        }
        // A step mixes two elements: its type and point come from the current one, its speed and
        // other values from the one linked to. The speed read here is thus the one for leaving the
        // point, not for reaching it.
        readFloat(*target, "speed", step.speed);
        target->QueryIntAttribute("health", &step.health);
        target->QueryIntAttribute("diamond", &step.diamond);
        target->QueryIntAttribute("gold", &step.gold);
        readFloat(*target, "scale", step.scale);
        readFloat(*target, "distance", step.distance);
        target->QueryIntAttribute("zorder", &step.zorder);
        // The chain goes along, so that a template that spawns itself from its own path is caught
        // as a cycle.
        loadEscorts(*target, step, chain);
        path.push_back(std::move(step));
        sources.push_back(target);
        visited.push_back(target);
        current = target;
    }
    // Carries no point of its own, only the last element's "move" type over the defaults.
    EnemyActions closing;
    current->QueryIntAttribute("move", &closing.type);
    path.push_back(std::move(closing));
    sources.push_back(nullptr);
}

void LevelScripts::loadEscorts(const XMLElement& pathElement, EnemyActions& step,
                               ElementPath& chain) {
    const char* text = pathElement.Attribute("postionTrigger");
    int id = 0;
    int count = 0;
    // The key is spelled as the file spells it. Unlike in splitParam, id 0 turns the feature off
    // here; a missing count stays 0 and makes no copies.
    if (!text || !scanFound(std::sscanf(text, "%d%d", &id, &count)) || id == 0) {
        return;
    }
    appendCopies(pathElement, "postionTrigger", id, count, step.positionTriggerEnemys, chain);
}

LevelMessage LevelScripts::loadTemplate(const XMLElement& from, const char* attribute, int id,
                                        ElementPath& chain) {
    // Stays a default record of type -1 when one of the tests below refuses the reference;
    // appendCopies() goes on with it as with a loaded one.
    LevelMessage message;
    const XMLElement* target = elementById(id, true);
    std::string what = std::string(attribute) + " refers to monster template " + std::to_string(id);
    if (!target) {
        report(Problem::MissingReference, from,
               what + ", which no active element carries; it spawns nothing");
    } else if (contains(chain, target)) {
        // Tested before the depth, so that a template referring to itself is named as a cycle
        // instead of as deep nesting.
        report(Problem::ReferenceCycle, from,
               what + " at " + describe(*target) +
                   ", which is already being loaded; it spawns nothing");
    } else if (static_cast<int>(chain.size()) >= kMaxReferenceDepth) {
        // The chain holds the record being loaded and the ones around it, so its size is the
        // present nesting depth.
        report(Problem::TooDeep, from,
               what + " nested deeper than " + std::to_string(kMaxReferenceDepth) +
                   " templates; it spawns nothing");
    } else {
        loadMessage(*target, message, chain);
    }
    return message;
}

// Loads the template once, sees from the budget what it cost, and appends as many copies as are
// both wanted and affordable. With 100 records left and a template of 5, asking for 30 copies
// makes 20, reports the shortage and leaves 0. The template is loaded even for a count of 0, so
// faults inside it are still reported.
void LevelScripts::appendCopies(const XMLElement& from, const char* attribute,
                                std::optional<int> id, long long count,
                                std::vector<LevelMessage>& copies, ElementPath& chain) {
    int before = recordsLeft;
    LevelMessage copy = id ? loadTemplate(from, attribute, *id, chain) : LevelMessage{};
    // What one copy holds; the copies are paid for below, this first load is not.
    int cost = std::max(1, before - recordsLeft);
    // Undoes the cost of the sample just loaded; otherwise one record set would be paid for on top
    // of the copies made.
    recordsLeft = before;
    int wanted = checkedCount(from, attribute, count);
    // The budget can be below 0 here, inside a template whose own sample load was started with
    // nothing left. The cost is at least 1, so the division is defined even when no template was
    // loaded.
    int affordable = std::max(recordsLeft, 0) / cost;
    int made = std::min(wanted, affordable);
    if (made < wanted) {
        report(Problem::TooManyRecords, from,
               std::string(attribute) + " asks for " + std::to_string(wanted) + " copies of " +
                   std::to_string(cost) + " records each, beyond the " +
                   std::to_string(recordLimit) + " records one level may hold; making " +
                   std::to_string(made));
    }
    // The product cannot exceed what was left, because `made` is at most the budget divided by the
    // cost.
    recordsLeft -= made * cost;
    copies.insert(copies.end(), static_cast<std::size_t>(made), copy);
}

// Takes a long long so that the wide result of truncateFloat() arrives whole and is reported as
// asked. Negative counts become 0, too large ones kMaxCopies.
int LevelScripts::checkedCount(const XMLElement& at, const char* attribute, long long count) {
    if (count >= 0 && count <= kMaxCopies) {
        return static_cast<int>(count);
    }
    int clamped = count < 0 ? 0 : kMaxCopies;
    report(Problem::BadCount, at,
           std::string(attribute) + " asks for " + std::to_string(count) + " copies; making " +
               std::to_string(clamped));
    return clamped;
}

void LevelScripts::readFloat(const XMLElement& element, const char* attribute, float& target) {
    // A copy is read first, so that `target` still holds the earlier value to fall back on if the
    // file gives a NaN.
    float value = target;
    if (element.QueryFloatAttribute(attribute, &value) == tinyxml2::XML_SUCCESS) {
        target = checkedNumber(element, attribute, value, target);
    }
}

float LevelScripts::checkedNumber(const XMLElement& at, const char* attribute, float value,
                                  float previous) {
    // Has to come before the magnitude test: a comparison with NaN is false, and the value would
    // be turned into the limit.
    if (std::isnan(value)) {
        report(Problem::OutOfRange, at,
               std::string(attribute) + " holds a value that is not a number; ignored");
        return previous;
    }
    if (std::abs(value) <= kMaxMagnitude) {
        return value;
    }
    // Keeps the sign, so that minus infinity becomes the lower limit and plus infinity the upper
    // one.
    float clamped = std::copysign(kMaxMagnitude, value);
    report(Problem::OutOfRange, at,
           std::string(attribute) + " holds " + formatNumber(value) + ", beyond " +
               formatNumber(kMaxMagnitude) + " either way; using " + formatNumber(clamped));
    return clamped;
}

void LevelScripts::report(Problem kind, const XMLElement& at, const std::string& detail) {
    // A problem goes to one place only: with an observer set, nothing is logged here.
    if (observer) {
        observer->problem(kind, at, detail);
        return;
    }
    ng::log("monster.xml %s: %s: %s", describe(at).c_str(), problemName(kind), detail.c_str());
}

}  // namespace nestguard

#include "game/foundation/LevelScripts.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/base/Log.h"

using tinyxml2::XMLDocument;
using tinyxml2::XMLElement;

namespace {

// The file's text attributes are scanned with sscanf; one that is missing, empty or blank
// (the scan finds no input at all) counts as absent and leaves its feature off.
bool scanFound(int scanResult) {
    return scanResult != EOF;
}

// Float-to-integer truncation as the file's numbers expect, without the undefined behaviour
// of converting NaN or a value beyond the integer range.
long long truncateFloat(float value) {
    if (std::isnan(value)) {
        return 0;
    }
    constexpr float kLimit = 1e9f;
    return static_cast<long long>(std::clamp(value, -kLimit, kLimit));
}

int truncateToInt(float value) {
    return static_cast<int>(truncateFloat(value));
}

bool contains(const std::vector<const XMLElement*>& elements, const XMLElement* element) {
    return std::find(elements.begin(), elements.end(), element) != elements.end();
}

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

void LevelScripts::Observer::problem(Problem, const XMLElement&, const std::string&) {}

void LevelScripts::Observer::monsterLoaded(const XMLElement&, const LevelMessage&,
                                           const std::vector<const XMLElement*>&) {}

LevelScripts::LevelScripts() = default;

LevelScripts::LevelScripts(const std::string& text) {
    load(text);
}

bool LevelScripts::load(const std::string& text) {
    monsterDoc.Clear();
    levelCache = {};
    cachedLevel = -1;
    bossCache.clear();
    if (text.empty()) {
        return true;
    }
    if (monsterDoc.Parse(text.data(), text.size()) != tinyxml2::XML_SUCCESS) {
        ng::log("monster.xml: cannot parse (%s); no level scripts", monsterDoc.ErrorStr());
        monsterDoc.Clear();
        return false;
    }
    return true;
}

std::queue<LevelMessage> LevelScripts::getLevelDic(int level) {
    if (cachedLevel == level) {
        return levelCache;
    }
    std::queue<LevelMessage> spawns;
    bool isload = false;
    int lvl = 0;
    const XMLElement* root = monsterDoc.RootElement();
    for (const XMLElement* e = root ? root->FirstChildElement() : nullptr; e;
         e = e->NextSiblingElement()) {
        e->QueryBoolAttribute("isload", &isload);
        e->QueryIntAttribute("level", &lvl);
        if (isload && lvl == level) {
            LevelMessage message;
            loadLevelMsg(e, message);
            spawns.push(std::move(message));
        }
    }
    levelCache = spawns;
    cachedLevel = level;
    return spawns;
}

std::vector<LevelMessage> LevelScripts::getBosses() {
    if (!bossCache.empty()) {
        return bossCache;
    }
    std::vector<LevelMessage> bosses;
    int lvl = 0;
    const XMLElement* root = monsterDoc.RootElement();
    for (const XMLElement* e = root ? root->FirstChildElement() : nullptr; e;
         e = e->NextSiblingElement()) {
        bool isload = false;
        bool isBoss = false;
        e->QueryBoolAttribute("isload", &isload);
        e->QueryBoolAttribute("isBoss", &isBoss);
        e->QueryIntAttribute("level", &lvl);
        constexpr int kPrologueLevel = 500;
        if (isload && isBoss && lvl != kPrologueLevel) {
            LevelMessage message;
            loadLevelMsg(e, message);
            bosses.push_back(std::move(message));
        }
    }
    bossCache = bosses;
    return bosses;
}

const XMLElement* LevelScripts::findElementById(const XMLDocument& doc, int id, bool monster) {
    bool isload = false;
    int eid = 0;
    int type = -1;
    const XMLElement* root = doc.RootElement();
    for (const XMLElement* e = root ? root->FirstChildElement() : nullptr; e;
         e = e->NextSiblingElement()) {
        e->QueryBoolAttribute("isload", &isload);
        if (!isload) {
            continue;
        }
        e->QueryIntAttribute("id", &eid);
        e->QueryIntAttribute("monsterType", &type);
        bool isPathElement = type == -1;
        if (eid == id && isPathElement != monster) {
            return e;
        }
    }
    return nullptr;
}

void LevelScripts::loadLevelMsg(const XMLElement* element, LevelMessage& message) {
    if (!element) {
        ng::log("monster.xml: no element to load a monster from");
        return;
    }
    ElementPath chain;
    loadMessage(*element, message, chain);
}

void LevelScripts::loadActions(const XMLElement* element, std::vector<EnemyActions>& path) {
    if (!element) {
        ng::log("monster.xml: no element to load a path from");
        return;
    }
    ElementPath chain;
    ElementPath sources;
    loadPath(*element, path, chain, sources);
}

void LevelScripts::loadMessage(const XMLElement& e, LevelMessage& m, ElementPath& chain) {
    chain.push_back(&e);
    e.QueryIntAttribute("monsterType", &m.monsterType);
    e.QueryBoolAttribute("isBoss", &m.isBoss);
    e.QueryFloatAttribute("time", &m.time);
    e.QueryFloatAttribute("position", &m.position);
    e.QueryFloatAttribute("speed", &m.speed);
    e.QueryIntAttribute("health", &m.health);
    e.QueryFloatAttribute("gold", &m.gold);
    e.QueryFloatAttribute("diamond", &m.diamond);
    e.QueryFloatAttribute("scale", &m.scale);
    e.QueryFloatAttribute("distance", &m.distance);
    e.QueryIntAttribute("zorder", &m.zorder);
    loadSplit(e, m, chain);
    loadDeathTrigger(e, m, chain);
    ElementPath sources;
    loadPath(e, m.moveActions, chain, sources);
    chain.pop_back();
    if (observer) {
        observer->monsterLoaded(e, m, sources);
    }
}

void LevelScripts::loadSplit(const XMLElement& e, LevelMessage& m, ElementPath& chain) {
    const char* text = e.Attribute("splitParam");
    int id = 0;
    if (!text || !scanFound(std::sscanf(text, "%d%f%d", &id, &m.splitTime, &m.splitCount))) {
        return;
    }
    m.splitWithTimer = true;
    LevelMessage copy = id != 0 ? loadTemplate(e, "splitParam", id, chain) : LevelMessage{};
    int count = checkedCount(e, "splitParam", m.splitCount);
    m.splitEnemys.insert(m.splitEnemys.end(), count, copy);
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
    if (kind == kPalsy) {
        m.perishPalsy = true;
        m.palsyScale = a;
        m.palsyTime = b;
    } else if (kind == kRelease) {
        m.perishPregnent = true;
        LevelMessage released = loadTemplate(e, "deathTrigger", truncateToInt(a), chain);
        int count = checkedCount(e, "deathTrigger", truncateFloat(b));
        m.perishPregnentEnemys.insert(m.perishPregnentEnemys.end(), count, released);
    }
}

void LevelScripts::loadPath(const XMLElement& start, std::vector<EnemyActions>& path,
                            ElementPath& chain, ElementPath& sources) {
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
        const XMLElement* target = findElementById(monsterDoc, next, false);
        if (!target) {
            report(Problem::MissingReference, *current,
                   "action1 links to path element " + std::to_string(next) +
                       ", which no active element carries; the path ends here");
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
        target->QueryFloatAttribute("speed", &step.speed);
        target->QueryIntAttribute("health", &step.health);
        target->QueryIntAttribute("diamond", &step.diamond);
        target->QueryIntAttribute("gold", &step.gold);
        target->QueryFloatAttribute("scale", &step.scale);
        target->QueryFloatAttribute("distance", &step.distance);
        target->QueryIntAttribute("zorder", &step.zorder);
        loadEscorts(*target, step, chain);
        path.push_back(std::move(step));
        sources.push_back(target);
        visited.push_back(target);
        current = target;
    }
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
    if (!text || !scanFound(std::sscanf(text, "%d%d", &id, &count)) || id == 0) {
        return;
    }
    LevelMessage escort = loadTemplate(pathElement, "postionTrigger", id, chain);
    int copies = checkedCount(pathElement, "postionTrigger", count);
    step.positionTriggerEnemys.insert(step.positionTriggerEnemys.end(), copies, escort);
}

LevelMessage LevelScripts::loadTemplate(const XMLElement& from, const char* attribute, int id,
                                        ElementPath& chain) {
    LevelMessage message;
    const XMLElement* target = findElementById(monsterDoc, id, true);
    std::string what = std::string(attribute) + " refers to monster template " + std::to_string(id);
    if (!target) {
        report(Problem::MissingReference, from,
               what + ", which no active element carries; it spawns nothing");
    } else if (contains(chain, target)) {
        report(Problem::ReferenceCycle, from,
               what + " at " + describe(*target) +
                   ", which is already being loaded; it spawns nothing");
    } else if (static_cast<int>(chain.size()) >= kMaxReferenceDepth) {
        report(Problem::TooDeep, from,
               what + " nested deeper than " + std::to_string(kMaxReferenceDepth) +
                   " templates; it spawns nothing");
    } else {
        loadMessage(*target, message, chain);
    }
    return message;
}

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

void LevelScripts::report(Problem kind, const XMLElement& at, const std::string& detail) {
    if (observer) {
        observer->problem(kind, at, detail);
        return;
    }
    ng::log("monster.xml %s: %s: %s", describe(at).c_str(), problemName(kind), detail.c_str());
}

// The level scripts ("monster.xml"): the checker and the loader must agree on every input,
// and what the loader hands the battle stays inside its own bounds.
//
// Both run with a record limit of kRecordLimit rather than the game's ten thousand: a few
// bytes of copy counts reach either, and the walks and clamps are the same code, but an input
// at the game's limit builds up to 610,000 records in each of them, which kept the fuzzer
// below a hundred inputs a second.

#include <cmath>
#include <queue>
#include <set>
#include <string>
#include <vector>

#include "fuzz/FuzzEngine.h"
#include "fuzz/FuzzTarget.h"
#include "game/foundation/LevelScriptChecker.h"
#include "game/foundation/LevelScripts.h"

namespace nestguard::fuzz {

namespace {

// Five times the largest level shipped.
constexpr int kRecordLimit = 500;

bool withinMagnitude(float value) {
    return std::isfinite(value) && std::fabs(value) <= LevelScripts::kMaxMagnitude;
}

// Records in `message`, counting every copy nested in it as the loader counts them; checks
// each record's numbers and copy counts on the way.
long countRecords(const LevelMessage& message);

long countAll(const std::vector<LevelMessage>& copies) {
    require(copies.size() <= static_cast<std::size_t>(LevelScripts::kMaxCopies),
            "a trigger makes no more than kMaxCopies copies");
    long records = 0;
    for (const LevelMessage& copy : copies) {
        records += countRecords(copy);
    }
    return records;
}

long countRecords(const LevelMessage& message) {
    for (float value : {message.time, message.position, message.speed, message.gold,
                        message.diamond, message.scale, message.distance, message.palsyScale,
                        message.palsyTime, message.splitTime}) {
        require(withinMagnitude(value), "a loaded number stays within kMaxMagnitude");
    }
    long records = 1 + countAll(message.splitEnemys) + countAll(message.perishPregnentEnemys);
    for (const EnemyActions& step : message.moveActions) {
        for (float value : {step.point.x, step.point.y, step.speed, step.scale, step.distance}) {
            require(withinMagnitude(value), "a path number stays within kMaxMagnitude");
        }
        records += countAll(step.positionTriggerEnemys);
    }
    return records;
}

long countSpawns(std::queue<LevelMessage>& spawns) {
    long records = 0;
    for (; !spawns.empty(); spawns.pop()) {
        records += countRecords(spawns.front());
    }
    return records;
}

struct Verdict {
    bool unreadable = false;
    bool noBosses = false;
    std::set<std::string> levelsWithoutSpawns;  // "level 7"
};

Verdict readFindings(const std::vector<LevelScriptChecker::Finding>& findings) {
    Verdict verdict;
    for (const LevelScriptChecker::Finding& finding : findings) {
        using Kind = LevelScriptChecker::Kind;
        if (finding.kind == Kind::Unreadable) {
            verdict.unreadable = true;
        } else if (finding.kind == Kind::NoBosses) {
            verdict.noBosses = true;
        } else if (finding.kind == Kind::NoSpawns) {
            verdict.levelsWithoutSpawns.insert(finding.text.substr(0, finding.text.find(" has")));
        }
    }
    return verdict;
}

std::vector<int> checkedLevels() {
    std::vector<int> levels;
    for (int level = 1; level <= LevelScriptChecker::kLastLevel; ++level) {
        levels.push_back(level);
    }
    levels.push_back(LevelScriptChecker::kPrologueLevel);
    return levels;
}

}  // namespace

NG_FUZZ_TARGET(LevelScripts) {
    FuzzEngine::get();
    std::string text(asText(data, size));
    LevelScriptChecker checker;
    checker.setRecordLimit(kRecordLimit);
    Verdict verdict = readFindings(checker.check(text));

    LevelScripts scripts(text);
    scripts.setRecordLimit(kRecordLimit);
    require(verdict.unreadable == !scripts.isReadable(),
            "the checker calls a text unreadable exactly when the loader cannot read it");
    if (!scripts.isReadable()) {
        return 0;
    }
    for (int level : checkedLevels()) {
        std::queue<LevelMessage> spawns = scripts.getLevelDic(level);
        bool reported = verdict.levelsWithoutSpawns.count("level " + std::to_string(level)) > 0;
        require(spawns.empty() == reported,
                "the checker reports a level without spawns exactly when the loader finds none");
        require(countSpawns(spawns) <= kRecordLimit,
                "a level holds no more records than the limit");
    }
    std::vector<LevelMessage> bosses = scripts.getBosses();
    require(bosses.empty() == verdict.noBosses,
            "the checker reports no endless boss exactly when the loader finds none");
    long bossRecords = 0;
    for (const LevelMessage& boss : bosses) {
        bossRecords += countRecords(boss);
    }
    require(bossRecords <= kRecordLimit, "the endless bosses hold no more records than the limit");
    return 0;
}

}  // namespace nestguard::fuzz

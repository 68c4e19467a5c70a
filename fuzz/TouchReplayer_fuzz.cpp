// Touch recordings: every line the reader takes is written back by the recorder's format to
// the very same touch, and a recording replayed into the game twice, from the same fresh
// profile, seed and clock, gives the same event log both times.
//
// Two games from their start cost tens of milliseconds, thousands of times the reading, so
// under libFuzzer only one recording in kReplayOneIn is replayed: picked by its bytes, so that
// a finding is replayed again when its input is run alone. The regression program replays
// every input. The count of replays is printed when the fuzzer ends.

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "app/RecordedTouch.h"
#include "app/ServiceEventLog.h"
#include "app/TouchReplayer.h"
#include "engine/base/Clock.h"
#include "engine/base/RandomSource.h"
#include "engine/director/Director.h"
#include "engine/platform/HeadlessRunner.h"
#include "engine/store/SettingsStore.h"
#include "fuzz/FuzzEngine.h"
#include "fuzz/FuzzTarget.h"
#include "game/shell/GameApp.h"
#include "game/shell/ShellNavigator.h"

namespace nestguard::fuzz {

namespace {

// The splash and the first seconds of the guided battle a fresh profile goes into: enough for
// touches to reach the field, few enough for the fuzzer to try many recordings.
constexpr long kMaxFrames = 150;
constexpr long kSeed = 7;
constexpr std::time_t kClock = 1767225600;  // 2026-01-01 00:00:00 UTC
#ifdef NG_LIBFUZZER
constexpr std::uint64_t kReplayOneIn = 256;
#else
constexpr std::uint64_t kReplayOneIn = 1;
#endif

bool isReplayed(std::string_view text) {
    std::uint64_t hash = 14695981039346656037ull;  // FNV-1a
    for (unsigned char byte : text) {
        hash = (hash ^ byte) * 1099511628211ull;
    }
    return hash % kReplayOneIn == 0;
}

struct ReplayCount {
    long replayed = 0;
    ~ReplayCount() {
        if (kReplayOneIn > 1) {
            std::fprintf(stderr, "stat::recordings_replayed: %ld\n", replayed);
        }
    }
};

ReplayCount replayCount;

void requireRoundTrip(const TouchReplayer& replayer) {
    for (const RecordedTouch& touch : replayer.getTouches()) {
        std::optional<RecordedTouch> again = parseRecordedTouch(formatRecordedTouch(touch));
        require(again && *again == touch, "a touch read from a line is written back as itself");
    }
}

long framesToRun(const TouchReplayer& replayer) {
    const std::vector<RecordedTouch>& touches = replayer.getTouches();
    long last = touches.empty() ? 1 : touches.back().frame + 1;
    return std::clamp(last, 1L, kMaxFrames);
}

// One run of the game from a fresh profile with the recording played back; its event log
// with each line's frame counted from the run's own start.
std::vector<std::string> replay(const std::string& text, long frames) {
    FuzzEngine& engine = FuzzEngine::get();
    engine.startInput(FuzzEngine::ParsedFiles::Keep);
    std::string profile = engine.scratchFolder() + "replay-profile.json";
    std::error_code ignored;
    std::filesystem::remove(profile, ignored);
    ng::SettingsStore::getInstance()->setFilePath(profile);
    ng::Clock::getInstance().setFixed(kClock);
    ng::RandomSource::getInstance().seed(kSeed);

    std::unique_ptr<TouchReplayer> replayer = TouchReplayer::fromText(text, "fuzz");
    const long before = ng::Director::getInstance()->getFrameCount();
    std::vector<std::string> lines;
    ng::HeadlessRunner::Config config;
    config.limits.frames = frames;
    config.print = [&lines, before](const std::string& line) {
        nlohmann::ordered_json event = nlohmann::ordered_json::parse(line);
        event["frame"] = event["frame"].get<long>() - before;
        lines.push_back(event.dump());
    };
    config.beforeFrame = [&replayer, before](long frame) {
        replayer->queueFrame(frame - before, *ng::Director::getInstance()->getEventDispatcher());
    };
    ServiceEventLog serviceLines;
    ShellNavigator navigator;
    GameApp app;
    ng::HeadlessRunner(config).run(app);
    std::filesystem::remove(profile, ignored);
    return lines;
}

}  // namespace

NG_FUZZ_TARGET(TouchReplayer) {
    std::string text(asText(data, size));
    std::unique_ptr<TouchReplayer> replayer = TouchReplayer::fromText(text, "fuzz");
    require(replayer != nullptr, "any text reads as a recording");
    requireRoundTrip(*replayer);
    if (!isReplayed(text)) {
        return 0;
    }
    ++replayCount.replayed;
    long frames = framesToRun(*replayer);
    require(replay(text, frames) == replay(text, frames),
            "a recording replayed twice gives the same event log");
    return 0;
}

}  // namespace nestguard::fuzz

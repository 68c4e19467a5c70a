// How fast a whole level runs headless, as a multiple of real time: the program's own
// headless runner, start-up and loading scene included, with the autoplayer fighting until the
// battle ends. Counters: `simulated_s` (game seconds per run, 60 frames a second) and
// `x_realtime` (game seconds per wall second; the goal is at least 1000).
//
// Assets come from the source tree's assets/ (or $NESTGUARD_ASSETS); each run starts from a
// fresh profile in the temporary folder.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/AutoPlayer.h"
#include "engine/base/RandomSource.h"
#include "engine/director/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/platform/EngineServices.h"
#include "engine/platform/HeadlessRunner.h"
#include "engine/store/FileUtils.h"
#include "engine/store/SettingsStore.h"
#include "game/foundation/GameServices.h"
#include "game/shell/GameApp.h"
#include "game/shell/ShellNavigator.h"

namespace nestguard {

namespace {

std::string assetFolder() {
    if (const char* chosen = std::getenv("NESTGUARD_ASSETS")) {
        return chosen;
    }
    // The checkout the benchmark was built from: __FILE__ is relative to the build folder and
    // would miss the assets from any other working directory.
    return NG_SOURCE_DIR "/assets";
}

std::filesystem::path profilePath() {
    return std::filesystem::temp_directory_path() / "nestguard_bench_profile.json";
}

// One whole battle of `level`; returns the frames it ran.
long playLevel(int level) {
    std::filesystem::remove(profilePath());
    ng::SettingsStore::getInstance()->setFilePath(profilePath().string());
    ng::RandomSource::getInstance().seed(level);

    AutoPlayer bot;
    ng::HeadlessRunner::Config config;
    config.limits = {100000, "battle_end"};
    config.beforeFrame = [&bot](long) {
        bot.playFrame(*ng::Director::getInstance()->getEventDispatcher());
    };
    GameStart start;
    start.level = level;
    ShellNavigator navigator;
    GameApp app(start);
    long before = ng::Director::getInstance()->getFrameCount();
    ng::HeadlessRunner(config).run(app);
    return ng::Director::getInstance()->getFrameCount() - before;
}

void HeadlessLevel(benchmark::State& state) {
    // The services the program owns for its run, here for the whole benchmark process.
    static ng::EngineServices engineServices;
    static GameServices gameServices;
    ng::FileUtils::getInstance()->setAssetRoot(assetFolder());
    int level = static_cast<int>(state.range(0));
    playLevel(level);  // untimed: the tables and pictures are read once per process
    long frames = 0;
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        frames += playLevel(level);
    }
    std::chrono::duration<double> wall = std::chrono::steady_clock::now() - start;
    double simulated = static_cast<double>(frames) * ng::HeadlessRunner::kFrameTime;
    state.counters["simulated_s"] = simulated / static_cast<double>(state.iterations());
    state.counters["x_realtime"] = simulated / wall.count();
}

// Chapter 1's first and last level, and a crowded one further on.
BENCHMARK(HeadlessLevel)->Arg(1)->Arg(12)->Arg(23)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

}  // namespace nestguard

BENCHMARK_MAIN();

// The cost of one battle frame against the frame budget of 1/60 s, on the densest level of the
// campaign played by a simple shooter and on synthetic crowds of monsters and shots; and the
// contact passes alone on growing crowds, to show that they grow linearly with monsters plus
// shots. Counters: `budget` is the mean frame as a fraction of 16.7 ms (the design asks for
// under 0.01 on the densest level), `worst` the slowest frame so, `monsters` and `shots` the mean
// numbers on the field, `peak` the most monsters at once, `hits` the hit marks of one pass.
// And the cost of drawing one battle frame with SDL's software renderer into an off-screen
// picture of the design size (the goal is under 0.25 of the budget on one core), with `calls`
// the draw calls SDL gets for it.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <queue>
#include <random>
#include <string>
#include <vector>

#include "app/AutoPlayer.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/SilentBackend.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Clock.h"
#include "engine/director/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/SdlRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/store/FileUtils.h"
#include "engine/store/SettingsStore.h"
#include "game/battle/BattleFeedback.h"
#include "game/battle/GameScene.h"
#include "game/battle/UnitRoster.h"
#include "game/foundation/GameResources.h"
#include "game/shell/GameApp.h"
#include "game/units/Bullet.h"
#include "game/units/Egg.h"
#include "game/units/Enemy.h"
#include "game/units/UnitSkeletonFiles.h"

namespace nestguard {

namespace {

constexpr float kFrame = 1.0f / 60;
constexpr double kBudgetSeconds = 1.0 / 60;
// The window over which a level's spawns are counted to find the densest level.
constexpr float kDensityWindow = 30;
// A single tap's finger id.
constexpr int kTapFinger = 0;
// How close to an egg a touch may land and still fire, as the bot keeps it.
constexpr float kMinAim = AutoPlayer::kMinAimDistance;

// The engine as the headless program sets it up, the checkout's assets, a throw-away profile
// with a machine gun equipped (many shots), and the skeletons the loading scene preloads.
void setUpEngineOnce() {
    static bool done = false;
    if (done) {
        return;
    }
    done = true;
    static ng::NullRenderer renderer;
    ng::Director* director = ng::Director::getInstance();
    director->setDesignResolutionSize(1136, 640);
    director->setFrameSize(1136, 640);
    director->setAnimationInterval(kFrame);
    director->setRenderer(&renderer);
    ng::AudioEngine::getInstance()->setBackend(std::make_unique<ng::SilentBackend>());

    const char* assets = std::getenv("NESTGUARD_ASSETS");
    std::filesystem::path root = assets != nullptr
                                     ? std::filesystem::path(assets)
                                     : std::filesystem::path(NG_SOURCE_DIR) / "assets";
    ng::FileUtils::getInstance()->setAssetRoot(root.string());
    ng::FileUtils::getInstance()->setSearchPaths(GameApp::searchPaths());
    std::filesystem::path profile =
        std::filesystem::temp_directory_path() / "nestguard-bench-profile.json";
    std::filesystem::remove(profile);
    ng::SettingsStore::getInstance()->setFilePath(profile.string());
    GameResources* resources = GameResources::getInstance();
    resources->setUserWeaponLevel(static_cast<int>(WeaponType::MachineGun), 20);
    resources->setCurWeapon(static_cast<int>(WeaponType::MachineGun));
    for (const char* skeleton : kUnitSkeletonFiles) {
        ng::ArmatureDataManager::getInstance()->addArmatureFileInfo(skeleton);
    }
}

// The level with the most spawns within any kDensityWindow seconds of its script.
int densestLevel() {
    int best = 1;
    std::size_t bestCount = 0;
    for (int level = 1; level <= 60; ++level) {
        std::queue<LevelMessage> script = GameResources::getInstance()->getLevelDic(level);
        std::vector<float> times;
        for (; !script.empty(); script.pop()) {
            times.push_back(script.front().time);
        }
        std::sort(times.begin(), times.end());
        for (std::size_t i = 0; i < times.size(); ++i) {
            auto end = std::lower_bound(times.begin(), times.end(), times[i] + kDensityWindow);
            auto count = static_cast<std::size_t>(end - times.begin()) - i;
            if (count > bestCount) {
                bestCount = count;
                best = level;
            }
        }
    }
    return best;
}

// Makes the battle the running scene and runs its first frame. `emptyField`: no script.
GameScene* startBattle(int level, bool emptyField) {
    GameScene* battle = GameScene::create(level);
    if (emptyField) {
        battle->getState().levelScript = {};
    }
    ng::Scene* scene = ng::Scene::create();
    scene->addChild(battle);
    ng::Director* director = ng::Director::getInstance();
    if (director->getRunningScene() == nullptr) {
        director->runWithScene(scene);
    } else {
        director->replaceScene(scene);
    }
    director->mainLoop(kFrame);
    return battle;
}

// A plain shooter: each frame, one tap toward the walking monster nearest to the holes, kept
// out of the eggs' dead zone.
void shootNearestMonster(GameScene& battle) {
    ng::Vec2 home = battle.getRoster().getHomeCentre();
    const Enemy* nearest = nullptr;
    for (const ng::RefPtr<Enemy>& enemy : battle.getRoster().getEnemies()) {
        if (enemy->getStatus() == EnemyStatus::Walking &&
            (nearest == nullptr ||
             enemy->getPosition().distance(home) < nearest->getPosition().distance(home))) {
            nearest = enemy.get();
        }
    }
    if (nearest == nullptr) {
        return;
    }
    ng::Vec2 aim = nearest->getPosition();
    if (aim.distance(home) < kMinAim + 60) {
        aim = home + (aim - home).getNormalized() * (kMinAim + 60);
    }
    ng::EventDispatcher* input = ng::Director::getInstance()->getEventDispatcher();
    input->queueTouch(ng::TouchPhase::Began, kTapFinger, aim);
    input->queueTouch(ng::TouchPhase::Ended, kTapFinger, aim);
}

// Times one step per iteration (manual time) and reports it against the budget.
class FrameMeter {
public:
    explicit FrameMeter(benchmark::State& state) : state(state) {}

    template <typename Step>
    void time(GameScene& battle, Step step) {
        auto start = std::chrono::steady_clock::now();
        step();
        std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(took.count());
        total += took.count();
        worst = std::max(worst, took.count());
        monsters += static_cast<double>(battle.getRoster().getEnemies().size());
        peakMonsters =
            std::max(peakMonsters, static_cast<double>(battle.getRoster().getEnemies().size()));
        shots += static_cast<double>(battle.getRoster().getBullets().size());
    }

    void timeFrame(GameScene& battle) {
        time(battle, [] { ng::Director::getInstance()->mainLoop(kFrame); });
    }

    void report() {
        using benchmark::Counter;
        state.counters["budget"] = Counter(total / kBudgetSeconds, Counter::kAvgIterations);
        state.counters["worst"] = worst / kBudgetSeconds;
        state.counters["monsters"] = Counter(monsters, Counter::kAvgIterations);
        state.counters["shots"] = Counter(shots, Counter::kAvgIterations);
        state.counters["peak"] = peakMonsters;
    }

    // Hit marks shown by one step, for the passes alone.
    void countHits(double marks) { hits += marks; }
    void reportHits() {
        state.counters["hits"] = benchmark::Counter(hits, benchmark::Counter::kAvgIterations);
    }

private:
    benchmark::State& state;
    double total = 0;
    double worst = 0;
    double monsters = 0;
    double shots = 0;
    double peakMonsters = 0;
    double hits = 0;
};

// Every free hole gets an egg, as the summon horn would give: the field stays defended, so that
// the battle lives through its densest part however many eggs are caught.
void keepHolesFilled(GameScene& battle) {
    while (!battle.getRoster().getFreeHoles().empty()) {
        int weapon = GameResources::getInstance()->getCurWeapon();
        int level = GameResources::getInstance()->getUserWeaponLevel(weapon);
        if (battle.createEgg(static_cast<WeaponType>(weapon), level, {-1, -1}, {-1, -1}) ==
            nullptr) {
            return;
        }
    }
}

// The densest level from its start to its end, played by the shooter with every hole kept
// filled; a battle that ends (or runs on long past its script) starts again.
void BM_DensestLevelFrame(benchmark::State& state) {
    setUpEngineOnce();
    static const int level = densestLevel();
    state.SetLabel("level " + std::to_string(level));
    GameScene* battle = startBattle(level, false);
    FrameMeter meter(state);
    for (auto _ : state) {
        keepHolesFilled(*battle);
        shootNearestMonster(*battle);
        meter.timeFrame(*battle);
        bool scriptLong =
            battle->getState().levelScript.empty() && battle->getState().clocks.elapsed > 150;
        if (battle->getState().ended || scriptLong) {
            battle = startBattle(level, false);
        }
    }
    meter.report();
}
BENCHMARK(BM_DensestLevelFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The game seconds of `level`'s script, from its start to its last spawn.
float scriptLength(int level) {
    float last = 0;
    for (std::queue<LevelMessage> script = GameResources::getInstance()->getLevelDic(level);
         !script.empty(); script.pop()) {
        last = std::max(last, script.front().time);
    }
    return last;
}

// One frame of level 30 halfway through its script, played there by the program's bot, drawn
// again and again as the window would draw it; nothing moves between the drawings. The first
// drawing (which uploads the pictures) is not timed.
void BM_DrawnBattleFrame(benchmark::State& state) {
    constexpr int kLevel = 30;
    setUpEngineOnce();
    ng::Clock::getInstance().setSeed(kLevel);
    GameScene* battle = startBattle(kLevel, false);
    const float halfway = scriptLength(kLevel) / 2;
    AutoPlayer bot;
    while (battle->getState().clocks.elapsed < halfway && !battle->getState().ended) {
        bot.playFrame(*ng::Director::getInstance()->getEventDispatcher());
        ng::Director::getInstance()->mainLoop(kFrame);
    }
    ng::Clock::getInstance().clearSeed();
    ng::Size design = ng::Director::getInstance()->getVisibleSize();
    auto renderer = ng::SdlRenderer::createSoftware(static_cast<int>(design.width),
                                                    static_cast<int>(design.height));
    ng::Director* director = ng::Director::getInstance();
    director->drawScene(*renderer);
    FrameMeter meter(state);
    for (auto _ : state) {
        meter.time(*battle, [&] { director->drawScene(*renderer); });
    }
    meter.report();
    state.counters["calls"] = renderer->getDrawCalls();
}
BENCHMARK(BM_DrawnBattleFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

// A crowd kept at a fixed size: monsters with endless hit points walking about the outer bands
// of the field (away from the holes, so nothing is caught), and shots flying across it; shots
// that hit or leave are replaced after each frame, and a few beams and blasts join each frame.
class Crowd {
public:
    // Anywhere: shots cross the whole field and hit; Between: shots stay in the middle band and
    // miss every monster, and no beam or blast joins (the cost of the tests alone).
    enum class Shots { Anywhere, Between };

    Crowd(GameScene& battle, int monsters, int shots, Shots where = Shots::Anywhere)
        : battle(battle), monsterCount(monsters), shotCount(shots), where(where), random(42) {
        screen = ng::Director::getInstance()->getVisibleSize();
        for (int i = 0; i < monsterCount; ++i) {
            addMonster(i);
        }
        topUp();
    }

    // Replaces what left the field during the last frame.
    void topUp() {
        while (static_cast<int>(battle.getRoster().getBullets().size()) < shotCount) {
            addShot(kProjectiles[next++ % std::size(kProjectiles)], 600);
        }
        if (where == Shots::Anywhere) {
            addShot(BulletType::LazerBeam, 100000);
            addShot(BulletType::Blast, 100000);
        }
    }

private:
    static constexpr BulletType kProjectiles[] = {BulletType::Peck, BulletType::MachineGunShot,
                                                  BulletType::ShotgunPellet};
    static constexpr EnemyType kKinds[] = {
        EnemyType::Ghost, EnemyType::Spider, EnemyType::Slime,   EnemyType::ThreadSpider,
        EnemyType::Ball,  EnemyType::Bull,   EnemyType::Chomper, EnemyType::SpiderEgg};

    // A point in the bottom (`top` false) or top band of the field.
    ng::Vec2 bandPoint(bool top) {
        std::uniform_real_distribution<float> x(0, screen.width);
        std::uniform_real_distribution<float> y(20, 100);
        float offset = y(random);
        return {x(random), top ? screen.height - offset : offset};
    }

    // A point for a shot: anywhere on the field, or in the band between the monsters' bands.
    ng::Vec2 shotPoint() {
        std::uniform_real_distribution<float> x(0, screen.width);
        std::uniform_real_distribution<float> anywhere(0, screen.height);
        std::uniform_real_distribution<float> between(270, 370);
        return {x(random), where == Shots::Anywhere ? anywhere(random) : between(random)};
    }

    void addMonster(int i) {
        auto kind = static_cast<int>(kKinds[static_cast<std::size_t>(i) % std::size(kKinds)]);
        bool top = i % 2 == 1;
        Enemy* enemy =
            battle.createEnemy(kind, 1 << 30, 30, bandPoint(top), bandPoint(top), 16, false);
        enemy->setScale(0.35f);
    }

    void addShot(BulletType kind, float speed) {
        Egg* shooter = battle.getRoster().getEggs().empty()
                           ? nullptr
                           : battle.getRoster().getEggs().front().get();
        battle.createBullet(kind, 1, speed, shotPoint(), shotPoint(), shooter, 50);
    }

    GameScene& battle;
    int monsterCount;
    int shotCount;
    Shots where;
    std::mt19937 random;
    ng::Size screen;
    std::size_t next = 0;
};

// Whole frames with a crowd of `range(0)` monsters and `range(1)` shots.
void BM_CrowdFrame(benchmark::State& state) {
    setUpEngineOnce();
    GameScene* battle = startBattle(1, true);
    Crowd crowd(*battle, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    ng::Director::getInstance()->mainLoop(kFrame);  // every monster sets out
    FrameMeter meter(state);
    for (auto _ : state) {
        crowd.topUp();
        meter.timeFrame(*battle);
    }
    meter.report();
    state.SetComplexityN(state.range(0) + state.range(1));
}
BENCHMARK(BM_CrowdFrame)
    ->Args({200, 400})
    ->Args({50, 100})
    ->Args({100, 200})
    ->Args({400, 800})
    ->Args({800, 1600})
    ->Args({1000, 2000})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Complexity(benchmark::oN);

// The seven contact passes alone, on a still crowd re-armed (untimed) before each pass: every
// shot working again and the hit marks of the last pass taken away.
void timeCollisions(benchmark::State& state, Crowd::Shots where) {
    setUpEngineOnce();
    GameScene* battle = startBattle(1, true);
    Crowd crowd(*battle, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), where);
    ng::Director::getInstance()->mainLoop(kFrame);
    crowd.topUp();
    FrameMeter meter(state);
    for (auto _ : state) {
        for (const ng::RefPtr<Bullet>& shot : battle->getRoster().getBullets()) {
            shot->setIsWorking(true);
            shot->setStatus(BulletStatus::Flying);
        }
        std::vector<ng::Node*> marks;
        for (ng::Node* child : battle->getChildren()) {
            int z = child->getLocalZOrder();
            if (z == BattleFeedback::kHitZ || z == BattleFeedback::kNumberZ) {
                marks.push_back(child);
            }
        }
        meter.countHits(static_cast<double>(marks.size()));
        for (ng::Node* mark : marks) {
            mark->removeFromParent();
        }
        ng::AutoreleasePool::getInstance().clear();
        meter.time(*battle, [battle] { battle->collisionDetection(); });
    }
    meter.report();
    meter.reportHits();
    state.SetComplexityN(state.range(0) + state.range(1));
}

// With hits: their cost is mostly the hit marks each one shows.
void BM_CrowdCollisions(benchmark::State& state) {
    timeCollisions(state, Crowd::Shots::Anywhere);
}
// Near misses only: the cost of finding that nothing touches.
void BM_CrowdCollisionsMissing(benchmark::State& state) {
    timeCollisions(state, Crowd::Shots::Between);
}

void crowdSizes(benchmark::internal::Benchmark* b) {
    for (int monsters : {50, 100, 200, 400, 800}) {
        b->Args({monsters, 2 * monsters});
    }
    b->UseManualTime()->Unit(benchmark::kMicrosecond)->Complexity(benchmark::oN);
}
BENCHMARK(BM_CrowdCollisions)->Apply(crowdSizes);
BENCHMARK(BM_CrowdCollisionsMissing)->Apply(crowdSizes);

}  // namespace

}  // namespace nestguard

BENCHMARK_MAIN();

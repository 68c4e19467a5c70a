// The cost of one battle frame against the frame budget of 1/60 s, on the densest level of the
// campaign played by a simple shooter and on synthetic crowds of monsters and shots; and the
// contact passes alone on growing crowds, to show that they grow linearly with monsters plus
// shots. Counters: `budget` is the mean frame as a fraction of 16.7 ms (the design asks for
// under 0.01 on the densest level), `worst` the slowest frame so, `monsters` and `shots` the mean
// numbers on the field, `peak` the most monsters at once, `hits` the hit marks of one pass.
// And the cost of drawing one battle frame with SDL's software renderer into an off-screen
// picture of the design size (the goal is under 0.25 of the budget on one core), with `calls`
// the draw calls SDL gets for it; and of a crowded frame (the goal is under 0.10), still and in
// motion.

#include <benchmark/benchmark.h>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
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
#include "engine/base/RandomSource.h"
#include "engine/director/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/platform/EngineServices.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/SdlRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/store/FileUtils.h"
#include "engine/store/SettingsStore.h"
#include "game/battle/BattleFeedback.h"
#include "game/battle/CollisionSystem.h"
#include "game/battle/GameScene.h"
#include "game/battle/UnitRoster.h"
#include "game/foundation/DataTables.h"
#include "game/foundation/GameServices.h"
#include "game/foundation/PlayerProfile.h"
#include "game/shell/GameApp.h"
#include "game/shell/ShellNavigator.h"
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
    // The services the program owns for its run, here for the whole benchmark process.
    static ng::EngineServices engineServices;
    static GameServices gameServices;
    static bool done = false;
    if (done) {
        return;
    }
    done = true;
    static ng::NullRenderer renderer;
    // The bot asks it what is showing; an ended battle leaves through it.
    static ShellNavigator navigator;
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
    PlayerProfile* resources = PlayerProfile::getInstance();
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
        std::queue<LevelMessage> script = DataTables::getInstance()->getLevelDic(level);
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
        int weapon = PlayerProfile::getInstance()->getCurWeapon();
        int level = PlayerProfile::getInstance()->getUserWeaponLevel(weapon);
        if (battle.getRoster().createEgg(static_cast<WeaponType>(weapon), level, {-1, -1}) ==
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
    for (std::queue<LevelMessage> script = DataTables::getInstance()->getLevelDic(level);
         !script.empty(); script.pop()) {
        last = std::max(last, script.front().time);
    }
    return last;
}

// SDL's software renderer drawing into an off-screen picture of the design size.
std::unique_ptr<ng::SdlRenderer> designSizeSoftwareRenderer() {
    ng::Size design = ng::Director::getInstance()->getVisibleSize();
    return ng::SdlRenderer::createSoftware(static_cast<int>(design.width),
                                           static_cast<int>(design.height));
}

// One frame of level 30 halfway through its script, played there by the program's bot, drawn
// again and again as the window would draw it; nothing moves between the drawings. The first
// drawing (which uploads the pictures) is not timed.
void BM_DrawnBattleFrame(benchmark::State& state) {
    constexpr int kLevel = 30;
    setUpEngineOnce();
    ng::RandomSource::getInstance().seed(kLevel);
    GameScene* battle = startBattle(kLevel, false);
    const float halfway = scriptLength(kLevel) / 2;
    AutoPlayer bot;
    while (battle->getState().clocks.elapsed < halfway && !battle->getState().ended) {
        bot.playFrame(*ng::Director::getInstance()->getEventDispatcher());
        ng::Director::getInstance()->mainLoop(kFrame);
    }
    auto renderer = designSizeSoftwareRenderer();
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
        topUpShots();
        if (where == Shots::Anywhere) {
            addShot(BulletType::LazerBeam, 100000);
            addShot(BulletType::Blast, 100000);
        }
    }

    // Only the shots, without the beam and the blast that join each frame.
    void topUpShots() {
        while (static_cast<int>(battle.getRoster().getBullets().size()) < shotCount) {
            addShot(kProjectiles[next++ % std::size(kProjectiles)], 600);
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
        if (enemy != nullptr) {
            enemy->setScale(0.35f);
        }
    }

    void addShot(BulletType kind, float speed) {
        Egg* shooter = battle.getRoster().getEggs().empty()
                           ? nullptr
                           : battle.getRoster().getEggs().front().get();
        battle.getRoster().createBullet(kind, 1, speed, shotPoint(), shotPoint(), shooter, 50);
    }

    GameScene& battle;
    int monsterCount;
    int shotCount;
    Shots where;
    std::mt19937 random;
    ng::Size screen;
    std::size_t next = 0;
};

// What one frame asks of a back end, kept while it is passed on: the calls a minimal SDL
// program would make for the same frame.
class CallLog : public ng::Renderer {
public:
    struct Call {
        enum Kind { kQuad, kSolid, kClip, kUnclip } kind;
        const ng::Texture* texture = nullptr;
        ng::Rect source;
        ng::Vec2 corners[4];
        ng::Color4B tint;
    };

    explicit CallLog(ng::Renderer& drawer) : drawer(drawer) {}

    int pixelWidth() const override { return drawer.pixelWidth(); }
    int pixelHeight() const override { return drawer.pixelHeight(); }
    float designScale() const override { return drawer.designScale(); }
    void beginFrame(ng::Color4B clear) override {
        calls.clear();
        drawer.beginFrame(clear);
    }
    void drawQuad(const ng::Texture& texture, const ng::Rect& source, const ng::Vec2 corners[4],
                  ng::Color4B tint) override {
        if (targets == 0) {
            calls.push_back({Call::kQuad,
                             &texture,
                             source,
                             {corners[0], corners[1], corners[2], corners[3]},
                             tint});
        }
        drawer.drawQuad(texture, source, corners, tint);
    }
    void drawSolid(const ng::Vec2 corners[4], ng::Color4B color) override {
        if (targets == 0) {
            calls.push_back({Call::kSolid,
                             nullptr,
                             {},
                             {corners[0], corners[1], corners[2], corners[3]},
                             color});
        }
        drawer.drawSolid(corners, color);
    }
    void endFrame() override { drawer.endFrame(); }
    std::shared_ptr<ng::Texture> createTarget(int w, int h) override {
        return drawer.createTarget(w, h);
    }
    void beginTarget(ng::Texture& target, ng::Color4B clear) override {
        ++targets;
        drawer.beginTarget(target, clear);
    }
    void endTarget() override {
        --targets;
        drawer.endTarget();
    }
    bool canClip() const override { return drawer.canClip(); }
    void beginClip(const ng::Rect& box) override {
        if (targets == 0) {
            ng::Vec2 corner{box.getMinX(), box.getMinY()};
            calls.push_back({Call::kClip, nullptr, box, {corner, corner, corner, corner}, {}});
        }
        drawer.beginClip(box);
    }
    void endClip() override {
        if (targets == 0) {
            calls.push_back({Call::kUnclip, nullptr, {}, {}, {}});
        }
        drawer.endClip();
    }

    std::vector<Call> calls;

private:
    ng::Renderer& drawer;
    int targets = 0;
};

// The calls of a CallLog made with SDL alone, on a software renderer of the same size: each
// quad one copy of a rectangle (its box, mirrored as its corners say), each solid one filled
// rectangle, each clip SDL's own. The floor that SDL's software renderer sets for the frame.
class MinimalReplay {
public:
    MinimalReplay(const std::vector<CallLog::Call>& calls, int width, int height, float scale)
        : calls(calls), height(height), scale(scale) {
        surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer = SDL_CreateSoftwareRenderer(surface);
        for (const CallLog::Call& call : calls) {
            if (call.texture != nullptr && !textures.contains(call.texture) &&
                call.texture->getSurface() != nullptr) {
                SDL_Texture* texture =
                    SDL_CreateTextureFromSurface(renderer, call.texture->getSurface());
                SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
                textures.emplace(call.texture, texture);
            }
        }
    }
    ~MinimalReplay() {
        for (const auto& [picture, texture] : textures) {
            SDL_DestroyTexture(texture);
        }
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }

    void draw() {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        for (const CallLog::Call& call : calls) {
            SDL_Rect box = pixelBox(call.corners);
            if (call.kind == CallLog::Call::kQuad) {
                copy(call, box);
            } else if (call.kind == CallLog::Call::kSolid) {
                SDL_SetRenderDrawBlendMode(
                    renderer, call.tint.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
                SDL_SetRenderDrawColor(renderer, call.tint.r, call.tint.g, call.tint.b,
                                       call.tint.a);
                SDL_RenderFillRect(renderer, &box);
            } else if (call.kind == CallLog::Call::kClip) {
                ng::Vec2 far{call.source.getMaxX(), call.source.getMaxY()};
                ng::Vec2 corners[4] = {call.corners[0], far, far, far};
                SDL_Rect clip = pixelBox(corners);
                SDL_RenderSetClipRect(renderer, &clip);
            } else {
                SDL_RenderSetClipRect(renderer, nullptr);
            }
        }
        SDL_RenderFlush(renderer);
    }

private:
    void copy(const CallLog::Call& call, const SDL_Rect& box) {
        auto found = textures.find(call.texture);
        if (found == textures.end()) {
            return;
        }
        SDL_Texture* texture = found->second;
        bool opaque = call.tint.a == 255 && call.texture->isOpaque();
        SDL_SetTextureBlendMode(texture, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetTextureColorMod(texture, call.tint.r, call.tint.g, call.tint.b);
        SDL_SetTextureAlphaMod(texture, call.tint.a);
        SDL_Rect source{
            static_cast<int>(call.source.getMinX()), static_cast<int>(call.source.getMinY()),
            static_cast<int>(call.source.size.width), static_cast<int>(call.source.size.height)};
        int flip = (call.corners[1].x < call.corners[0].x ? SDL_FLIP_HORIZONTAL : 0) |
                   (call.corners[3].y < call.corners[0].y ? SDL_FLIP_VERTICAL : 0);
        SDL_RenderCopyEx(renderer, texture, &source, &box, 0, nullptr,
                         static_cast<SDL_RendererFlip>(flip));
    }

    SDL_Rect pixelBox(const ng::Vec2 corners[4]) const {
        float left = corners[0].x, right = left, bottom = corners[0].y, top = bottom;
        for (int i = 1; i < 4; ++i) {
            left = std::min(left, corners[i].x);
            right = std::max(right, corners[i].x);
            bottom = std::min(bottom, corners[i].y);
            top = std::max(top, corners[i].y);
        }
        int x0 = static_cast<int>(std::lround(left * scale));
        int x1 = static_cast<int>(std::lround(right * scale));
        int y0 = height - static_cast<int>(std::lround(top * scale));
        int y1 = height - static_cast<int>(std::lround(bottom * scale));
        return {x0, y0, x1 - x0, y1 - y0};
    }

    const std::vector<CallLog::Call>& calls;
    int height;
    float scale;
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::map<const ng::Texture*, SDL_Texture*> textures;
};

// Taps the horn of `id` as a finger would.
void blowHorn(GameScene& battle, int id) {
    ng::Node* icon = battle.getChildByName("horn" + std::to_string(id));
    if (icon == nullptr) {
        return;
    }
    ng::Size size = icon->getContentSize();
    ng::Vec2 at = icon->convertToWorldSpace({size.width / 2, size.height / 2});
    ng::EventDispatcher* input = ng::Director::getInstance()->getEventDispatcher();
    input->queueTouch(ng::TouchPhase::Began, kTapFinger, at);
    input->queueTouch(ng::TouchPhase::Ended, kTapFinger, at);
}

// Every egg's skill started as a finger would: energy full, then a tap beside it.
void startSkills(GameScene& battle) {
    ng::EventDispatcher* input = ng::Director::getInstance()->getEventDispatcher();
    // A copy: eggs may leave or come while the frames run.
    std::vector<ng::RefPtr<Egg>> eggs = battle.getRoster().getEggs();
    for (const ng::RefPtr<Egg>& egg : eggs) {
        egg->setEnergyFull();
        ng::Vec2 aim = egg->getPosition() + ng::Vec2{0, kMinAim + 80};
        input->queueTouch(ng::TouchPhase::Began, kTapFinger, aim);
        input->queueTouch(ng::TouchPhase::Ended, kTapFinger, aim);
        ng::Director::getInstance()->mainLoop(kFrame);
    }
}

// The densest level at its peak: the level runs without a shooter for up to 30 s until 40
// monsters are out; the crowd's monsters make up the rest of the 40 and its shots 60 at least
// (topped up in every frame); then every egg's skill, the ice horn's snow and the light horn's
// strikes start, and the battle runs on for ten frames.
struct CrowdedBattle {
    GameScene* battle = nullptr;
    std::unique_ptr<Crowd> crowd;
    int level = 0;
};

CrowdedBattle crowdedBattle() {
    constexpr std::size_t kMonsters = 40;
    constexpr std::size_t kShots = 60;
    setUpEngineOnce();
    static const int level = densestLevel();
    PlayerProfile::getInstance()->setHornNumber(103, 1);
    PlayerProfile::getInstance()->setHornNumber(104, 1);
    ng::Director* director = ng::Director::getInstance();
    ng::RandomSource::getInstance().seed(level);
    GameScene* battle = startBattle(level, false);
    const UnitRoster& roster = battle->getRoster();
    // The script's own monsters for its first half minute, the most it has out at once within
    // that window as a rule; the crowd fills up the rest.
    for (int frame = 0; frame < 30 * 60 && roster.getEnemies().size() < kMonsters; ++frame) {
        keepHolesFilled(*battle);
        director->mainLoop(kFrame);
    }
    std::size_t out = roster.getEnemies().size();
    // A few to spare: the script's monsters may still die or leave before the drawing.
    constexpr std::size_t kSpare = 5;
    auto crowd = std::make_unique<Crowd>(
        *battle, static_cast<int>(kMonsters + kSpare - std::min(kMonsters, out)),
        static_cast<int>(kShots));
    keepHolesFilled(*battle);
    startSkills(*battle);
    blowHorn(*battle, 103);
    director->mainLoop(kFrame);
    blowHorn(*battle, 104);
    for (int frame = 0; frame < 10; ++frame) {
        crowd->topUpShots();
        director->mainLoop(kFrame);
    }
    crowd->topUpShots();
    return {battle, std::move(crowd), level};
}

// One frame of the crowded battle drawn by SDL's software renderer into 1136 x 640 again and
// again as the window would draw it (nothing moves between the drawings; the first two
// drawings, which upload the pictures and make the cached ones, are not timed). Beside it,
// `reference_ms`: the same frame's calls made with SDL alone (MinimalReplay), and `ratio`, the
// frame over that.
void BM_DrawnCrowdFrame(benchmark::State& state) {
    CrowdedBattle crowded = crowdedBattle();
    state.SetLabel("level " + std::to_string(crowded.level));
    ng::Director* director = ng::Director::getInstance();
    auto renderer = designSizeSoftwareRenderer();
    CallLog log(*renderer);
    director->drawScene(log);
    director->drawScene(log);
    MinimalReplay reference(log.calls, renderer->pixelWidth(), renderer->pixelHeight(),
                            renderer->designScale());
    reference.draw();
    FrameMeter meter(state);
    double drawnSeconds = 0;
    double referenceSeconds = 0;
    auto secondsOf = [](const std::function<void()>& step) {
        auto start = std::chrono::steady_clock::now();
        step();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    for (auto _ : state) {
        meter.time(*crowded.battle,
                   [&] { drawnSeconds += secondsOf([&] { director->drawScene(*renderer); }); });
        referenceSeconds += secondsOf([&] { reference.draw(); });
    }
    meter.report();
    using benchmark::Counter;
    state.counters["calls"] = renderer->getDrawCalls();
    state.counters["reference_ms"] = Counter(referenceSeconds * 1000, Counter::kAvgIterations);
    state.counters["ratio"] = referenceSeconds > 0 ? drawnSeconds / referenceSeconds : 0;
    state.counters["quads"] = static_cast<double>(log.calls.size());
}
BENCHMARK(BM_DrawnCrowdFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The crowded battle going on for four seconds (the snow still falling, the strikes coming),
// each frame drawn once as the window draws it: only what is seen again (a pose of a walk
// loop, a shot flying straight, the frosted field) is drawn from pictures made of it. The game's
// own step is not timed.
void BM_DrawnCrowdInMotion(benchmark::State& state) {
    CrowdedBattle crowded = crowdedBattle();
    state.SetLabel("level " + std::to_string(crowded.level));
    ng::Director* director = ng::Director::getInstance();
    auto renderer = designSizeSoftwareRenderer();
    director->drawScene(*renderer);
    FrameMeter meter(state);
    for (auto _ : state) {
        crowded.crowd->topUpShots();
        director->mainLoop(kFrame);
        meter.time(*crowded.battle, [&] { director->drawScene(*renderer); });
    }
    meter.report();
    state.counters["calls"] = renderer->getDrawCalls();
}
BENCHMARK(BM_DrawnCrowdInMotion)->Iterations(240)->UseManualTime()->Unit(benchmark::kMicrosecond);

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
        meter.time(*battle, [battle] { battle->getCollisions().collisionDetection(); });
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

/*
 * Gives each test an engine in a known state and drives it frame by frame. SetUp resets the
 * director, installs a silent audio backend and starts capturing the event log; TearDown undoes
 * this. Input helpers queue their event and then run a frame through mainLoop, which delivers it.
 */
#include "support/EngineTest.h"

#include <memory>

#include "app/ServiceEventLog.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/SilentBackend.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/DesignSize.h"
#include "engine/base/EventLog.h"
#include "engine/base/Ref.h"
#include "engine/director/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/platform/EngineServices.h"
#include "engine/scene/Scene.h"

namespace nestguard {

// Made before the fixture's own members, which may already set up the asset folders, and gone
// after them.
EngineTest::EngineTest() : services_(std::make_unique<ng::EngineServices>()) {}

// Defaulted here because unique_ptr needs the full EngineServices type, which the header only
// forward-declares.
EngineTest::~EngineTest() = default;

void EngineTest::resetEngine() {
    ng::Director* director = ng::Director::getInstance();
    director->reset();
    director->getEventDispatcher()->reset();
    director->setRenderer(nullptr);
    director->setDesignResolutionSize(ng::kDesignSize.width, ng::kDesignSize.height);
    director->setFrameSize(ng::kDesignSize.width, ng::kDesignSize.height);
    director->setAnimationInterval(kFrame);
    // Cleared last, so that objects the steps above leave in the pool go as well.
    ng::AutoreleasePool::getInstance().clear();
}

void EngineTest::SetUp() {
    resetEngine();
    auto backend = std::make_unique<ng::SilentBackend>();
    // Taken before the move below, which hands ownership to the audio engine.
    audio_ = backend.get();
    // The player's switches of an earlier test are not this one's.
    ng::AudioEngine* audio = ng::AudioEngine::getInstance();
    audio->setMusicOn(true);
    audio->setEffectsOn(true);
    audio->setBackend(std::move(backend));
    // The last argument turns parse exceptions off: a malformed line becomes a discarded value,
    // which is not an object, so events(named) skips it.
    ng::EventLog::getInstance().setSink([this](const std::string& line) {
        events_.push_back(nlohmann::json::parse(line, nullptr, false));
    });
    serviceEvents_ = std::make_shared<ServiceEventLog>();
    // Counted last, so that whatever the set-up itself leaves alive is part of the baseline.
    baselineRefs_ = ng::Ref::liveCount();
}

void EngineTest::TearDown() {
    // Runs while the sink and the backend are still in place, so that anything torn down here can
    // still log and reach the audio.
    resetEngine();
    serviceEvents_.reset();
    ng::EventLog::getInstance().setSink(nullptr);

    ng::AudioEngine::getInstance()->setBackend(nullptr);
    audio_ = nullptr;
}

void EngineTest::runFrames(int count, float dt) {
    for (int i = 0; i < count; ++i) {
        ng::Director::getInstance()->mainLoop(dt);
    }
}

void EngineTest::runScene(ng::Scene* scene) {
    ng::Director::getInstance()->runWithScene(scene);
    runFrames(1);
}

void EngineTest::touch(ng::TouchPhase phase, ng::Vec2 at, int id) {
    ng::Director::getInstance()->getEventDispatcher()->queueTouch(phase, id, at);
    runFrames(1);
}

void EngineTest::tap(ng::Vec2 at, int id) {
    touch(ng::TouchPhase::Began, at, id);
    touch(ng::TouchPhase::Ended, at, id);
}

void EngineTest::releaseKey(ng::KeyCode key) {
    ng::Director::getInstance()->getEventDispatcher()->queueKeyReleased(key);
    runFrames(1);
}

std::vector<nlohmann::json> EngineTest::events(const std::string& named) const {
    std::vector<nlohmann::json> kept;
    for (const auto& event : events_) {
        if (event.is_object() && event.value("event", "") == named) {
            kept.push_back(event);
        }
    }
    return kept;
}

}  // namespace nestguard

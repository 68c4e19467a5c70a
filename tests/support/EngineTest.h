#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/base/Vec2.h"
#include "engine/input/KeyCode.h"
#include "engine/input/TouchPhase.h"

namespace ng {
class EngineServices;
class Scene;
class SilentBackend;
}  // namespace ng

namespace nestguard {
class ServiceEventLog;

// A clean engine for each test: a fresh set of the engine's services (no scenes, listeners,
// queued input or pending objects); a frame of the design size; silent audio that remembers what
// was played; and the event log captured, with the services' lines the program logs. Everything
// is dropped again after the test, the scenes first, as at the program's end.
class EngineTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60;

    EngineTest();
    ~EngineTest() override;

    void SetUp() override;
    void TearDown() override;

    // Runs `count` frames of `dt` seconds each.
    void runFrames(int count, float dt = kFrame);
    // Makes `scene` the running scene (it takes over at the start of the next frame, which
    // this runs).
    void runScene(ng::Scene* scene);

    // Queues a touch (design points) and runs one frame to deliver it.
    void touch(ng::TouchPhase phase, ng::Vec2 at, int id = 0);
    // A finger put down and lifted at the same point, one frame each.
    void tap(ng::Vec2 at, int id = 0);
    // Queues a key release and runs one frame to deliver it.
    void releaseKey(ng::KeyCode key = ng::KeyCode::Back);

    // Event log lines since the test began, parsed; `named` keeps those of one kind.
    const std::vector<nlohmann::json>& events() const { return events_; }
    std::vector<nlohmann::json> events(const std::string& named) const;

    ng::SilentBackend& audio() const { return *audio_; }

    // Engine objects alive when the test began (after the previous test's clean-up).
    std::size_t baselineRefs() const { return baselineRefs_; }

private:
    void resetEngine();

    std::unique_ptr<ng::EngineServices> services_;
    std::vector<nlohmann::json> events_;
    std::shared_ptr<ServiceEventLog> serviceEvents_;

    ng::SilentBackend* audio_ = nullptr;
    std::size_t baselineRefs_ = 0;
};

}  // namespace nestguard

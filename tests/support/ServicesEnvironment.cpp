#include <gtest/gtest.h>

#include <memory>

#include "engine/platform/EngineServices.h"
#include "game/foundation/GameServices.h"

namespace nestguard {

namespace {

// The services every test of a program runs against, as the program's own run has them: the
// engine's, then the game's. A fixture that wants a clean set makes its own on top.
//
// They go with the test framework at exit rather than at its tear-down: an owner made on top
// of them that lives until exit (the fuzz targets' engine) must go first, as owners nest.
class ServicesEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        engine_ = std::make_unique<ng::EngineServices>();
        game_ = std::make_unique<GameServices>();
    }
    ~ServicesEnvironment() override {
        game_.reset();
        engine_.reset();
    }

private:
    std::unique_ptr<ng::EngineServices> engine_;
    std::unique_ptr<GameServices> game_;
};

[[maybe_unused]] ::testing::Environment* const kServices =
    ::testing::AddGlobalTestEnvironment(new ServicesEnvironment);

}  // namespace

}  // namespace nestguard

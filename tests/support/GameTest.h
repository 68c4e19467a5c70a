#pragma once

#include <string>

#include "app/GameServices.h"
#include "support/EngineTest.h"
#include "support/ScratchFolder.h"

namespace nestguard {

// An engine test with the game's own surroundings: the game's services of its own, the checkout's
// assets behind the game's search paths, and a fresh profile in a scratch folder of its own.
class GameTest : public EngineTest {
protected:
    void SetUp() override;
    void TearDown() override;

    const ScratchFolder& scratch() const { return scratch_; }
    std::string profilePath() const { return (scratch_ / "profile.json").string(); }

private:
    GameServices gameServices_;
    ScratchFolder scratch_;
};

}  // namespace nestguard

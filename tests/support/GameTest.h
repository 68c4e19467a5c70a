#pragma once

#include <string>

#include "support/EngineTest.h"
#include "support/ScratchFolder.h"

namespace nestguard {

// An engine test with the game's own surroundings: the checkout's assets behind the game's
// search paths, and a fresh profile in a scratch folder of its own.
class GameTest : public EngineTest {
protected:
    void SetUp() override;
    void TearDown() override;

    const ScratchFolder& scratch() const { return scratch_; }
    std::string profilePath() const { return (scratch_ / "profile.json").string(); }

private:
    ScratchFolder scratch_;
};

}  // namespace nestguard

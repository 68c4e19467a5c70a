#pragma once

#include <string>

#include "support/EngineTest.h"
#include "support/ScratchFolder.h"

namespace nestguard {

// An engine test with the game's own surroundings: the checkout's assets behind the game's
// search paths, a fresh profile in a scratch folder of its own, and the game's own Chinese
// whatever this machine's language (a test of another sets it).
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

#pragma once

#include <string>

#include "game/foundation/GameServices.h"
#include "game/shell/ShellNavigator.h"
#include "support/EngineTest.h"
#include "support/ScratchFolder.h"

namespace nestguard {

// An engine test with the game's own surroundings: the game's services of its own, the checkout's
// assets behind the game's search paths, a fresh profile in a scratch folder of its own, the
// game's way between screens, and the game's own Chinese whatever this machine's language (a
// test of another sets it).
class GameTest : public EngineTest {
protected:
    void SetUp() override;
    void TearDown() override;

    const ScratchFolder& scratch() const { return scratch_; }
    std::string profilePath() const { return (scratch_ / "profile.json").string(); }

private:
    GameServices gameServices_;
    ScratchFolder scratch_;
    ShellNavigator navigator_;
};

}  // namespace nestguard

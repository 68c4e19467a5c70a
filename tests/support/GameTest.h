#pragma once

#include <filesystem>
#include <string>

#include "support/EngineTest.h"

// An engine test with the game's own surroundings: the checkout's assets behind the game's
// search paths, and a fresh profile in a temporary folder of its own.
class GameTest : public EngineTest {
protected:
    void SetUp() override;
    void TearDown() override;

    const std::filesystem::path& tempDir() const { return tempDir_; }
    std::string profilePath() const { return (tempDir_ / "profile.json").string(); }

private:
    std::filesystem::path tempDir_;
};

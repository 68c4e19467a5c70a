#pragma once

#include "engine/platform/ApplicationDelegate.h"

namespace nestguard {

// The program's side of `--level-map`: instead of the game, one LevelMapScene of a level,
// built from the level script the game reads and the level checker's warnings about it.
class LevelMapApp : public ng::ApplicationDelegate {
public:
    // `level`: 0 the endless bosses, 1..60, 500 the prologue.
    explicit LevelMapApp(int level) : level(level) {}

    // False when the level script cannot be read.
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}

private:
    int level;
};

}  // namespace nestguard

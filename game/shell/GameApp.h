#pragma once

#include <string>
#include <vector>

#include "engine/platform/ApplicationDelegate.h"

// The game's side of the application: start-up and the background and foreground hooks.
class GameApp : public ng::ApplicationDelegate {
public:
    // Where the assets the game names are looked for, in this order.
    static const std::vector<std::string>& searchPaths();

    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
};

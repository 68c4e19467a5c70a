#pragma once

#include "engine/platform/ApplicationDelegate.h"

// The game's side of the application: start-up and the background and foreground hooks.
class GameApp : public ng::ApplicationDelegate {
public:
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
};

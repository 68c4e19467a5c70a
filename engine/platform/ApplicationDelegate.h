#pragma once

namespace ng {

// The game's side of the application, called by the platform runner on the main thread.
class ApplicationDelegate {
public:
    virtual ~ApplicationDelegate() = default;

    // Once, after the window (or the headless output) exists and before any scene: set the
    // screen up and run the first scene. False ends the program with a failure status.
    virtual bool applicationDidFinishLaunching() = 0;
    // The app lost the foreground (window minimised or hidden).
    virtual void applicationDidEnterBackground() = 0;
    // The app is back in the foreground.
    virtual void applicationWillEnterForeground() = 0;
};

}  // namespace ng

#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/platform/ApplicationDelegate.h"
#include "game/shell/GameStart.h"

namespace nestguard {

// The game's side of the application: start-up and the background and foreground hooks.
class GameApp : public ng::ApplicationDelegate {
public:
    explicit GameApp(GameStart start = {});

    // Where the assets the game names are looked for, in this order.
    static const std::vector<std::string>& searchPaths();
    // The data tables the game cannot do without ("monster.xml", "equipment.xml",
    // "discount.xml", "equipDrops.xml"): each must be found through the search paths (which
    // this sets), be read, parse and hold at least one record. Nullopt when all do; otherwise
    // one line naming the first file that does not and what is wrong with it. Without them
    // the game would be empty: no monster, every battle won at once. Tables that pass are the
    // ones the game goes on with, so that a start parses each once.
    static std::optional<std::string> findCoreDataProblem();

    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

private:
    GameStart start;
};

}  // namespace nestguard

#pragma once

#include "engine/base/RefPtr.h"

namespace nestguard {

class LogSender;

// The game's own services for a run, current while this lives: `LogSender::getInstance`
// answers this set's. Made after the engine's services and gone before them, so a service here
// may use the engine's to its end. The program makes one for its run, each game test's fixture
// one for its case; owners nest (the last made goes first). Main thread only.
class GameServices {
public:
    GameServices();
    // The previous set is current again. The sender is let go, not destroyed: a report still
    // under way holds it until its answer has come.
    ~GameServices();
    GameServices(const GameServices&) = delete;
    GameServices& operator=(const GameServices&) = delete;

private:
    ng::RefPtr<LogSender> reports_;
    LogSender* previousReports_;
};

}  // namespace nestguard

#pragma once

#include "engine/base/OwnedService.h"
#include "engine/base/RefPtr.h"
#include "game/foundation/DataTables.h"
#include "game/foundation/FloatingMessages.h"
#include "game/foundation/HostCalls.h"
#include "game/foundation/LevelChoice.h"
#include "game/foundation/LogSender.h"
#include "game/foundation/PlayerProfile.h"
#include "game/foundation/ShopStock.h"
#include "game/foundation/SoundFiles.h"
#include "game/foundation/Wallet.h"
#include "game/foundation/WeaponParts.h"

namespace nestguard {

// One fresh instance of each of the game's own services, current while this lives: every
// piece's `getInstance` answers this set's. Made after the engine's services and gone before
// them, as the pieces read the settings store and the asset files. The program makes one for
// its run; the tests' fixtures make their own. Owners nest (the last made goes first).
class GameServices {
public:
    GameServices();
    // The previous set is current again. The sender is let go, not destroyed: a report still
    // under way holds it until its answer has come.
    ~GameServices();
    GameServices(const GameServices&) = delete;
    GameServices& operator=(const GameServices&) = delete;

private:
    ng::OwnedService<PlayerProfile> profile_;
    ng::OwnedService<ShopStock> stock_;
    ng::OwnedService<WeaponParts> parts_;
    ng::OwnedService<Wallet> wallet_;
    ng::OwnedService<DataTables> tables_;
    ng::OwnedService<FloatingMessages> messages_;
    ng::OwnedService<SoundFiles> sounds_;
    ng::OwnedService<HostCalls> host_;
    ng::OwnedService<LevelChoice> levelChoice_;
    // Last, so that it goes first: a report reads the host's device id.
    ng::RefPtr<LogSender> reports_;
    LogSender* previousReports_;
};

}  // namespace nestguard

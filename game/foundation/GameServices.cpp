#include "game/foundation/GameServices.h"

namespace nestguard {

GameServices::GameServices() = default;
GameServices::~GameServices() = default;

}  // namespace nestguard

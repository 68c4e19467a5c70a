/*
 * Hands out the LevelChoice that the engine's service slot currently holds.
 */
#include "game/foundation/LevelChoice.h"

#include "engine/base/ServiceSlot.h"

namespace nestguard {

LevelChoice* LevelChoice::getInstance() {
    return &ng::ServiceSlot<LevelChoice>::current();
}

}  // namespace nestguard

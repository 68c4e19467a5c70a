/*
 * Empties the pool in the destructor body, which runs before members are destroyed.
 */
#include "engine/platform/EngineServices.h"

namespace ng {

EngineServices::~EngineServices() {
    pool_.get().clear();
}

}  // namespace ng

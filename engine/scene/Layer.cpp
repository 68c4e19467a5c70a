/*
 * Builds a node whose content size is the visible size, read once in init.
 */
#include "engine/scene/Layer.h"

#include "engine/base/Create.h"
#include "engine/scene/SceneContext.h"

namespace ng {

Layer* Layer::create() {
    return createInitialized<Layer>();
}

bool Layer::init() {
    setContentSize(SceneContext::current().getVisibleSize());

    return true;
}

}  // namespace ng

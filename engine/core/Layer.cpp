/*
 * Makes a layer whose content size is the visible size when init() runs.
 */
#include "engine/core/Layer.h"

#include "engine/core/Create.h"
#include "engine/core/Director.h"

namespace ng {

Layer* Layer::create() {
    return createInitialized<Layer>();
}

bool Layer::init() {
    setContentSize(Director::getInstance()->getVisibleSize());
    return true;
}

}  // namespace ng

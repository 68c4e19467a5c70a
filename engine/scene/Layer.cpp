#include "engine/scene/Layer.h"

#include "engine/base/Create.h"
#include "engine/director/Director.h"

namespace ng {

Layer* Layer::create() {
    return createInitialized<Layer>();
}

bool Layer::init() {
    setContentSize(Director::getInstance()->getVisibleSize());
    return true;
}

}  // namespace ng

#include "engine/scene/SceneContext.h"

#include <gtest/gtest.h>

#include "engine/action/ActionManager.h"
#include "engine/action/MoveBy.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/director/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Node.h"

namespace nestguard {

namespace {

// A test can run nodes on managers and a screen of its own, and the process's own come back
// when it is done.
TEST(SceneContext, NodesAndTheDirectorUseTheContextMadeCurrent) {
    ng::SceneContext& own = ng::SceneContext::current();
    const ng::Size ownVisible = own.getVisibleSize();
    {
        ng::SceneContext mine;
        ng::SceneContext::makeCurrent(&mine);
        mine.setDesignResolutionSize({960, 640});
        mine.setFrameSize({1920, 1280});
        EXPECT_EQ(ng::Director::getInstance()->getActionManager(), &mine.getActionManager());
        EXPECT_EQ(ng::Director::getInstance()->getVisibleSize(), ng::Size(960, 640));
        EXPECT_EQ(ng::Director::getInstance()->getDesignScale(), 2);

        ng::RefPtr<ng::Node> layer(ng::Layer::create());
        EXPECT_EQ(layer->getContentSize(), ng::Size(960, 640)) << "a layer fills this screen";
        layer->runAction(ng::MoveBy::create(1, {10, 0}));
        EXPECT_EQ(mine.getActionManager().getNumberOfRunningActionsInTarget(layer.get()), 1u);
        EXPECT_EQ(own.getActionManager().getNumberOfRunningActionsInTarget(layer.get()), 0u);
        ng::AutoreleasePool::getInstance().clear();
        layer.reset();
    }  // a context that goes while current hands back to the one it replaced
    EXPECT_EQ(&ng::SceneContext::current(), &own);
    EXPECT_EQ(ng::Director::getInstance()->getVisibleSize(), ownVisible);
}

}  // namespace

}  // namespace nestguard

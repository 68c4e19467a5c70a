#include "app/TapTarget.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/director/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "support/EngineTest.h"

namespace nestguard {

namespace {

// A plain node with no listener of its own is tapped when a node it lies in listens: that
// listener hears the touch and decides what it touched, as the battle does for its horn icons.
using TapTargetTest = EngineTest;

TEST_F(TapTargetTest, APlainNodeIsTappedThroughTheListenerOfANodeItLiesIn) {
    struct Case {
        const char* what;
        bool layerListens;
    } const cases[] = {{"inside a listening layer", true}, {"inside a deaf layer", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ng::Scene* scene = ng::Scene::create();
        ng::Node* layer = ng::Node::create();
        scene->addChild(layer);
        ng::Node* icon = ng::Node::create();
        icon->setName("icon");
        icon->setContentSize({80, 80});
        icon->setPosition(20, 20);
        layer->addChild(icon);
        ng::EventDispatcher& dispatcher = *ng::Director::getInstance()->getEventDispatcher();
        if (c.layerListens) {
            auto* listener = ng::EventListenerTouchOneByOne::create();
            listener->onTouchBegan = [](ng::Touch*, ng::Event*) { return true; };
            dispatcher.addEventListenerWithSceneGraphPriority(listener, layer);
        }
        runScene(scene);  // its listeners hear only while it runs

        std::string error;
        std::optional<ng::Vec2> at = findTapTarget(scene, "icon", dispatcher, error);
        if (c.layerListens) {
            EXPECT_EQ(at, ng::Vec2(60, 60));
        } else {
            EXPECT_EQ(at, std::nullopt);
            EXPECT_EQ(error,
                      "cannot tap \"icon\": it takes no touches (disabled, or nothing listens)");
        }
        ng::Director::getInstance()->reset();
    }
}

}  // namespace

}  // namespace nestguard

#pragma once

#include <vector>

#include "engine/base/Vec2.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "support/EngineTest.h"
#include "support/Vec2Near.h"

namespace nestguard {

// A running scene to put nodes in, and frames counted from the start of the test: code run
// by an action sees `frame()` as the number of the frame it runs in (the first is 1).
class ActionTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene_ = ng::Scene::create();
        runScene(scene_);
    }

    ng::Node* addNode(ng::Vec2 position = {}) {
        ng::Node* node = ng::Node::create();
        node->setPosition(position);
        scene_->addChild(node);
        return node;
    }

    void play(int frames, float dt = kFrame) {
        for (int i = 0; i < frames; ++i) {
            ++frame_;
            runFrames(1, dt);
        }
    }

    int frame() const { return frame_; }

    ng::Scene* scene_ = nullptr;

private:
    int frame_ = 0;
};

}  // namespace nestguard

#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/NullRenderer.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/store/FileUtils.h"
#include "engine/ui/GUIReader.h"
#include "engine/ui/SceneReader.h"
#include "engine/ui/Widget.h"
#include "support/EngineTest.h"
#include "support/RecordingRenderer.h"
#include "support/ScratchFolder.h"

namespace nestguard {

using ng::TouchEventType;
using ng::TouchPhase;
using ng::Vec2;
using TouchEvents = std::vector<TouchEventType>;

// A running scene with one layer, over a scratch asset root that holds the pictures the
// widgets use: "button.png" 100 x 40, "pressed.png" and "disabled.png" of the same size,
// "panel.png" 300 x 200, "bar.png" 200 x 20, "box.png" 30 x 30 and "tick.png" 20 x 20.
class UiTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        picture("button.png", 100, 40);
        picture("pressed.png", 100, 40);
        picture("disabled.png", 100, 40);
        picture("panel.png", 300, 200);
        picture("bar.png", 200, 20);
        picture("box.png", 30, 30);
        picture("tick.png", 20, 20);
        scene_ = ng::Scene::create();
        layer_ = ng::Layer::create();
        scene_->addChild(layer_);
        runScene(scene_);
    }

    void write(const std::string& relative, const std::string& text) const {
        assets_.write(relative, text);
    }
    void picture(const std::string& relative, int width, int height) const {
        assets_.picture(relative, width, height);
    }

    // The touch events `widget` reports, appended to `into`.
    static void record(ng::Widget* widget, TouchEvents& into) {
        widget->addTouchEventListener(
            [&into](ng::Ref*, TouchEventType type) { into.push_back(type); });
    }

    // A finger put down at `from`, moved through `path`, lifted at the last point of it (or at
    // `from`), one frame each.
    void drag(Vec2 from, const std::vector<Vec2>& path) {
        touch(TouchPhase::Began, from);
        for (Vec2 point : path) {
            touch(TouchPhase::Moved, point);
        }
        touch(TouchPhase::Ended, path.empty() ? from : path.back());
    }

    ScratchFolder assets_{ScratchFolder::kAssets};
    ng::Scene* scene_ = nullptr;
    ng::Layer* layer_ = nullptr;
};

}  // namespace nestguard

#pragma once

#include "engine/scene/Node.h"

namespace ng {

// The root of a screen: fills the visible area.
class Scene : public Node {
public:
    static Scene* create();
    bool init() override;

    // The name the event log gives this scene: the class of its main layer (its first child),
    // or of the scene itself when it has no children.
    virtual std::string describe() const;

    // The time steps each frame gives this scene while it runs: its actions, updates and
    // timers go round that many times, each round a whole step of the frame's length, so that
    // a screen played faster goes through the very steps it would one by one. 1 unless set;
    // kept within 1 to kMaxStepsPerFrame.
    static constexpr int kMaxStepsPerFrame = 4;
    void setStepsPerFrame(int steps);
    int getStepsPerFrame() const { return stepsPerFrame_; }

private:
    int stepsPerFrame_ = 1;
};

}  // namespace ng

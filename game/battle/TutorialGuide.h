#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/Rect.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Vec2.h"
#include "engine/scene/Layer.h"

namespace ng {
class Event;
class Scene;
class Sprite;
class Touch;
}  // namespace ng

namespace nestguard {

class Enemy;
class GuidedBattle;

// One guide step over a frozen battle: a still picture of the battle as it stood, and a pulsing
// ring where the player must touch. The guide's scene is pushed over the battle, which stands
// still meanwhile. It claims every touch; one inside the ring's square closes the guide and is
// handed on to the battle as if the guide had not been there, so that it fires at the monster
// or uses the horn under the ring. Logged as `guide` {step, x, y, action "open" / "close"}.
class TutorialGuide : public ng::Layer {
public:
    // The prologue's first guide, on the first monster of the field.
    static constexpr int kFirstMonsterStep = 0;
    // Level 3's guide, on the first horn icon.
    static constexpr int kFirstHornStep = 2;
    static constexpr ng::Vec2 kFirstHornPoint{40, 40};
    // The square around the ring point that takes the touch (design points): it reaches 65
    // points left and below the point and 66 right and above.
    static constexpr float kSquareReach = 65;
    static constexpr float kSquareSide = 131;
    // Seconds the ring takes to fade out, and again to fade back in.
    static constexpr float kRingPulse = 1.0f;
    // Opacity of the plain backdrop standing in for the battle's picture when none can be drawn.
    static constexpr std::uint8_t kBackdropOpacity = 160;

    // The ring point of `step`: the first of `enemies` where it stands (the origin when there is
    // none) for the first-monster step, the first horn icon for the horn step; the origin for a
    // step that has no point.
    static ng::Vec2 ringPoint(int step, const std::vector<ng::RefPtr<Enemy>>& enemies);
    // The square a touch must land in to close a guide whose ring stands at `ring`.
    static ng::Rect touchSquare(ng::Vec2 ring);

    // Shows guide `step` over `battle`, whose layer must be in the running scene: its picture is
    // taken now, and the guide's scene takes over at the next frame. Nothing when it cannot be
    // built.
    static void open(GuidedBattle& battle, int step);

    static TutorialGuide* create(GuidedBattle& battle, int step, ng::Vec2 ring);
    using ng::Layer::init;
    bool init(GuidedBattle& battle, int step, ng::Vec2 ring);

    int getStep() const { return step; }
    ng::Vec2 getRingPoint() const { return ring; }
    // True once a touch inside the square has closed the guide (its scene goes at the next
    // frame).
    bool isClosed() const { return closed; }

    TutorialGuide();
    ~TutorialGuide() override;

private:
    void addSnapshot();
    void addBackdrop();
    void addRing();
    bool onTouchBegan(ng::Touch* touch, ng::Event* event);
    void logGuide(const char* action) const;

    GuidedBattle* battle = nullptr;
    // Keeps the battle alive while its guide stands over it.
    ng::RefPtr<ng::Node> battleLayer;
    int step = 0;
    ng::Vec2 ring;
    bool closed = false;
};

}  // namespace nestguard

#pragma once

#include <string>
#include <vector>

#include "engine/base/Color3B.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Vec2.h"
#include "engine/scene/Layer.h"

namespace ng {
class Armature;
class FiniteTimeAction;
class Node;
class Scene;
class Sprite;
}  // namespace ng

namespace nestguard {

// The prologue's last moments: seven eggs stand where the holes were. Six fall one after the
// other and fade; the first falls, rises, walks off to the lower left growing as it comes
// nearer, turns, and is caught in two white flashes of a storm; with a thunderclap the main
// scene takes over, under a white flash fading off it. The three sounds play whether or not the
// player has switched sound off. Takes no touches.
class PrologueEnding : public ng::Layer {
public:
    static constexpr int kFlashZ = 10000;
    static constexpr float kEggScale = 0.2f;
    // Where the first egg walks to, its size there and how long the walk takes (seconds).
    static constexpr ng::Vec2 kWalkTarget{250, 100};
    static constexpr float kWalkScale = 0.47f;
    static constexpr float kWalkTime = 3.0f;
    // The first egg's waits, in seconds: after its fall; its walk; its turn; each flash (on,
    // then off); and the pause before the thunder. Their sum is how long the scene lasts.
    static constexpr float kFallWait = 5.5f;
    static constexpr float kTurnWait = 2.0f;
    static constexpr float kFirstFlash = 0.1f;
    static constexpr float kSecondFlash = 0.2f;
    static constexpr float kAfterFlash = 1.5f;
    static constexpr float kDuration =
        kFallWait + kWalkTime + kTurnWait + kFirstFlash + kAfterFlash + kSecondFlash + kAfterFlash;
    // The other eggs fall this long after each other (seconds), lie for a while, then fade.
    static constexpr float kFallStagger = 0.1f;
    static constexpr float kLieTime = 2.0f;
    static constexpr float kFadeTime = 2.0f;
    // Their weapon bone shows one of the four pictures from this display index on.
    static constexpr int kFirstLookIndex = 5;
    static constexpr int kLookCount = 4;
    // How long the flash over the main scene takes to fade (seconds).
    static constexpr float kHandOverFade = 3.0f;

    // The seven points of the closing scene around `homeCentre`, the middle of the battle's
    // holes (design points): the first is 50 points below it.
    static std::vector<ng::Vec2> eggPoints(ng::Vec2 homeCentre);
    // A picture tinted `tint`, stretched over the visible area from its bottom-left corner.
    static ng::Sprite* createCover(const std::string& file, ng::Color3B tint);

    static ng::Scene* createScene(ng::Vec2 homeCentre);
    static PrologueEnding* create(ng::Vec2 homeCentre);
    using ng::Layer::init;
    bool init(ng::Vec2 homeCentre);

    PrologueEnding();
    ~PrologueEnding() override;

private:
    void addEggs(ng::Vec2 homeCentre);
    // The first egg's sequence (`egg` null when it has no skeleton: the sequence still keeps
    // the time), ending with the hand-over.
    ng::FiniteTimeAction* leaderSequence(ng::Armature* egg);
    ng::FiniteTimeAction* followerSequence(ng::Armature& egg, int k);
    ng::FiniteTimeAction* flashFor(float seconds);
    void handOver();

    ng::RefPtr<ng::Sprite> flash;
};

}  // namespace nestguard

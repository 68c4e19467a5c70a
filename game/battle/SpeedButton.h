#pragma once

#include "engine/base/Rect.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Sprite.h"

namespace ng {
class Node;
}

namespace nestguard {

class PlayerProfile;

// The battle's x1 / x2 button, beside the pause button. At x2 the battle's scene goes through
// two of its fixed steps each frame, the very steps of x1 (every update, action and timer of
// the field, horns' and skills' durations included), so a battle plays out as it would at x1,
// only in half the frames; what stops a battle at x1 (the pause dialog, the guide, the result
// dialog) stops it at x2 as well. The choice is the player's, kept in the profile.
class SpeedButton {
public:
    // A touch script taps the button by this name.
    static constexpr const char* kName = "speed";
    static constexpr int kFastest = 2;

    // Adds the button to `battle` at the top-left corner, right of a button `besideWidth`
    // points wide; it starts at `speed` (1 or 2).
    SpeedButton(ng::Node& battle, PlayerProfile& profile, ng::Rect field, float besideWidth,
                int speed);

    int getSpeed() const { return speed; }
    ng::Sprite* getSprite() const { return sprite.get(); }

    // x1 to x2 and back: stored in the profile and logged.
    void toggle();
    // Sets the battle's scene to the speed shown; the scene gets it once the battle is in one.
    void apply();
    // For good back to one step a frame, as the battle has ended: its dialogs run at x1.
    void stop();

private:
    void listen();
    void setSteps(int steps);

    ng::Node& battle;
    PlayerProfile& profile;
    ng::RefPtr<ng::Sprite> sprite;
    int speed;
    bool stopped = false;
};

}  // namespace nestguard

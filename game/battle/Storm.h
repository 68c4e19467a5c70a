#pragma once

namespace nestguard {

class BattleField;
class DarkCover;
struct BattleState;

// The storm over the battle: every 10 to 15 seconds a storm is scheduled with up to three
// lightning flashes, of 0.2, 0.3 and 0.5 s starting 4, 6 and 8 s later, each of the three
// chosen by a coin toss. A flash lifts the dark cover, shows the flash overlay and thunders;
// under the player's less flashing it leaves the cover and shows the overlay at a third.
//
// Reads and writes the state's `stormTimer`, `flashTimes`, `flashOn` and `flashOverlay`; plays
// "storm" through the battle's speakers when the player's sound is on.
class Storm {
public:
    // Each possible flash: its start and its end, seconds after the storm was scheduled.
    struct Flash {
        float start;
        float end;
    };
    static constexpr Flash kFlashes[] = {{4.0f, 4.2f}, {6.0f, 6.3f}, {8.0f, 8.5f}};
    // A storm is scheduled once `stormTimer` reaches kMinGap plus a whole number of seconds
    // below kGapSpread, drawn afresh every frame.
    static constexpr int kMinGap = 10;
    static constexpr int kGapSpread = 5;

    Storm(BattleState& state, DarkCover& dark, BattleField& battle)
        : state(state), dark(dark), battle(battle) {}

    // One frame of `dt` seconds: schedule a storm when its time has come, then start or end
    // every flash whose moment the timer has passed.
    void updateStorm(float dt);

private:
    void scheduleFlashes();
    void toggleFlash();

    BattleState& state;
    DarkCover& dark;
    BattleField& battle;
    // Whether the flash shown lifted the dark cover, so that its end lays it again.
    bool flashLifts = false;
};

}  // namespace nestguard

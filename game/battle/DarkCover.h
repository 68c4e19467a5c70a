#pragma once

namespace nestguard {

struct BattleState;

// The dark overlay over the field, lifted by every effect that lights it (a storm flash, the
// ice, the thunder, the bright horn) and laid again only when the last of them has ended, so
// that effects overlapping in time never darken the field while one of them still lights it.
// Counts in the state's `darkHidden`: 0 when nothing lights the field, one less for each
// effect that does.
class DarkCover {
public:
    explicit DarkCover(BattleState& state) : state(state) {}

    // An effect starts lighting the field.
    void lift();
    // An effect that called `lift` ends; every call answers exactly one `lift`.
    void lower();

private:
    // The darkness over the units and in the background's picture, both or neither.
    void show(bool dark);

    BattleState& state;
};

}  // namespace nestguard

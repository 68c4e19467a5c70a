#pragma once

namespace nestguard {

// The level last started from the level selection, kept for the process only, never in the
// profile: the selection highlights it on the next visit, and the result dialog's "next"
// raises it.
class LevelChoice {
public:
    // The current instance: the one the game's services own while they live.
    static LevelChoice* getInstance();

    static constexpr int kNone = -1;

    // kNone when no level was started (or after the selection's back button).
    int chosenLevel() const { return level; }
    void choose(int chosen) { level = chosen; }
    void forget() { level = kNone; }
    // The result dialog's "next": the one after the level held.
    void chooseNext() { ++level; }

private:
    int level = kNone;
};

}  // namespace nestguard

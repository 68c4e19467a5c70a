/*
 * Clears the dark on each `lift` but restores it only at the `lower` that brings the count back to
 * 0.
 */
#include "game/battle/DarkCover.h"

#include "game/battle/BattleBackground.h"
#include "game/battle/BattleState.h"

namespace nestguard {

void DarkCover::lift() {
    state.darkHidden -= 1;
    show(false);
}

void DarkCover::lower() {
    state.darkHidden += 1;
    // After two lifts the count is -2; the first `lower` gives -1 and changes nothing.
    if (state.darkHidden == 0) {
        show(true);
    }
}

void DarkCover::show(bool dark) {
    state.darkOverlay->setVisible(dark);
    if (state.background) {
        state.background->setDark(dark);
    }
}

}  // namespace nestguard

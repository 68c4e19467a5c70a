/*
 * Keeps count and overlay in step: lift() hides it at once, lower() shows it only at 0.
 */
#include "game/battle/DarkCover.h"

#include "game/battle/BattleState.h"

namespace nestguard {

void DarkCover::lift() {
    state.darkHidden -= 1;
    state.darkOverlay->setVisible(false);
}

void DarkCover::lower() {
    state.darkHidden += 1;
    if (state.darkHidden == 0) {
        state.darkOverlay->setVisible(true);
    }
}

}  // namespace nestguard

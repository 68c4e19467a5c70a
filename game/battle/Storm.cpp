#include "game/battle/Storm.h"

#include "engine/base/RandomSource.h"
#include "game/battle/BattleState.h"
#include "game/battle/DarkCover.h"
#include "game/foundation/PlayerSettings.h"
#include "game/units/BattleField.h"

namespace nestguard {

void Storm::updateStorm(float dt) {
    state.stormTimer += dt;
    if (state.stormTimer >= static_cast<float>(battle.getRandom().below(kGapSpread) + kMinGap)) {
        scheduleFlashes();
        // Also when no flash was chosen: that storm passes without lightning.
        state.stormTimer = 0;
    }
    while (!state.flashTimes.empty() && state.flashTimes.front() < state.stormTimer) {
        state.flashTimes.pop_front();
        toggleFlash();
    }
}

void Storm::scheduleFlashes() {
    for (const Flash& flash : kFlashes) {
        if (battle.getRandom().below(2) == 1) {
            state.flashTimes.push_back(flash.start);
            state.flashTimes.push_back(flash.end);
        }
    }
}

// Under less flashing a flash leaves the field dark and shows its light at a third: the
// darkness lifting is most of a flash's brightness.
void Storm::toggleFlash() {
    if (!state.flashOn) {
        flashLifts = !PlayerSettings::isLessFlashing();
        if (flashLifts) {
            dark.lift();
        }
        state.flashOverlay->setOpacity(PlayerSettings::flashOpacity());
        state.flashOverlay->setVisible(true);
        if (battle.isSoundOn()) {
            battle.playSound("storm");
        }
    } else {
        // The choice made as the flash began, whatever the settings say by now.
        if (flashLifts) {
            dark.lower();
        }
        state.flashOverlay->setVisible(false);
    }
    state.flashOn = !state.flashOn;
}

}  // namespace nestguard

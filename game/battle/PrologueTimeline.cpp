/*
 * Drives the guided battle from one clock: run compares `elapsed` with each step's time, and
 * takeOnce keeps a flag per step so that single steps do not repeat. The steps are separate tests,
 * not a chain, so a long frame that jumps from 9 s to 28 s fills the energy and starts the
 * nightfall in the same call, in that order. Eggs are made through the UnitRoster, and the ending
 * is shown through the ScreenNavigator.
 */
#include "game/battle/PrologueTimeline.h"

#include <utility>

#include "engine/action/FadeIn.h"
#include "engine/base/Color3B.h"
#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"
#include "game/battle/BattleState.h"
#include "game/battle/GuidedBattle.h"
#include "game/battle/PrologueEnding.h"
#include "game/battle/TutorialGuide.h"
#include "game/battle/UnitRoster.h"
#include "game/foundation/ScreenNavigator.h"
#include "game/units/Egg.h"

namespace nestguard {

PrologueTimeline::PrologueTimeline(BattleState& battleState, UnitRoster& units,
                                   GuidedBattle& guided)
    : state(battleState), roster(units), battle(guided) {
    pending.fill(true);
}

void PrologueTimeline::run(float elapsed) {
    if (takeOnce(FirstGuide, elapsed > kFirstGuideAfter)) {
        state.inputEnabled = true;
        TutorialGuide::open(battle, TutorialGuide::kFirstMonsterStep);
    }
    if (takeOnce(FullRow, elapsed >= kFullRowAt)) {
        for (WeaponType weapon : kFullRow) {
            createEgg(weapon);
        }
    }
    // Comes after the full row, so that in the frame they share the row's weapons get the holes
    // before a refill does.
    if (elapsed >= kFullRowAt && elapsed < kRefillUntil) {
        createEgg(kRefillWeapon);  // nothing while every hole is taken
    }
    if (takeOnce(FullEnergy, elapsed >= kFullEnergyAt)) {
        fillEnergy();
    }
    if (takeOnce(Nightfall, elapsed >= kNightfallAt)) {
        addNightfall();
    }
    if (takeOnce(Ending, elapsed >= kEndingAt)) {
        showEnding();
    }
}

bool PrologueTimeline::takeOnce(Step step, bool due) {
    // `due` is tested first: a step that is not yet due keeps its flag, and the first due call
    // clears it.
    return due && std::exchange(pending[step], false);
}

void PrologueTimeline::createEgg(WeaponType weapon) {
    roster.createEgg(weapon, kEggLevel, UnitRoster::kNoPoint);
}

void PrologueTimeline::fillEnergy() {
    for (const ng::RefPtr<Egg>& egg : roster.getEggs()) {
        egg->setEnergyFull();
    }
}

void PrologueTimeline::addNightfall() {
    ng::Sprite* forest = PrologueEnding::createCover("forest.png", ng::Color3B::kBlack);
    // Starts clear for the fade, which takes 4 s from 27 s and so is complete about when the
    // ending falls due at 31 s.
    forest->setOpacity(0);
    forest->runAction(ng::FadeIn::create(kNightfallFade));
    battle.getBattleLayer().addChild(forest, kNightfallZ);
}

void PrologueTimeline::showEnding() {
    ScreenNavigator& navigator = ScreenNavigator::current();
    if (!navigator.showPrologueEnding(roster.getHomeCentre(), kEndingFade)) {
        ng::log("prologue: the closing scene could not be built; going to the main scene");
        navigator.showHome();
    }
}

}  // namespace nestguard

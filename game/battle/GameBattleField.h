#pragma once

#include <string>

#include "engine/base/Rect.h"
#include "game/foundation/WeaponMessage.h"
#include "game/foundation/WeaponType.h"
#include "game/units/BattleField.h"

namespace nestguard {

// A battle field that answers what units ask of the running game: the visible screen, the
// weapon table and the player's sound switch from the game's resources, and the engine's
// audio to play through. The battle and the unit gallery build on it and add their own eggs
// and monster making.
class GameBattleField : public BattleField {
public:
    // (0, 0) to the visible size.
    ng::Rect getFieldRect() const override;
    WeaponMessage getWeapon(WeaponType weapon, int level) const override;
    bool isSoundOn() const override;
    unsigned playSound(const std::string& name) override;
    void stopSound(unsigned id) override;
    // The run's random source.
    ng::RandomSource& getRandom() override;
};

}  // namespace nestguard

/*
 * Answers the units' questions about the running game by passing them on to shared singletons, so
 * the class keeps no state of its own. A sound goes out through playSound, which first turns the
 * name into a file by way of SoundFiles and returns the engine's id; that id is what stopSound
 * expects back.
 */
#include "game/battle/GameBattleField.h"

#include "engine/audio/AudioEngine.h"
#include "engine/base/RandomSource.h"
#include "engine/director/Director.h"
#include "game/foundation/DataTables.h"
#include "game/foundation/PlayerProfile.h"
#include "game/foundation/SoundFiles.h"

namespace nestguard {

ng::Rect GameBattleField::getFieldRect() const {
    ng::Size visible = ng::Director::getInstance()->getVisibleSize();
    return {0, 0, visible.width, visible.height};
}

WeaponMessage GameBattleField::getWeapon(WeaponType weapon, int level) const {
    return DataTables::getInstance()->getWeapon(static_cast<int>(weapon), level);
}

bool GameBattleField::isSoundOn() const {
    return PlayerProfile::getInstance()->isSoundOn();
}

unsigned GameBattleField::playSound(const std::string& name) {
    // The sound switch is not consulted here; callers ask isSoundOn themselves.
    return ng::AudioEngine::getInstance()->playEffect(
        SoundFiles::getInstance()->soundsfileshipei(name), false, 1.0f, 0.0f, 1.0f);
}

void GameBattleField::stopSound(unsigned id) {
    ng::AudioEngine::getInstance()->stopEffect(id);
}

ng::RandomSource& GameBattleField::getRandom() {
    return ng::RandomSource::getInstance();
}

}  // namespace nestguard

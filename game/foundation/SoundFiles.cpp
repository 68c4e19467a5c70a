/*
 * Turns the bare name of a sound effect into its file name, "3" into "3.ogg".
 */
#include "game/foundation/SoundFiles.h"

#include "engine/base/ServiceSlot.h"

namespace nestguard {

SoundFiles* SoundFiles::getInstance() {
    return &ng::ServiceSlot<SoundFiles>::current();
}

std::string SoundFiles::soundsfileshipei(const std::string& name) {
    return name + ".ogg";
}

}  // namespace nestguard

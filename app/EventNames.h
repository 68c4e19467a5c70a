#pragma once

#include <algorithm>
#include <array>
#include <string_view>

namespace nestguard {

// Every kind of line the event log writes, in the order the event table of the README gives
// them. `--until` takes one of these; a name that is not here would never come.
// "guide" {step, x, y, action}: a guide step opened ("open") or closed by a touch in its ring
// ("close"), with the ring's point.
// "skip" {step, why}: a step of the game the campaign player could not take (a screen still
// missing, a guided step its screen does not clear), once per step.
inline constexpr std::array<std::string_view, 21> kEventNames = {
    "scene", "profile", "profile_saved", "sound",  "label",      "http",   "battle_start",
    "spawn", "egg",     "kill",          "catch",  "escape",     "horn",   "guide",
    "speed", "tap",     "skip",          "dialog", "battle_end", "window", "setting"};

inline bool isEventName(std::string_view name) {
    return std::find(kEventNames.begin(), kEventNames.end(), name) != kEventNames.end();
}

}  // namespace nestguard

#pragma once

#include <algorithm>
#include <array>
#include <string_view>

namespace nestguard {

// Every kind of line the event log writes, in the order the event table of the README gives
// them. `--until` takes one of these; a name that is not here would never come.
inline constexpr std::array<std::string_view, 16> kEventNames = {
    "scene", "profile", "sound",  "label", "http", "battle_start", "spawn",  "egg",
    "kill",  "catch",   "escape", "horn",  "tap",  "skip",         "dialog", "battle_end"};

inline bool isEventName(std::string_view name) {
    return std::find(kEventNames.begin(), kEventNames.end(), name) != kEventNames.end();
}

}  // namespace nestguard

#pragma once

#include <array>
#include <deque>
#include <queue>

#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "game/battle/BattleBackground.h"
#include "game/battle/BattleClocks.h"
#include "game/battle/BattleRewards.h"
#include "game/foundation/LevelMessage.h"
#include "game/foundation/WeaponType.h"

namespace nestguard {

// The state of one battle that is not a helper's own: which battle it is, its clocks and
// script, whether it takes touches, what it has earned, and what the scene draws for the
// player (horn icons, overlays, the pause button). Plain data: the scene sets it up and hands
// each helper the part it reads or writes. The units and their lists are the roster's; the
// endless cycle is the wave scheduler's; bursts and weapon levels are the fire control's.
//
// The horns' effects and the storm keep their state here, beside the clocks the ice slows and
// the overlays they lift.
struct BattleState {
    static constexpr int kHornCount = ItemId::kLastHorn - ItemId::kFirstHorn + 1;

    int level = 0;  // 0 endless, 1-60 the campaign, 500 the guided first battle
    bool endless = false;
    BattleClocks clocks;
    // Spawn records in time order (numbered levels and the guided battle); only shrinks.
    std::queue<LevelMessage> levelScript;

    // Touches on the field and on horn icons are handled only while true.
    bool inputEnabled = true;
    // Once true, no further end of the battle takes effect and nothing new enters the field.
    bool ended = false;
    BattleRewards rewards;

    // Horns by index 0-4 (ids 101-105): the stock read at set-up, whether a touch on the icon
    // uses it (not while the icon slides or after use), and the icon (none for a horn not owned).
    std::array<int, kHornCount> hornCounts{};
    std::array<bool, kHornCount> hornUsable{};
    std::array<ng::RefPtr<ng::Sprite>, kHornCount> hornIcons;

    // Full-screen overlays: the dark covers the field and the monsters beneath it; the others
    // light it (storm flash, ice fog, bright horn).
    ng::RefPtr<ng::Node> flashOverlay;
    ng::RefPtr<ng::Node> darkOverlay;
    // The background, which lays the darkness into its own picture while the dark is shown.
    ng::RefPtr<BattleBackground> background;
    ng::RefPtr<ng::Node> iceOverlay;
    ng::RefPtr<ng::Node> glowOverlay;
    // The effects lighting the field now, counted down from 0: the dark overlay is hidden while
    // it is below 0 and shown again only when the last of them has ended.
    int darkHidden = 0;

    // Seconds since the storm was last scheduled; it starts high, so the first storm comes
    // within the battle's first frames.
    float stormTimer = 10.0f;
    // Moments of `stormTimer`, ascending, at which a flash starts or ends; `flashOn` while one
    // lights the field.
    std::deque<float> flashTimes;
    bool flashOn = false;

    ng::RefPtr<ng::Sprite> pauseButton;  // none in the guided first battle
    ng::RefPtr<ng::Sprite> speedButton;  // beside it; none in the guided first battle either
};

}  // namespace nestguard

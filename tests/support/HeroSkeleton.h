#pragma once

#include <string>

#include "engine/armature/ArmatureDataManager.h"
#include "support/ScratchFolder.h"

namespace nestguard {

// A small skeleton used by the armature tests: "hero" in "Hero/hero.ExportJson".
//   body (root): picture 20 x 40 centred at (0, 20), so it spans x -10..10, y 0..40.
//   gun (child of body at (10, 20), drawn in front): three pictures of 10, 12 and 14 points.
//   back (child of body, drawn behind): no pictures.
// Movements:
//   walk   10 frames, loops; body moves x from 0 to 10 (x = frame); events step0 at 0,
//          stepA and stepB at 5, late (on gun) at 9.
//   shoot  6 frames, once; gun shows display 1 from frame 0 and display 2 (turned 90 degrees,
//          held) from frame 3; event fire at 2.
//   fade   4 frames, once; body opacity 255 to 0.
//   attack 15 frames, once; no keys.
//   pose   8 frames, once, blends in over 10 frames by default; body held at x 20.
inline const char* const kHeroSkeleton = R"({
  "armatures": [{
    "name": "hero",
    "bones": [
      { "name": "body", "displays": [ { "image": "body.png", "y": 20 } ] },
      { "name": "gun", "parent": "body", "x": 10, "y": 20, "z": 1,
        "displays": [ { "image": "gun0.png" }, { "image": "gun1.png" }, { "image": "gun2.png" } ] },
      { "name": "back", "parent": "body", "z": -1, "displayIndex": -1 }
    ],
    "movements": [
      { "name": "walk", "frames": 10, "loop": true,
        "bones": { "body": [ { "frame": 0, "x": 0 }, { "frame": 10, "x": 10 } ] },
        "events": [ { "frame": 5, "name": "stepA" }, { "frame": 0, "name": "step0" },
                    { "frame": 9, "name": "late", "bone": "gun" }, { "frame": 5, "name": "stepB" } ] },
      { "name": "shoot", "frames": 6,
        "bones": { "gun": [ { "frame": 3, "display": 2, "rotation": 90, "tween": false },
                            { "frame": 0, "display": 1 } ] },
        "events": [ { "frame": 2, "name": "fire" } ] },
      { "name": "fade", "frames": 4,
        "bones": { "body": [ { "frame": 0, "opacity": 255 }, { "frame": 4, "opacity": 0 } ] } },
      { "name": "attack", "frames": 15 },
      { "name": "pose", "frames": 8, "durationTo": 10,
        "bones": { "body": [ { "frame": 0, "x": 20 } ] } }
    ]
  }]
})";

// Writes the hero skeleton and its pictures below `assets` and registers it.
inline void installHero(const ScratchFolder& assets) {
    assets.write("Hero/hero.ExportJson", kHeroSkeleton);
    assets.picture("Hero/body.png", 20, 40);
    assets.picture("Hero/gun0.png", 10, 10);
    assets.picture("Hero/gun1.png", 12, 12);
    assets.picture("Hero/gun2.png", 14, 14);
    ASSERT_TRUE(
        ng::ArmatureDataManager::getInstance()->addArmatureFileInfo("Hero/hero.ExportJson"));
}

}  // namespace nestguard

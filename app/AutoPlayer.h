#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "engine/base/DesignSize.h"
#include "engine/base/Rect.h"
#include "engine/base/Vec2.h"
#include "engine/base/WeakHandle.h"
#include "game/foundation/WeaponType.h"
#include "game/units/EggStatus.h"

namespace ng {
class EventDispatcher;
class Node;
}  // namespace ng

namespace nestguard {

class Egg;
class Enemy;
class GameScene;
class TutorialGuide;

// A bot that plays the running battle through the same touch path as a finger: before each
// frame it looks at the field and queues touches for that frame. It sees what a player sees
// (not the monsters lost in the dark at the edges of the field) and shoots at the walking
// monster closest to an egg, with as many eggs as can fire, spreading their fire over the
// monsters once enough damage is on its way to one; holds a finger down for a machine
// gun and lifts it to re-aim or when the gun must reload; keeps every touch out of the eggs'
// dead zone, off the horn icons and the pause button, and off the path of eggs walking in from
// the edge (the player's own shots strike those down). A skill fires by itself: the first touch
// after an egg's energy is full uses it. A guide over the battle it closes with a touch in the
// middle of its ring (which the battle then takes as its own touch). Outside a running battle,
// or once it has ended, the bot lifts its fingers and does nothing. Distances are design points.
class AutoPlayer {
public:
    // Aim at least this far from the answering egg (a little outside its dead zone,
    // Egg::kDeadZone).
    static constexpr float kMinAimDistance = 90;
    // Touches stay this far inside the screen edge and outside horn icons and the pause button.
    static constexpr float kScreenMargin = 4;
    static constexpr float kKeepOutMargin = 12;
    // An egg still walking in is in danger from the player's shots this far from the holes'
    // centre (the field strikes at 200 and more).
    static constexpr float kWalkerDangerRadius = 190;
    // A held machine gun is lifted and pressed again once its monster has moved this far from
    // where the burst aims.
    static constexpr float kReaimDistance = 30;
    // Monsters drawn under the dark overlay are seen (as a player would) only this close to the
    // holes' centre, where the overlay thins out, or while the overlay is away (a flash, a horn).
    static constexpr float kDarkSightRadius = 320;

    // What the bot sees of an egg.
    struct EggView {
        ng::Vec2 position;
        EggStatus status = EggStatus::Created;
        WeaponType weapon = WeaponType::Normal;
        // The egg answers a touch: Ready and able to fire.
        bool canFire = false;
        // A finger of the bot already holds this egg's machine gun.
        bool held = false;
        // Hit points one normal shot takes.
        int damage = 0;
    };
    // What the bot sees of a walking monster.
    struct MonsterView {
        ng::Vec2 centre;  // the middle of its box
        int hp = 1;
        // Damage already on its way: shots in flight that will reach it first.
        int incoming = 0;
    };
    struct FieldView {
        std::vector<EggView> eggs;
        std::vector<MonsterView> monsters;
        // Touches here would press something else (horn icons, the pause button).
        std::vector<ng::Rect> keepOut;
        ng::Rect screen{0, 0, ng::kDesignSize.width, ng::kDesignSize.height};

        ng::Vec2 homeCentre{568, 340};
    };
    // One touch of a frame: `egg` answers it and fires at `aim`, toward `monster`.
    struct Shot {
        std::size_t egg = 0;
        std::size_t monster = 0;
        ng::Vec2 aim;
    };

    // A machine gun pressed at a monster is counted as this many shots on it (a burst fires at
    // least five, and the finger stays down while the monster walks on).
    static constexpr int kBurstShots = 5;

    // Monster indices, the most urgent first: the closest to an egg that can be caught (to the
    // holes' centre while there is none); ties keep the field's order.
    static std::vector<std::size_t> rankThreats(const FieldView& field);
    // The touches of one frame, in the order they are to be queued. A monster whose incoming
    // damage (in flight, and from the shots planned before in the frame) covers its hit points
    // is left alone, so that the eggs spread their fire. Each shot is answered by
    // the egg the field will pick (the nearest that can fire, eggs that fired earlier in the
    // frame no longer able to, a machine gun still able to), lies at least kMinAimDistance from
    // it on the line toward its monster, inside the screen and outside the keep-out boxes, and
    // keeps walking eggs out of the line of fire. Held eggs get no shot, and no shot may land
    // nearer to a held egg than to its own.
    static std::vector<Shot> planShots(const FieldView& field);
    // The point to touch on the line from `from` toward `target` for `weapon`, or none: the
    // target itself when it is allowed, else the nearest allowed point along the line
    // (projectiles and beams go on past the touched point; a rocket blast lands on it, so a
    // rocket only moves it out of the dead zone).
    static std::optional<ng::Vec2> aimAlong(const FieldView& field, ng::Vec2 from, ng::Vec2 target,
                                            WeaponType weapon);

    // Where to touch a guide whose ring stands at `ring` on a screen of `visible` points: the
    // ring's point, or the nearest point inside the ring's square that lies on the screen (kept
    // kScreenMargin from its edges) when the ring stands near or beyond an edge.
    static ng::Vec2 ringTouch(ng::Vec2 ring, ng::Size visible);

    // `node`'s box in screen points, where touches land. Rockets and skills shake the battle
    // layer, and a horn icon or the pause button moves with it away from its box in the
    // layer's space.
    static ng::Rect screenBox(const ng::Node& node);

    AutoPlayer() = default;
    AutoPlayer(const AutoPlayer&) = delete;
    AutoPlayer& operator=(const AutoPlayer&) = delete;

    // Queues this frame's touches for the running scene.
    void playFrame(ng::EventDispatcher& dispatcher);

private:
    // Single taps go down and up within one frame on this finger; held ones use the next ids.
    static constexpr int kTapId = 0;

    // A finger down on a machine-gun egg, following its monster.
    struct Hold {
        int id = 0;
        ng::WeakHandle<Egg> egg;
        ng::WeakHandle<Enemy> monster;
        ng::Vec2 pressedAt;  // where the burst aims
        ng::Vec2 fingerAt;
        ng::Vec2 monsterAt;  // the monster's centre when the finger went down
    };

    // Over a guide: the ring's own point, as a person would touch it.
    static void touchRing(const TutorialGuide& guide, ng::EventDispatcher& dispatcher);
    static bool canBeSeen(GameScene& battle, const Enemy& monster);
    // Hit points a normal shot of `egg` takes.
    int shotDamage(const Egg& egg);
    void liftAll(ng::EventDispatcher& dispatcher);
    // Follows or lifts each held finger; lifted ones are forgotten.
    void updateHolds(ng::EventDispatcher& dispatcher);
    void shoot(GameScene& battle, ng::EventDispatcher& dispatcher);
    int freeFingerId() const;

    std::vector<Hold> holds_;
    // Shot damage by weapon and level, read from the weapon table once.
    std::map<std::pair<int, int>, int> damages_;
};

}  // namespace nestguard

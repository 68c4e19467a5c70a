#pragma once

#include "engine/base/Size.h"
#include "engine/base/Vec2.h"
#include "game/units/EnemyType.h"

namespace nestguard {

// Everything in which one kind of monster differs from the others: how it is drawn and
// mirrored, the animations it plays, how it goes along its path and lets out its escorts, what
// it does on a timer and how it dies. One row per EnemyType; the monster and its parts read
// their row instead of asking which kind they are.
struct EnemyKind {
    // What draws the monster.
    enum class Body {
        Skeleton,          // its skeleton
        SkeletonOnThread,  // its skeleton hanging from "spiderthread.png"
        SlimePicture,      // "ruanni.png" as a wobbling child
        BallPicture,       // the node itself shows "ball.png"
    };
    // How it goes from one path point to the next.
    enum class Stride {
        Stands,  // not at all: it idles where it was born
        Walks,   // in a straight line
        Jumps,   // in hops of kJumpHeight, one per 100 points and one more
    };
    // Where the escorts of a path point appear.
    enum class Escorts {
        AroundIt,   // all at once, at the escort offsets around the monster
        SpatInTurn  // one by one from its mouth, while it stands and spits
    };
    // What it does on its split timer.
    enum class Timer { None, Split, Hatch };
    // What its death fades: the skeleton only, or the whole monster.
    enum class DeathFade { Skeleton, WholeMonster };
    // How its death ends.
    enum class DeathEnd {
        Rise,     // it rises by 100
        TipOver,  // it tips over by 45 degrees, away from the field's centre
        Wait,     // it stays where it is
    };

    // The row of `type`; null for a value that names no kind.
    static const EnemyKind* find(EnemyType type);

    EnemyType type = EnemyType::Ghost;
    Body body = Body::Skeleton;
    // The skeleton's name in the preloaded skeleton files; null for the kinds drawn by pictures.
    const char* skeleton = nullptr;
    // The monster's own rectangle, its box in every contact test (the ball's is its picture's).
    ng::Size box{};
    // Where the skeleton stands inside that rectangle.
    ng::Vec2 skeletonAt{};
    // Turns to face right when born left of the field's centre: its skeleton, its slime
    // picture, or (the ball) the whole monster.
    bool mirrors = false;
    // The skeleton darkens and brightens for ever.
    bool eyeShine = false;
    // "hit" plays for a moment on a damaging hit, then the walk animation again.
    bool hitAnimation = false;
    // Played whenever it sets off along its path (null: none).
    const char* walkAnimation = nullptr;
    // Played by a monster that does not walk, once its path would start (null: none).
    const char* standAnimation = nullptr;
    // Played as it reaches an egg (null: it does not attack; it still catches).
    const char* attackAnimation = nullptr;
    Stride stride = Stride::Walks;
    Escorts escorts = Escorts::AroundIt;
    Timer timer = Timer::None;
    DeathFade deathFade = DeathFade::Skeleton;
    // The skeleton shrinks by this factor while it fades (1: it keeps its size).
    float deathShrink = 1;
    // Played on the skeleton while it dies, slowed to kDeathAnimationSpeed (null: none).
    const char* deathAnimation = nullptr;
    DeathEnd deathEnd = DeathEnd::TipOver;

    // Speed of the death animation.
    static constexpr float kDeathAnimationSpeed = 0.3f;
    // Height of a jump, points.
    static constexpr float kJumpHeight = 100;
};

}  // namespace nestguard

#pragma once

#include "engine/base/Vec2.h"
#include "engine/base/WeakHandle.h"
#include "engine/scene/Sprite.h"
#include "game/units/BulletStatus.h"
#include "game/units/BulletType.h"

namespace nestguard {

class Egg;

// One shot on the battle field: a projectile flying in a straight line, a blast placed at the
// touched point, or a beam flashing from the muzzle toward it. The battle creates it, calls
// `update` once per frame, judges its hits and removes it once it reads `Dead`; the shot runs
// its own short life cycle on timed actions.
//
// Look by kind: the picture ("white.png" cut to a box for the kinds without one), the pivot,
// a rotation that turns the picture along the heading, a blast scaled by `radius` / 37 and a
// beam `radius` points thick (doubling while it widens).
class Bullet : public ng::Sprite {
public:
    // Hit points a peck takes, whatever the basic weapon's level.
    static constexpr int kPeckDamage = 100;

    // `damage`: hit points taken per hit. `speed`: points per second (the battle passes
    // 100000 for the kinds that do not move). `born`, `target`: design points; a blast is
    // placed at `target`. `creator`: the egg that fired it, not owned (may be null).
    // `radius`: blast radius or beam thickness in points; unused by the projectiles.
    static Bullet* create(BulletType type, int damage, float speed, ng::Vec2 born, ng::Vec2 target,
                          Egg* creator, int radius);
    using ng::Sprite::init;
    bool init(BulletType type, int damage, float speed, ng::Vec2 born, ng::Vec2 target,
              Egg* creator, int radius);

    // The life cycle; `dt` is unused (every delayed step is a timed action).
    void update(float dt) override;

    // Starts the endless straight flight at `speed` toward and past the target, hiding the
    // first frames of the kinds that have a muzzle flash of their own.
    void move();
    using ng::Sprite::move;
    // A beam has fired: it may hit in the next collision pass and is `Spent`.
    void lazerWork();
    void letBulletWork() { working = true; }
    void setDead() { status = BulletStatus::Dead; }

    BulletStatus getStatus() const { return status; }
    void setStatus(BulletStatus value) { status = value; }
    BulletType getBulletType() const { return bulletType; }
    int getDamage() const { return damage; }
    float getSpeed() const { return speed; }
    int getRadius() const { return radius; }
    // May hit in the battle's next collision pass. Default false.
    bool isWorking() const { return working; }
    void setIsWorking(bool value) { working = value; }
    // The start of the flight or the beam (a blast's is its target point).
    ng::Vec2 getBornPosition() const { return bornPosition; }
    ng::Vec2 getTargetPosition() const { return targetPosition; }
    // The egg that fired the shot while it is still on the field; null once it has been
    // taken off the field or freed, or when there was none.
    Egg* getCreator() const;

    Bullet();

private:
    void showLook();
    void turnToHeading();
    void showBeam();
    void showBlast();
    void startLife();
    void startFading();
    // Unit vector of the heading from the birth point toward the target.
    ng::Vec2 heading() const;

    BulletType bulletType = BulletType::Peck;
    float speed = 0;
    int damage = 0;
    ng::Vec2 bornPosition;
    ng::Vec2 targetPosition;
    BulletStatus status = BulletStatus::Created;
    int radius = 0;
    ng::WeakHandle<Egg> creator;
    bool working = false;
};

}  // namespace nestguard

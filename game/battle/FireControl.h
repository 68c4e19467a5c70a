#pragma once

#include <vector>

#include "engine/base/Vec2.h"
#include "game/foundation/WeaponType.h"
#include "game/units/BulletType.h"

namespace ng {
class Touch;
}

class Bullet;
class Egg;
class GameScene;

// Direction index 0-4 of a shot from `origin` toward `target`: 0 up, 1 upwards, 2 level,
// 3 downwards, 4 down. The weapon does not change it.
int calFireAction(ng::Vec2 target, ng::Vec2 origin, WeaponType weapon = WeaponType::Normal);
// Radians to degrees, with pi written to eight digits as the game always has.
float radToAngle(float radians);
// The muzzle of `kind` for a shot from `origin` toward `target`: origin plus the muzzle
// offset of the shot's direction, mirrored when the target lies to the right.
ng::Vec2 calBulletPosition(ng::Vec2 target, ng::Vec2 origin, BulletType kind);
// The turns (degrees from the aim) of a fan of `count` shots spread over +-`halfAngle`, in
// steps of halfAngle / ((count - 1) / 2) (whole numbers): 5 shots over 30 give -30, -15, 0, 15,
// 30; an even count is lopsided (4 over 30: -30, 0, 30, 60). Fewer than three shots make no
// fan: a single shot straight at the aim (0).
std::vector<float> fanAngles(int count, int halfAngle);
// `target` moved by a random whole amount in [-range, range) on each axis; unmoved for a range
// of 0 or less.
ng::Vec2 scatterPoint(ng::Vec2 target, int range);
// `point` turned about `pivot` by `degrees`, counter-clockwise for positive values.
ng::Vec2 getRotateTargetPoint(ng::Vec2 pivot, ng::Vec2 point, float degrees);

// The battle's touch input and firing: which egg answers a touch, its shot or skill, the
// machine-gun bursts, and the factories of eggs and bullets (which hand out the home holes
// and the drawing depths). Works on the state of its scene.
class FireControl {
public:
    explicit FireControl(GameScene& scene) : scene(scene) {}

    bool onTouchBegan(ng::Touch* touch);
    void onTouchEnded(ng::Touch* touch);

    Egg* getNearestEgg(ng::Vec2 point) const;
    void eggFire(Egg* egg, ng::Touch* touch);
    void createSkill(Egg* egg, ng::Vec2 target);
    void machineGunUpdate(float dt);
    // Null when every home hole is taken, and once the battle has ended.
    Egg* createEgg(WeaponType weapon, int level, ng::Vec2 born, ng::Vec2 target);
    Bullet* createBullet(BulletType kind, int damage, float speed, ng::Vec2 born, ng::Vec2 target,
                         Egg* creator, int radius);

private:
    void startSkill(Egg* egg, ng::Vec2 at);
    void startBurst(Egg* egg, ng::Vec2 at);

    GameScene& scene;
};

#include "game/units/Bullet.h"

#include <numbers>

#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/MoveBy.h"
#include "engine/action/RepeatForever.h"
#include "engine/action/ScaleBy.h"
#include "engine/action/ScaleTo.h"
#include "engine/action/Sequence.h"
#include "engine/action/Show.h"
#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "engine/effect/EffectAnimation.h"
#include "engine/effect/EffectReader.h"
#include "game/units/Egg.h"

namespace nestguard {

namespace {

// The invisible picture that gives a blast or a peck its box.
constexpr const char* kBoxPicture = "white.png";
constexpr const char* kBeamPicture = "lazerBullet.png";
constexpr const char* kBlastEffect = "effect/baozha";

// A blast's box is 75 points square before scaling; the radius is measured against its
// half side, so that radius 74 gives a 150-point box.
constexpr float kBlastSide = 75;
constexpr float kBlastHalfSide = 37;
constexpr ng::Vec2 kBlastEffectCentre{37, 37};
constexpr float kPeckSide = 50;

// The kinds with a muzzle flash of their own stay hidden until the egg's flash is over.
constexpr float kMachineGunHiddenSeconds = 0.03f;
constexpr float kShotgunHiddenSeconds = 0.02f;

constexpr float kBeamWidenSeconds = 0.1f;
constexpr float kBeamWidening = 2;
constexpr float kFadeSeconds = 0.1f;
constexpr float kBlastLingerSeconds = 0.3f;

struct ProjectileLook {
    const char* picture;
    ng::Vec2 pivot;
    float hiddenSeconds;
};

// The machine gun's shots are drawn from the "shotgunbullet" pictures and the shotgun's
// pellets from the "machinegunbullet" ones. A machine-gun shot hangs forward from its point;
// a pellet trails behind it.
ProjectileLook projectileLook(BulletType type) {
    switch (type) {
        case BulletType::MachineGunShot:
            return {"shotgunbullet.png", {0, 0.5f}, kMachineGunHiddenSeconds};
        case BulletType::MachineGunSkillShot:
            return {"shotgunbullet1.png", {0, 0.5f}, kMachineGunHiddenSeconds};
        case BulletType::ShotgunPellet:
            return {"machinegunbullet.png", {1, 0.5f}, kShotgunHiddenSeconds};
        case BulletType::ShotgunSkillPellet:
            return {"machinegunbullet1.png", {1, 0.5f}, kShotgunHiddenSeconds};
        default:
            return {kBoxPicture, {0.5f, 0.5f}, 0};
    }
}

bool turnsToHeading(BulletType type) {
    return type != BulletType::Blast && type != BulletType::Peck;
}

}  // namespace

Bullet* Bullet::create(BulletType type, int damage, float speed, ng::Vec2 born, ng::Vec2 target,
                       Egg* creator, int radius) {
    return ng::createInitialized<Bullet>(type, damage, speed, born, target, creator, radius);
}

Bullet::Bullet() = default;

bool Bullet::init(BulletType type, int damage, float speed, ng::Vec2 born, ng::Vec2 target,
                  Egg* creator, int radius) {
    bulletType = type;
    this->damage = damage;
    this->speed = speed;
    bornPosition = born;
    targetPosition = target;
    this->creator = ng::WeakHandle<Egg>(creator);
    this->radius = radius;
    if (!ng::Sprite::init()) {
        return false;
    }
    showLook();
    setPosition(bornPosition);
    return true;
}

void Bullet::showLook() {
    if (turnsToHeading(bulletType)) {
        turnToHeading();
    }
    switch (bulletType) {
        case BulletType::Blast:
            showBlast();
            break;
        case BulletType::LazerBeam:
        case BulletType::SkillLazerBeam:
            showBeam();
            break;
        case BulletType::Peck:
            initWithFile(kBoxPicture, ng::Rect(0, 0, kPeckSide, kPeckSide));
            break;
        default: {
            ProjectileLook look = projectileLook(bulletType);
            initWithFile(look.picture);
            setAnchorPoint(look.pivot);
            setScale(1);
            break;
        }
    }
}

void Bullet::turnToHeading() {
    float degrees = -heading().getAngle() * 180 / std::numbers::pi_v<float>;
    // The beam picture's pivot end is its far end: turned half round it reaches forward.
    setRotation(isBeam(bulletType) ? degrees + 180 : degrees);
}

void Bullet::showBeam() {
    initWithFile(kBeamPicture);
    // Scaled against the picture's whole half height, so that an even-height picture gives
    // exactly `radius` points whatever the beam's length.
    int halfHeight = static_cast<int>(getContentSize().height) / 2;
    if (halfHeight > 0) {
        setScale(1, static_cast<float>(radius) / static_cast<float>(halfHeight) / 2);
    }
    if (bulletType == BulletType::LazerBeam) {
        setAnchorPoint({1, 0.5f});
    }
}

void Bullet::showBlast() {
    initWithFile(kBoxPicture, ng::Rect(0, 0, kBlastSide, kBlastSide));
    if (ng::EffectAnimation* effect =
            ng::EffectReader::getInstance()->createEffect(kBlastEffect, this)) {
        effect->setPosition(kBlastEffectCentre);
        addChild(effect);
    }
    setScale(static_cast<float>(radius) / kBlastHalfSide);
    bornPosition = targetPosition;
}

ng::Vec2 Bullet::heading() const {
    ng::Vec2 direction = (targetPosition - bornPosition).getNormalized();
    // A shot aimed at its own birth point still leaves along its picture's axis, so that it
    // reaches the field's edge and is removed instead of hanging on the field for ever.
    return direction == ng::Vec2::kZero ? ng::Vec2{1, 0} : direction;
}

Egg* Bullet::getCreator() const {
    Egg* egg = creator.get();
    return egg != nullptr && egg->getParent() != nullptr ? egg : nullptr;
}

void Bullet::update(float /*dt*/) {
    switch (status) {
        case BulletStatus::Created:
            startLife();
            break;
        case BulletStatus::Spent:
            startFading();
            break;
        case BulletStatus::Flying:
        case BulletStatus::Fading:
        case BulletStatus::Dead:
            break;
    }
}

void Bullet::startLife() {
    if (isProjectile(bulletType)) {
        move();
        letBulletWork();
        status = BulletStatus::Flying;
    } else if (isBeam(bulletType)) {
        runAction(ng::Sequence::create(ng::ScaleBy::create(kBeamWidenSeconds, 1, kBeamWidening),
                                       ng::CallFunc::create([this] { lazerWork(); })));
        status = BulletStatus::Flying;
    } else {
        status = BulletStatus::Spent;
        letBulletWork();
    }
}

void Bullet::startFading() {
    stopAllActions();
    if (isProjectile(bulletType)) {
        runAction(ng::Sequence::create(ng::ScaleTo::create(kFadeSeconds, 0),
                                       ng::CallFunc::create([this] { setDead(); })));
    } else if (isBeam(bulletType)) {
        // The beam closes to a line along its length.
        runAction(ng::Sequence::create(ng::ScaleTo::create(kFadeSeconds, 1, 0),
                                       ng::CallFunc::create([this] { setDead(); })));
    } else {
        runAction(ng::Sequence::create(ng::DelayTime::create(kBlastLingerSeconds),
                                       ng::CallFunc::create([this] { setDead(); })));
    }
    status = BulletStatus::Fading;
}

void Bullet::move() {
    float hiddenSeconds = projectileLook(bulletType).hiddenSeconds;
    if (hiddenSeconds > 0) {
        setVisible(false);
        runAction(ng::Sequence::create(ng::DelayTime::create(hiddenSeconds), ng::Show::create()));
    }
    runAction(ng::RepeatForever::create(ng::MoveBy::create(1, heading() * speed)));
}

void Bullet::lazerWork() {
    letBulletWork();
    status = BulletStatus::Spent;
}

}  // namespace nestguard

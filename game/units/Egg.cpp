/*
 * Carries an egg from its placement through the walk home, its standing time and its death. The
 * per-frame switch in update starts the steps, and callbacks at the end of timed actions finish
 * them: the walk leads to getHome, the hop to Ready, the fade to Dead. Caught comes in through
 * setStatus, and the next update turns it into Dying. Each new step first stops the running
 * actions, so a callback left from an earlier step cannot change the state later. The gun's timers
 * advance only in Ready. The skeleton is optional, so code that uses it checks for null first.
 */
#include "game/units/Egg.h"

#include <array>
#include <string>
#include <utility>

#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/FadeOut.h"
#include "engine/action/JumpBy.h"
#include "engine/action/MoveTo.h"
#include "engine/action/Sequence.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureAnimation.h"
#include "engine/armature/Bone.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/base/RandomSource.h"

#include "game/foundation/WeaponMessage.h"
#include "game/units/BattleField.h"
#include "game/units/EggWeaponKind.h"

namespace nestguard {

namespace {

using ng::Vec2;

// The egg's box: the collision rectangle of every contact test.
constexpr float kBoxWidth = 70;
constexpr float kBoxHeight = 80;
// The skeleton is drawn at five times the egg's size, standing on the box's bottom centre.
constexpr float kSkeletonScale = 0.2f;
constexpr int kSkeletonZOrder = 10;
constexpr const char* kSkeletonName = "egg";
constexpr const char* kWeaponBone = "Layer24";

constexpr float kHopSeconds = 0.4f;
constexpr float kHopHeight = 100;
constexpr float kDyingSeconds = 0.8f;
constexpr int kIdleFrameSpread = 10;

constexpr int kLightZOrder = 4;
constexpr int kShadowZOrder = 5;
constexpr float kLightScale = 0.4f;
// The box's bottom edge lies 40 points below the egg's position, so the pictures' own position is
// 10 points above that edge.
constexpr Vec2 kLightOffset{0, -30};

// Frame events whose name starts so end a machine-gun shot.
constexpr const char* kBurstEndEventPrefix = "021";

WeaponMessage recordOf(const BattleField* field, WeaponType weapon, int level) {
    return field != nullptr ? field->getWeapon(weapon, level) : WeaponMessage{};
}

}  // namespace

Egg* Egg::create(WeaponType weaponType, int level, Vec2 bornPosition, Vec2 targetPosition,
                 BattleField* scene) {
    auto* egg = new Egg(weaponType, level, bornPosition, targetPosition, scene);
    if (!egg->init()) {
        delete egg;
        return nullptr;
    }
    // Until here the egg is deleted directly on failure; from here on the reference count governs
    // it, and it has to be retained, for instance by a parent, to live on.
    egg->autorelease();
    return egg;
}

// Looks the record up once and delegates, so that the gun and the skill are built from the same
// record.
Egg::Egg(WeaponType weaponType, int level, Vec2 bornPosition, Vec2 targetPosition,
         BattleField* scene)
    : Egg(weaponType, level, bornPosition, targetPosition, scene,
          recordOf(scene, weaponType, level)) {}

// The gun and the skill receive *this while the egg is still under construction, so their
// constructors may keep the reference but must not rely on a finished egg. Members are initialised
// in the order of their declaration, which is why kind and scene are declared before both parts.
Egg::Egg(WeaponType weaponType, int level, Vec2 bornPosition, Vec2 targetPosition,
         BattleField* scene, const WeaponMessage& weapon)
    : level(level),
      weaponType(weaponType),
      kind(EggWeaponKind::of(weaponType)),
      bornPosition(bornPosition),
      targetPosition(targetPosition),
      scene(scene),
      gun(*this, kind, weapon),
      skill(*this, kind, static_cast<float>(weapon.needMp)) {}

// The gun copied its cool-down and cartridge when it was built, so a table change made later shows
// up in this result but not in the gun.
WeaponMessage Egg::getWeaponRecord() const {
    return recordOf(scene, weaponType, level);
}

ng::RandomSource& Egg::random() const {
    return scene != nullptr ? scene->getRandom() : ng::RandomSource::getInstance();
}

// EggGun::playShotSound relies on the false given without a battle: it calls getField() unchecked
// once this is true.
bool Egg::isSoundOn() const {
    return scene != nullptr && scene->isSoundOn();
}

bool Egg::init() {
    if (!Sprite::init()) {
        return false;
    }
    setPosition(bornPosition);
    setTexture("white.png");
    // Set after the picture so that the box stays 70 x 80 even when the picture is missing.
    setTextureRect({0, 0, kBoxWidth, kBoxHeight});

    skeleton = ng::Armature::create(kSkeletonName);
    if (skeleton == nullptr) {
        ng::log("egg: no skeleton \"%s\"; the egg is drawn without it", kSkeletonName);
        return true;
    }
    showWeaponDisplay(kind.normalDisplay);
    addChild(skeleton, kSkeletonZOrder);
    skeleton->setScale(kSkeletonScale);
    // A child's position counts from the lower left corner of the box, so x = 35 is its middle and
    // y = 0 its bottom edge.
    skeleton->setPosition({kBoxWidth / 2, 0});
    skeleton->getAnimation()->setFrameEventCallFunc(
        [this](ng::Bone* bone, const std::string& name, int origin, int current) {
            frameCallBack(bone, name, origin, current);
        });
    return true;
}

// --- State machine ---

void Egg::update(float dt) {
    switch (status) {
        case EggStatus::Created:
            goHome();
            status = EggStatus::Walking;
            break;
        case EggStatus::Ready:
            updateReady(dt);
            break;
        case EggStatus::Caught:
            // Sets the status to Dying itself, so the death starts once and not again on the next
            // frame.
            startDying();
            break;
        case EggStatus::Fainted:
            updateFainted(dt);
            break;
        case EggStatus::Walking:
        case EggStatus::Dying:
        case EggStatus::Dead:
            break;
    }
}

void Egg::updateReady(float dt) {
    // The cool-down and the reload come before idleCheck because canFire reads both: a gun that
    // recovers in this frame already counts as able to fire.
    gun.coolDown(dt);
    gun.reload(dt);
    idleCheck(dt);
    gun.burstGate(dt);
}

void Egg::idleCheck(float dt) {
    randomActionTimer += dt;
    if (randomActionTimer >= kIdleInterval) {
        // Starts over even when the egg cannot fire, so an egg found reloading after 4 s is looked
        // at again at 8 s, not on the next frame.
        randomActionTimer = 0;
        if (canFire()) {
            playRandomAction();
        }
    }
}

// Old actions must be stopped before the fade is started, or the fade would be cancelled with
// them. The fade and the delay run side by side for the same 0.8 s, so Dead is reached as the
// picture vanishes.
void Egg::startDying() {
    stopEggActions();
    playAnimation("die");
    // The pictures belong to the egg's parent, so they would not disappear with the egg.
    removeLightAndShadow();
    runAction(ng::FadeOut::create(kDyingSeconds));
    runAction(ng::Sequence::create(ng::DelayTime::create(kDyingSeconds),
                                   ng::CallFunc::create([this] { status = EggStatus::Dead; })));
    status = EggStatus::Dying;
}

// Runs each frame of the faint, so actions begun meanwhile are stopped too. The gun's timers stand
// still: a reload with 1 s left still needs 1 s afterwards. With palsy(2) and frames of 0.5 s, the
// fourth call makes the egg Ready.
void Egg::updateFainted(float dt) {
    stopEggActions();
    // Started once rather than every frame, so that the dizzy sway plays instead of standing
    // on its first frame.
    if (skeleton != nullptr && (skeleton->getAnimation()->getCurrentMovementID() != "faint" ||
                                !skeleton->getAnimation()->isPlaying())) {
        playAnimation("faint");
    }
    palsyTimer += dt;
    if (palsyTimer >= palsyTime) {
        status = EggStatus::Ready;
        playRandomAction();
    }
}

bool Egg::canBeAttacked() const {
    return status == EggStatus::Ready || status == EggStatus::Fainted;
}

// Takes effect from whatever state the egg is in, so canBeAttacked has to be tested beforehand. A
// shorter time replaces a longer one: palsy(1) during a 5 s faint leaves 1 s.
void Egg::palsy(float seconds) {
    palsyTime = seconds;
    palsyTimer = 0;
    status = EggStatus::Fainted;
}

// --- Walk home and looks ---

void Egg::goHome() {
    stopEggActions();
    playAnimation("move");
    runAction(ng::Sequence::create(ng::MoveTo::create(getMoveTime(), targetPosition),
                                   ng::CallFunc::create([this] { getHome(); })));
}

// Measured from the birth point, not from where the egg stands now. 400 points take 2 s; equal
// points take 0 s.
float Egg::getMoveTime() const {
    return (targetPosition - bornPosition).length() / kWalkSpeed;
}

void Egg::getHome() {
    stopEggActions();
    playRandomAction();
    // Done before the hop lifts the egg: the pictures take its resting position once and stay on
    // the ground while it jumps.
    addLightAndShadow();
    runAction(ng::Sequence::create(ng::JumpBy::create(kHopSeconds, {0, 0}, kHopHeight, 1),
                                   ng::CallFunc::create([this] {
                                       // A catch reported during the hop wins over the arrival.
                                       if (status == EggStatus::Walking) {
                                           status = EggStatus::Ready;
                                       }
                                   })));
}

void Egg::addLightAndShadow() {
    ng::Node* parent = getParent();
    if (parent == nullptr) {
        ng::log("egg: no parent to put its light and shadow on");
        return;
    }
    // Keeps a repeated call from leaving the earlier pair behind on the parent.
    removeLightAndShadow();
    lightPicture = ng::Sprite::create("egglight.png");
    shadowPicture = ng::Sprite::create("eggshadow.png");
    const std::array<std::pair<ng::Sprite*, int>, 2> pictures{
        {{lightPicture.get(), kLightZOrder}, {shadowPicture.get(), kShadowZOrder}}};
    for (const auto& [picture, z] : pictures) {
        if (picture != nullptr) {
            parent->addChild(picture, z);
            picture->setScale(kLightScale);
            picture->setPosition(getPosition() + kLightOffset);
        }
    }
}

void Egg::removeLightAndShadow() {
    for (ng::RefPtr<ng::Sprite>* picture : {&lightPicture, &shadowPicture}) {
        if (*picture) {
            (*picture)->removeFromParentAndCleanup(true);
            // Released after the detaching, so the reference held here keeps the picture alive
            // during its removal.
            picture->reset();
        }
    }
}

void Egg::playRandomAction() {
    if (status == EggStatus::Dying) {
        // An idle animation would otherwise replace "die" partway through the fade.
        return;
    }
    static constexpr std::array<const char*, 3> kIdleAnimations{"afraid", "xunshi", "zhuanzhu"};
    // The 3 must stay equal to the length of the array, or the index could run past its end or
    // miss a name.
    playAnimation(kIdleAnimations[static_cast<std::size_t>(random().below(3))]);
}

void Egg::beHappy() {
    stopEggActions();
    playAnimation("qingzhu");
    if (skeleton != nullptr) {
        // Comes after playAnimation, since it moves within the animation that is playing; the
        // start frame is 0 to 9.
        skeleton->getAnimation()->gotoAndPlay(random().below(kIdleFrameSpread));
    }
}

// EggGun::fire calls this for each shot, so the egg keeps facing the way of its last one. Only the
// horizontal scale changes sign; the box is untouched.
void Egg::setMirror(bool mirrored) {
    mirror = mirrored;
    if (skeleton != nullptr) {
        skeleton->setScale(mirrored ? -kSkeletonScale : kSkeletonScale, kSkeletonScale);
    }
}

void Egg::frameCallBack(ng::Bone*, const std::string& eventName, int, int) {
    // Searching backwards from position 0 tests the start of the name alone: "021x" matches,
    // "x021" does not. A burst has no timed return to idle as a single shot has, so this event
    // provides it.
    if (eventName.rfind(kBurstEndEventPrefix, 0) == 0) {
        playRandomAction();
    }
}

// --- Weapon ---

bool Egg::canFire() const {
    // A gun that bursts has its rate set by the battle's hold-to-fire timer, not by the
    // cool-down.
    return (kind.bursts || !gun.isCoolingDown()) && machineGunCanFire();
}

// The conditions shared by all weapons, to which canFire adds the cool-down. A gun that does not
// burst never sets its reloading flag, so that test always passes for it.
bool Egg::machineGunCanFire() const {
    return !gun.isReloading() && status == EggStatus::Ready && !skill.isUsingSkill();
}

// --- Helpers ---

void Egg::stopEggActions() {
    // Drops pending callbacks as well, such as the arrival or a shot's return to idle, so callers
    // start new actions after this and not before.
    stopAllActions();
    if (skeleton != nullptr) {
        skeleton->getAnimation()->setSpeedScale(1.0f);
    }
}

void Egg::playAnimation(const std::string& name) {
    if (skeleton != nullptr) {
        skeleton->getAnimation()->play(name);
    }
}

void Egg::showWeaponDisplay(int index) {
    if (skeleton == nullptr) {
        return;
    }
    ng::Bone* bone = skeleton->getBone(kWeaponBone);
    if (bone == nullptr) {
        ng::log("egg: skeleton has no bone \"%s\" to show the weapon", kWeaponBone);
        return;
    }
    bone->changeDisplayWithIndex(index, true);
}

}  // namespace nestguard

#include "game/units/Egg.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>

#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/FadeOut.h"
#include "engine/action/JumpBy.h"
#include "engine/action/MoveTo.h"
#include "engine/action/Repeat.h"
#include "engine/action/Sequence.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureAnimation.h"
#include "engine/armature/Bone.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "game/foundation/GameResources.h"
#include "game/foundation/WeaponMessage.h"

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
// Idle again this long after a shot, when the gun may fire again by then.
constexpr float kBackToIdleSeconds = 0.5f;
// The machine-gun shot animation skips its wind-up frames.
constexpr int kBurstStartFrame = 2;
constexpr int kIdleFrameSpread = 10;

constexpr int kLightZOrder = 4;
constexpr int kShadowZOrder = 5;
constexpr float kLightScale = 0.4f;
constexpr Vec2 kLightOffset{0, -30};

constexpr float kFramesPerSecond = ng::ArmatureAnimation::kFramesPerSecond;
// Whole passes of a stretched skill past this are not data the game has.
constexpr float kMaxSkillPasses = 100000;
// Loop counts are products and quotients of table values: 3 computed as 2.9999998 is 3.
constexpr float kPassSlack = 1e-4f;
constexpr float kMachineGunSoundInterval = 0.2f;
constexpr const char* kSkillSoundKey = "playSkillSoundSchedule";
constexpr const char* kPowerUpSound = "powerup.ogg";

// Frame events whose name starts so end a machine-gun shot.
constexpr const char* kBurstEndEventPrefix = "021";

constexpr int kWeaponCount = 5;
// Display of the weapon bone with the energy full, by weapon.
constexpr std::array<int, kWeaponCount> kPoweredDisplay{0, 8, 6, 7, 5};
// Direction index 0 (up) .. 4 (down) to the animation name's last part; level has none.
constexpr std::array<const char*, 5> kDirectionSuffix{"2", "1", "", "3", "4"};
constexpr int kLevelDirection = 2;

struct LoopSegment {
    int start;
    int end;
};

// Frames of the skill animation repeated once per pass; the lazer's plays once.
std::optional<LoopSegment> skillLoopSegment(WeaponType weapon) {
    switch (weapon) {
        case WeaponType::Shotgun:
            return LoopSegment{6, 15};
        case WeaponType::MachineGun:
            return LoopSegment{3, 39};
        case WeaponType::Rocket:
            return LoopSegment{4, 21};
        default:
            return std::nullopt;
    }
}

int weaponIndex(WeaponType weapon) {
    return static_cast<int>(weapon);
}

std::string weaponDigit(WeaponType weapon) {
    return std::to_string(weaponIndex(weapon));
}

const char* directionSuffix(int direction) {
    if (direction < 0 || direction >= static_cast<int>(kDirectionSuffix.size())) {
        ng::log("egg: shot direction %d unknown, fired level", direction);
        direction = kLevelDirection;
    }
    return kDirectionSuffix[static_cast<std::size_t>(direction)];
}

// "0", the weapon's digit, then `kind`: "1" a shot, "2" a skill.
std::string animationStem(WeaponType weapon, const char* kind) {
    std::string stem = "0";
    stem += weaponDigit(weapon) + kind;
    return stem;
}

std::string shotAnimation(WeaponType weapon, int direction) {
    return animationStem(weapon, "1") + directionSuffix(direction);
}

// The rocket and the lazer aim their skill the same way in every direction.
std::string skillAnimation(WeaponType weapon, int direction) {
    std::string name = animationStem(weapon, "2");
    if (weapon == WeaponType::Rocket || weapon == WeaponType::Lazer) {
        return name;
    }
    return name + directionSuffix(direction);
}

int normalDisplay(WeaponType weapon) {
    return weaponIndex(weapon);
}

int poweredDisplay(WeaponType weapon) {
    int index = weaponIndex(weapon);
    if (index < 0 || index >= kWeaponCount) {
        return index;
    }
    return kPoweredDisplay[static_cast<std::size_t>(index)];
}

unsigned wholePasses(float count) {
    return static_cast<unsigned>(std::floor(std::clamp(count, 0.0f, kMaxSkillPasses) + kPassSlack));
}

bool soundOn() {
    return GameResources::getInstance()->isSoundOn();
}

unsigned playSoundFile(const std::string& file) {
    return ng::AudioEngine::getInstance()->playEffect(file, false, 1.0f, 0.0f, 1.0f);
}

WeaponMessage weaponRecord(WeaponType weapon, int level) {
    return GameResources::getInstance()->getWeapon(weaponIndex(weapon), level);
}

}  // namespace

Egg* Egg::create(WeaponType weaponType, int level, Vec2 bornPosition, Vec2 targetPosition,
                 BattleField* scene) {
    auto* egg = new Egg(weaponType, level, bornPosition, targetPosition, scene);
    if (!egg->init()) {
        delete egg;
        return nullptr;
    }
    egg->autorelease();
    return egg;
}

Egg::Egg(WeaponType weaponType, int level, Vec2 bornPosition, Vec2 targetPosition,
         BattleField* scene)
    : level(level),
      weaponType(weaponType),
      bornPosition(bornPosition),
      targetPosition(targetPosition),
      scene(scene) {
    WeaponMessage weapon = weaponRecord(weaponType, level);
    needMp = weaponType == WeaponType::Normal ? 0.0f : static_cast<float>(weapon.needMp);
    coolDownTime = weapon.interval;
    if (weaponType == WeaponType::MachineGun) {
        reloadTime = weapon.cartInterval;
        cartridgeLimit = weapon.cartridgeLimit;
    }
    bulletsLeft = cartridgeLimit;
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
    showWeaponDisplay(normalDisplay(weaponType));
    addChild(skeleton, kSkeletonZOrder);
    skeleton->setScale(kSkeletonScale);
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
    coolDown(dt);
    reload(dt);
    idleCheck(dt);
    burstGate(dt);
}

void Egg::coolDown(float dt) {
    if (!coolingDown) {
        return;
    }
    coolDownTimer += dt;
    if (coolDownTimer >= coolDownTime) {
        coolingDown = false;
        coolDownTimer = 0;
    }
}

void Egg::reload(float dt) {
    if (!reloading) {
        return;
    }
    reloadTimer += dt;
    if (reloadTimer >= reloadTime) {
        reloading = false;
        reloadTimer = 0;
        bulletsLeft = cartridgeLimit;
    }
}

void Egg::idleCheck(float dt) {
    randomActionTimer += dt;
    if (randomActionTimer >= kIdleInterval) {
        randomActionTimer = 0;
        if (canFire()) {
            playRandomAction();
        }
    }
}

void Egg::burstGate(float dt) {
    if (burstReady) {
        return;
    }
    burstTimer += dt;
    if (burstTimer >= kBurstTime) {
        burstReady = true;
        burstTimer = 0;
    }
}

void Egg::startDying() {
    stopEggActions();
    playAnimation("die");
    removeLightAndShadow();
    runAction(ng::FadeOut::create(kDyingSeconds));
    runAction(ng::Sequence::create(ng::DelayTime::create(kDyingSeconds),
                                   ng::CallFunc::create([this] { status = EggStatus::Dead; })));
    status = EggStatus::Dying;
}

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

float Egg::getMoveTime() const {
    return (targetPosition - bornPosition).length() / kWalkSpeed;
}

void Egg::getHome() {
    stopEggActions();
    playRandomAction();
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
            picture->reset();
        }
    }
}

void Egg::playRandomAction() {
    if (status == EggStatus::Dying) {
        return;
    }
    static constexpr std::array<const char*, 3> kIdleAnimations{"afraid", "xunshi", "zhuanzhu"};
    playAnimation(kIdleAnimations[static_cast<std::size_t>(lrand48() % 3)]);
}

void Egg::beHappy() {
    stopEggActions();
    playAnimation("qingzhu");
    if (skeleton != nullptr) {
        skeleton->getAnimation()->gotoAndPlay(static_cast<int>(lrand48() % kIdleFrameSpread));
    }
}

void Egg::setMirror(bool mirrored) {
    mirror = mirrored;
    if (skeleton != nullptr) {
        skeleton->setScale(mirrored ? -kSkeletonScale : kSkeletonScale, kSkeletonScale);
    }
}

void Egg::frameCallBack(ng::Bone*, const std::string& eventName, int, int) {
    if (eventName.rfind(kBurstEndEventPrefix, 0) == 0) {
        playRandomAction();
    }
}

// --- Skill energy ---

void Egg::killOneEnemy() {
    if (weaponType == WeaponType::Normal) {
        return;
    }
    energy += static_cast<float>(weaponRecord(weaponType, level).eachMp);
    if (energy >= needMp) {
        energy = needMp;
        setGunEffect(true);
    }
}

void Egg::setEnergyFull() {
    if (weaponType == WeaponType::Normal) {
        return;
    }
    energy = needMp;
    setGunEffect(true);
}

// --- Weapon ---

bool Egg::canFire() const {
    // The machine gun's rate is set by the battle's hold-to-fire timer, not by the cool-down.
    return (weaponType == WeaponType::MachineGun || !coolingDown) && machineGunCanFire();
}

bool Egg::machineGunCanFire() const {
    return !reloading && status == EggStatus::Ready && !usingSkill;
}

void Egg::fire(int direction, bool mirrored) {
    setMirror(mirrored);
    coolingDown = true;
    if (weaponType != WeaponType::MachineGun) {
        playWeaponSound();
        playAnimation(shotAnimation(weaponType, direction));
        runAction(ng::Sequence::create(ng::DelayTime::create(kBackToIdleSeconds),
                                       ng::CallFunc::create([this] {
                                           if (canFire()) {
                                               playRandomAction();
                                           }
                                       })));
        return;
    }
    if (burstReady) {
        playWeaponSound();
        playAnimation(shotAnimation(weaponType, direction));
        if (skeleton != nullptr) {
            skeleton->getAnimation()->gotoAndPlay(kBurstStartFrame);
        }
        burstReady = false;
    }
    // The shot that finds the cartridge empty is still fired: a full cartridge gives
    // cartridgeLimit + 1 shots.
    if (bulletsLeft-- == 0) {
        reloading = true;
    }
}

bool Egg::canUseSkill() const {
    return energy >= needMp && !usingSkill && weaponType != WeaponType::Normal;
}

void Egg::useSkill(int direction, bool mirrored, float loops, float loopSeconds) {
    if (weaponType == WeaponType::Normal) {
        ng::log("egg: the basic weapon has no skill");
        return;
    }
    setMirror(mirrored);
    if (soundOn()) {
        playSkillSound(loops, loopSeconds);
    }
    playAnimation(skillAnimation(weaponType, direction));
    if (auto segment = skillLoopSegment(weaponType)) {
        addSkillActions(segment->start, segment->end, loops, loopSeconds);
    }
    energy = 0;
    usingSkill = true;
}

void Egg::addSkillActions(int startFrame, int endFrame, float loops, float loopSeconds) {
    if (skeleton == nullptr) {
        return;
    }
    if (!(loopSeconds > 0) || !std::isfinite(loopSeconds) || !(loops >= 0)) {
        ng::log("egg: skill of %g passes of %g s cannot be stretched; it plays at normal speed",
                static_cast<double>(loops), static_cast<double>(loopSeconds));
        return;
    }
    ng::ArmatureAnimation* animation = skeleton->getAnimation();
    unsigned passes = wholePasses(loops);
    float rest = std::max(0.0f, loops - static_cast<float>(passes));
    float stretchedSpeed =
        (static_cast<float>(endFrame - startFrame) / kFramesPerSecond) / loopSeconds;

    auto* restartLoop = ng::Sequence::create(
        ng::DelayTime::create(loopSeconds),
        ng::CallFunc::create([animation, startFrame] { animation->gotoAndPlay(startFrame); }));
    runAction(ng::Sequence::create(
        {ng::DelayTime::create(static_cast<float>(startFrame) / kFramesPerSecond),
         ng::CallFunc::create(
             [animation, stretchedSpeed] { animation->setSpeedScale(stretchedSpeed); }),
         ng::Repeat::create(restartLoop, passes), ng::DelayTime::create(rest * loopSeconds),
         ng::CallFunc::create([animation, endFrame] { animation->gotoAndPlay(endFrame + 1); }),
         ng::CallFunc::create([animation] { animation->setSpeedScale(1.0f); })}));
}

void Egg::playSkillSound(float loops, float loopSeconds) {
    float delay = 0;
    float interval = loopSeconds;
    unsigned further = wholePasses(loops);
    switch (weaponType) {
        case WeaponType::Shotgun:
        case WeaponType::Rocket:
            delay = 0.1f;
            break;
        case WeaponType::MachineGun:
            interval = kMachineGunSoundInterval;
            further = wholePasses(loopSeconds * loops / kMachineGunSoundInterval);
            break;
        case WeaponType::Lazer:
            break;
        default:
            return;
    }
    schedule([this](float dt) { playSkillSoundSchedule(dt); }, interval, further, delay,
             kSkillSoundKey);
}

void Egg::playSkillSoundSchedule(float) {
    skillSoundId =
        playSoundFile(GameResources::getInstance()->soundsfileshipei(weaponDigit(weaponType)));
}

void Egg::stopSkill() {
    if (energy < needMp) {
        setGunEffect(false);
    }
    if (soundOn()) {
        ng::AudioEngine::getInstance()->stopEffect(skillSoundId);
    }
    usingSkill = false;
}

void Egg::setGunEffect(bool on) {
    if (!on) {
        showWeaponDisplay(normalDisplay(weaponType));
        return;
    }
    if (soundOn()) {
        playSoundFile(kPowerUpSound);
    }
    showWeaponDisplay(poweredDisplay(weaponType));
    if (canUseSkill() && status == EggStatus::Ready) {
        playAnimation("zhuanzhu");
    }
}

// --- Helpers ---

void Egg::stopEggActions() {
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

void Egg::playWeaponSound() {
    if (soundOn()) {
        playSoundFile(GameResources::getInstance()->soundsfileshipei(weaponDigit(weaponType)));
    }
}

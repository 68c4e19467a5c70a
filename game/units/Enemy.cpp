#include "game/units/Enemy.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/FadeOut.h"
#include "engine/action/JumpTo.h"
#include "engine/action/MoveBy.h"
#include "engine/action/MoveTo.h"
#include "engine/action/RepeatForever.h"
#include "engine/action/RotateBy.h"
#include "engine/action/ScaleBy.h"
#include "engine/action/ScaleTo.h"
#include "engine/action/Sequence.h"
#include "engine/action/Spawn.h"
#include "engine/action/TintBy.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureAnimation.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "game/units/BattleField.h"
#include "game/units/Egg.h"

namespace {

using ng::Vec2;

constexpr const char* kBoxPicture = "white.png";
constexpr const char* kSlimePicture = "ruanni.png";
constexpr const char* kThreadPicture = "spiderthread.png";
constexpr const char* kBallPicture = "ball.png";

// How each kind looks. A kind without a skeleton name is drawn by pictures.
struct KindLook {
    const char* armature;
    ng::Size box;
    Vec2 skeletonAt;
    bool mirrors;  // turned to face right when born left of the screen's centre
    bool shines;
};

KindLook lookOf(EnemyType type) {
    switch (type) {
        case EnemyType::Ghost:
            return {"guihun_zhengmian", {256, 256}, {128, 100}, false, true};
        case EnemyType::Spider:
        case EnemyType::ThreadSpider:
            return {"2", {256, 200}, {128, 0}, true, true};
        case EnemyType::Chomper:
            return {"3", {512, 600}, {256, 100}, true, true};
        case EnemyType::Slime:
            return {nullptr, {256, 200}, {}, true, false};
        case EnemyType::SpiderEgg:
            return {"6", {50, 50}, {25, 25}, false, false};
        case EnemyType::Ball:
            return {nullptr, {}, {}, true, false};
        case EnemyType::Bull:
            return {"xiniu", {512, 600}, {256, 100}, true, true};
    }
    return {nullptr, {}, {}, false, false};
}

bool isKnownKind(EnemyType type) {
    int value = static_cast<int>(type);
    return value >= static_cast<int>(EnemyType::Ghost) &&
           value <= static_cast<int>(EnemyType::Bull);
}

float halfVisibleWidth() {
    return ng::Director::getInstance()->getVisibleSize().width / 2;
}

// The slime's endless wobble.
constexpr float kWobbleTime = 1.0f;
constexpr float kWobbleScaleX = 1.2f;
constexpr float kWobbleScaleY = 0.8f;
constexpr Vec2 kSlimePictureAt{128, 0};
constexpr Vec2 kThreadPictureAt{100, 100};

// Eye shine and split flash: a darkening and back.
constexpr float kShineTime = 0.5f;
constexpr float kSplitFlashTime = 0.25f;
constexpr int kDarken = -160;

constexpr float kTipOverDegrees = 45;
constexpr float kGhostRise = 100;
constexpr float kGhostShrink = 0.85f;
constexpr float kEggDieAnimationSpeed = 0.3f;

constexpr float kSquashTime = 0.25f;
constexpr float kSquashY = 0.2f;
constexpr float kSplitHopTime = 0.5f;
// A split restarts its timer below zero: every later split comes a second later than the
// split time says.
constexpr float kSplitTimerRestart = -1;

// Hatchlings land up to this far from the egg: rand % 50 - 25, so -25 .. 24.
constexpr long kHatchSpread = 50;
constexpr long kHatchSpreadHalf = 25;

ng::Sequence* tintAndBack(float duration) {
    ng::TintBy* tint = ng::TintBy::create(duration, kDarken, kDarken, kDarken);
    return ng::Sequence::create(tint, tint->reverse());
}

float randomHatchOffset() {
    return static_cast<float>(lrand48() % kHatchSpread - kHatchSpreadHalf);
}

}  // namespace

ng::Rect scaleRect(const ng::Rect& rect, float factor) {
    ng::Size size{rect.size.width * factor, rect.size.height * factor};
    return {rect.getMidX() - size.width / 2, rect.getMidY() - size.height / 2, size.width,
            size.height};
}

Enemy* Enemy::create(EnemyType type, int hp, float speed, Vec2 bornPosition, Vec2 targetPosition,
                     BattleField* scene) {
    if (!isKnownKind(type)) {
        ng::log("enemy: no monster of kind %d", static_cast<int>(type));
        return nullptr;
    }
    auto* enemy = new Enemy(type, hp, speed, bornPosition, targetPosition, scene);
    if (!enemy->init()) {
        delete enemy;
        return nullptr;
    }
    enemy->autorelease();
    return enemy;
}

Enemy::Enemy(EnemyType enemyType, int hitPoints, float walkSpeed, Vec2 born, Vec2 target,
             BattleField* battle)
    : type(enemyType),
      speed(walkSpeed),
      hp(hitPoints),
      bornPosition(born),
      targetPosition(target),
      moveActions(1),
      scene(battle) {
    setPosition(born);
}

// --- Look ---

bool Enemy::init() {
    if (!Sprite::init()) {
        return false;
    }
    setTexture(kBoxPicture);
    bool bornLeft = getPositionX() < halfVisibleWidth();
    buildLook(bornLeft && lookOf(type).mirrors);
    return true;
}

void Enemy::buildLook(bool mirrored) {
    KindLook look = lookOf(type);
    if (type == EnemyType::Ball) {
        setTexture(kBallPicture);
        if (mirrored) {
            setScaleX(-1);
        }
        return;
    }
    setTextureRect({0, 0, look.box.width, look.box.height});
    if (type == EnemyType::Slime) {
        addSlimePicture(mirrored);
        return;
    }
    addSkeleton(look.armature, look.skeletonAt, mirrored);
    if (type == EnemyType::ThreadSpider) {
        addThreadPicture();
    }
    if (look.shines) {
        eyeShine();
    }
}

void Enemy::addSkeleton(const char* armatureName, Vec2 at, bool mirrored) {
    skeleton = ng::Armature::create(armatureName);
    if (skeleton == nullptr) {
        // Logged by the armature; the monster still walks, is hit and dies, unseen.
        return;
    }
    skeleton->setPosition(at);
    if (mirrored) {
        skeleton->setScaleX(-1);
    }
    addChild(skeleton, kSkeletonZOrder, kSkeletonTag);
}

void Enemy::addSlimePicture(bool mirrored) {
    setAnchorPoint({0.5f, 0});
    slimePicture = ng::Sprite::create(kSlimePicture);
    slimePicture->setAnchorPoint({0.5f, 0});
    slimePicture->setPosition(kSlimePictureAt);
    slimePicture->setFlippedX(mirrored);
    addChild(slimePicture);
    auto* wobble = ng::RepeatForever::create(
        ng::Sequence::create(ng::ScaleTo::create(kWobbleTime, kWobbleScaleX, kWobbleScaleY),
                             ng::ScaleTo::create(kWobbleTime, 1, 1)));
    wobble->setTag(kWobbleTag);
    slimePicture->runAction(wobble);
}

void Enemy::addThreadPicture() {
    threadPicture = ng::Sprite::create(kThreadPicture);
    threadPicture->setAnchorPoint({0.5f, 0});
    threadPicture->setPosition(kThreadPictureAt);
    addChild(threadPicture);
}

void Enemy::eyeShine() {
    if (skeleton == nullptr) {
        return;
    }
    auto* shine = ng::RepeatForever::create(tintAndBack(kShineTime));
    shine->setTag(kEyeShineTag);
    skeleton->runAction(shine);
}

void Enemy::playAnimation(const char* movement) {
    if (skeleton != nullptr && movement != nullptr) {
        skeleton->getAnimation()->play(movement);
    }
}

bool Enemy::hasHitAnimation() const {
    return type == EnemyType::Ghost || type == EnemyType::Spider || type == EnemyType::Chomper ||
           type == EnemyType::ThreadSpider;
}

const char* Enemy::walkAnimation() const {
    switch (type) {
        case EnemyType::Ghost:
        case EnemyType::Spider:
        case EnemyType::Chomper:
        case EnemyType::Bull:
            return "move";
        case EnemyType::ThreadSpider:
            return "stand";
        default:
            return nullptr;
    }
}

void Enemy::beHit() {
    if (hitFlashing || !hasHitAnimation() || skeleton == nullptr) {
        return;
    }
    playAnimation("hit");
    auto* flash =
        ng::Sequence::create(ng::DelayTime::create(kHitTime), ng::CallFunc::create([this] {
                                 hitFlashing = false;
                                 playAnimation(walkAnimation());
                             }));
    flash->setTag(kHitTag);
    skeleton->runAction(flash);
    hitFlashing = true;
}

// --- States ---

void Enemy::update(float dt) {
    switch (status) {
        case EnemyStatus::Created:
            moveToHome();
            status = EnemyStatus::Walking;
            break;
        case EnemyStatus::Walking:
            updateSplitTimer(dt);
            break;
        case EnemyStatus::Catching:
            handleCatch();
            break;
        case EnemyStatus::Killed:
            die();
            break;
        case EnemyStatus::Retreating:
        case EnemyStatus::Dying:
        case EnemyStatus::Dead:
        case EnemyStatus::Escaped:
            break;
    }
}

void Enemy::handleCatch() {
    canAttack = false;
    stopActionByTag(kPathTag);
    if (attackType == EnemyAttackType::StayAfterCatch) {
        pauseAfterCatch();
    } else {
        retreat();
    }
}

void Enemy::pauseAfterCatch() {
    status = EnemyStatus::Walking;
    beginHold();
    runAction(
        ng::Sequence::create(ng::DelayTime::create(kCatchPauseTime), ng::CallFunc::create([this] {
                                 canAttack = true;
                                 attacking = false;
                                 endHold();
                             })));
}

void Enemy::retreat() {
    runAction(ng::FadeOut::create(kRetreatTime));
    // The slime's and the ball's pictures fade with the node itself.
    ng::Node* look = skeleton != nullptr ? static_cast<ng::Node*>(skeleton) : this;
    look->runAction(ng::FadeOut::create(kRetreatTime));
    auto* back =
        ng::Sequence::create(ng::MoveTo::create(kRetreatTime, bornPosition),
                             ng::CallFunc::create([this] { status = EnemyStatus::Escaped; }));
    back->setTag(kPathTag);
    runAction(back);
    status = EnemyStatus::Retreating;
}

void Enemy::die() {
    stopAllActions();
    paralyseEggs();
    releaseOnDeath();
    startDeathEffect();
    status = EnemyStatus::Dying;
}

float Enemy::tipOverAngle() const {
    return getPositionX() >= halfVisibleWidth() ? kTipOverDegrees : -kTipOverDegrees;
}

ng::FiniteTimeAction* Enemy::becomeDead() {
    return ng::CallFunc::create([this] { status = EnemyStatus::Dead; });
}

void Enemy::startDeathEffect() {
    auto fadeSkeleton = [this] {
        if (skeleton != nullptr) {
            skeleton->runAction(ng::FadeOut::create(kDeathTime));
        }
    };
    auto tipOver = [this] {
        runAction(
            ng::Sequence::create(ng::RotateBy::create(kDeathTime, tipOverAngle()), becomeDead()));
    };
    auto deadAfterDelay = [this] {
        runAction(ng::Sequence::create(ng::DelayTime::create(kDeathTime), becomeDead()));
    };
    switch (type) {
        case EnemyType::Ghost:
            if (skeleton != nullptr) {
                skeleton->runAction(
                    ng::Spawn::create(ng::FadeOut::create(kDeathTime),
                                      ng::ScaleBy::create(kDeathTime, kGhostShrink)));
            }
            runAction(ng::Sequence::create(ng::MoveBy::create(kDeathTime, {0, kGhostRise}),
                                           becomeDead()));
            break;
        case EnemyType::Spider:
        case EnemyType::Chomper:
        case EnemyType::Bull:
            fadeSkeleton();
            tipOver();
            break;
        case EnemyType::Slime:
        case EnemyType::Ball:
            runAction(ng::FadeOut::create(kDeathTime));
            tipOver();
            break;
        case EnemyType::ThreadSpider:
            fadeSkeleton();
            deadAfterDelay();
            break;
        case EnemyType::SpiderEgg:
            runAction(ng::FadeOut::create(kDeathTime));
            if (skeleton != nullptr) {
                skeleton->getAnimation()->play("die");
                skeleton->getAnimation()->setSpeedScale(kEggDieAnimationSpeed);
            }
            deadAfterDelay();
            break;
    }
}

// --- Path ---

void Enemy::moveToHome() {
    ensurePathEnd();
    moveActions.insert(moveActions.begin(), EnemyActions(bornPosition, speed, EnemyActions::Move));
    // The script's last record is a placeholder: every path ends at the target.
    moveActions.back().point = targetPosition;
    if (type == EnemyType::SpiderEgg) {
        playAnimation("idle");
        return;
    }
    doMoveAction(0);
}

void Enemy::ensurePathEnd() {
    if (moveActions.empty()) {
        // Without its placeholder the birth point itself would be moved onto the target and
        // the monster would never leave; walk straight to the target instead.
        ng::log("enemy: kind %d was given an empty path; it walks straight to its target",
                static_cast<int>(type));
        moveActions.emplace_back();
    }
}

void Enemy::doMoveAction(int index) {
    if (index < 0 || index >= lastIndex()) {
        return;
    }
    const EnemyActions& point = moveActions[static_cast<std::size_t>(index)];
    applyPathPoint(point);
    if (!point.positionTriggerEnemys.empty()) {
        spawnedEscort = true;
        if (type == EnemyType::Chomper) {
            spitEscorts(index);
            return;
        }
        releaseEscorts(index);
    }
    startLeg(point.point, index);
    playAnimation(walkAnimation());
}

void Enemy::applyPathPoint(const EnemyActions& point) {
    if (point.diamond != -1) {
        diamond = point.diamond;
    }
    if (point.gold != -1) {
        gold = point.gold;
    }
    if (point.health != 0) {
        hp += point.health;
    }
    if (point.speed > 0) {
        speed = point.speed;
    }
}

void Enemy::releaseEscorts(int index) {
    const auto& escorts = moveActions[static_cast<std::size_t>(index)].positionTriggerEnemys;
    for (std::size_t turn = 0; turn < escorts.size(); ++turn) {
        Vec2 offset = kEscortOffsets[std::min(turn, kEscortOffsets.size() - 1)];
        createFromRecord(escorts[turn], getPosition() + offset);
    }
}

void Enemy::spitEscorts(int index) {
    // The chomper stands while it spits: a boss's catch pause ending meanwhile must not start
    // a leg of its own beside the one the spit's end starts.
    beginHold();
    std::vector<ng::FiniteTimeAction*> steps;
    for (const LevelMessage& escort :
         moveActions[static_cast<std::size_t>(index)].positionTriggerEnemys) {
        steps.push_back(ng::DelayTime::create(kSpitInterval));
        steps.push_back(ng::CallFunc::create([this, escort] {
            playAnimation("attack");
            Vec2 mouth =
                skeleton != nullptr ? skeleton->convertToWorldSpace(kSpitPoint) : getPosition();
            createFromRecord(escort, mouth);
        }));
    }
    steps.push_back(ng::DelayTime::create(kSpitInterval));
    // Walks on from the point unless a catch meanwhile took the monster off its path (a
    // retreat) or still holds it (a boss's pause, whose end walks on).
    steps.push_back(ng::CallFunc::create([this] { endHold(); }));
    runAction(ng::Sequence::create(steps));
    playAnimation("move");
}

void Enemy::startLeg(Vec2 from, int index) {
    const EnemyActions& leg = moveActions[static_cast<std::size_t>(index)];
    const EnemyActions& next = moveActions[static_cast<std::size_t>(index) + 1];
    if (next.type != EnemyActions::Move) {
        return;
    }
    float legSpeed = leg.speed * speedScale;
    if (!(legSpeed > 0) || !std::isfinite(legSpeed)) {
        // The level checker rejects such paths; the monster stands here for good.
        ng::log("enemy: path point %d has no speed; kind %d stands there", index,
                static_cast<int>(type));
        return;
    }
    float distance = (next.point - from).length();
    float duration = distance / legSpeed;
    ng::FiniteTimeAction* move = nullptr;
    if (type == EnemyType::Ball) {
        int jumps = static_cast<int>(std::floor(distance / 100 + 1));
        move = ng::JumpTo::create(duration, next.point, kJumpHeight, jumps);
    } else {
        move = ng::MoveTo::create(duration, next.point);
    }
    auto* walk = ng::Sequence::create(move, ng::CallFunc::create([this] { arrive(); }));
    walk->setTag(kPathTag);
    runAction(walk);
}

void Enemy::arrive() {
    actionIndex += 1;
    if (actionIndex < lastIndex()) {
        doMoveAction(actionIndex);
    }
}

void Enemy::keepMoving() {
    if (type == EnemyType::SpiderEgg || status != EnemyStatus::Walking || legHolds > 0 ||
        moveActions.size() < 2) {
        return;
    }
    stopActionByTag(kPathTag);
    int index = std::min(actionIndex, lastIndex() - 1);
    startLeg(getPosition(), index);
}

void Enemy::endHold() {
    legHolds = std::max(0, legHolds - 1);
    keepMoving();
}

void Enemy::setSpeedScale(float scale, bool noRestart) {
    speedScale = scale;
    if (noRestart || spawnedEscort || status != EnemyStatus::Walking) {
        return;
    }
    keepMoving();
}

// --- Attack ---

float Enemy::getAttackTime() const {
    if (skeleton == nullptr) {
        return 0;
    }
    return static_cast<float>(skeleton->getAnimation()->getMovementDuration("attack")) /
           ng::ArmatureAnimation::kFramesPerSecond;
}

void Enemy::attack() {
    if (type == EnemyType::Slime || type == EnemyType::SpiderEgg || type == EnemyType::Ball) {
        return;
    }
    attacking = true;
    if (skeleton == nullptr) {
        return;
    }
    playAnimation(type == EnemyType::Chomper ? "fight" : "attack");
    float attackTime = getAttackTime();
    float walkTime = getBoundingBox().size.width * 0.5f / (speed * speedScale);
    if (!(walkTime > 0) || !std::isfinite(walkTime)) {
        // Standing still: the attack plays at its own pace.
        walkTime = attackTime;
    } else {
        skeleton->getAnimation()->setSpeedScale(attackTime / walkTime);
    }
    runAction(ng::Sequence::create(ng::DelayTime::create(walkTime), ng::CallFunc::create([this] {
                                       playAnimation("move");
                                       skeleton->getAnimation()->setSpeedScale(1.0f);
                                   })));
}

// --- Split and hatch ---

void Enemy::updateSplitTimer(float dt) {
    if (!splitWithTimer) {
        return;
    }
    if (type == EnemyType::Slime && splitGenerations > 0) {
        time += dt;
        if (time >= splitTime) {
            split();
        }
    } else if (type == EnemyType::SpiderEgg && !hatching) {
        time += dt;
        if (time >= splitTime) {
            hatch();
        }
    }
}

ng::FiniteTimeAction* Enemy::squash() const {
    return ng::Sequence::create(ng::ScaleBy::create(kSquashTime, 1, kSquashY),
                                ng::ScaleBy::create(kSquashTime, 1, 1 / kSquashY));
}

ng::FiniteTimeAction* Enemy::darkFlash() const {
    return tintAndBack(kSplitFlashTime);
}

void Enemy::split() {
    stopActionByTag(kPathTag);
    --splitGenerations;
    Vec2 here = getPosition();
    Enemy* copy = scene != nullptr
                      ? scene->createEnemy(static_cast<int>(EnemyType::Slime), hp, kSplitCopySpeed,
                                           here, targetPosition, kSplitCopyZOrder, true)
                      : nullptr;
    if (copy != nullptr) {
        copy->setSplitCount(splitCount);
        copy->setSplitGenerations(splitGenerations);
        copy->setScale(getScaleX(), getScaleY());
        copy->setSplitWithTimer(true);
        copy->setSplitTime(splitTime);
        copy->setGold(gold / 2);
        copy->setDiamond(0);
        copy->setMoveActions(
            {EnemyActions(here - Vec2{kSplitHop, 0}, speed, EnemyActions::Move), EnemyActions()});
        copy->setTime(kSplitTimerRestart);
        auto* copySquash = squash();
        copySquash->setTag(kSquashTag);
        copy->runAction(copySquash);
        copy->runAction(copy->darkFlash());
    }
    auto* ownSquash = squash();
    ownSquash->setTag(kSquashTag);
    runAction(ownSquash);
    beginHold();
    runAction(ng::Sequence::create(ng::MoveBy::create(kSplitHopTime, {kSplitHop, 0}),
                                   ng::CallFunc::create([this] { endHold(); })));
    runAction(darkFlash());
    time = kSplitTimerRestart;
}

void Enemy::hatch() {
    hatching = true;
    time = 0;
    playAnimation("birth");
    runAction(ng::Sequence::create(ng::DelayTime::create(kHatchTime),
                                   ng::CallFunc::create([this] { releaseHatchlings(); })));
}

void Enemy::releaseHatchlings() {
    for (const LevelMessage& hatchling : splitEnemys) {
        float rx = randomHatchOffset();
        float ry = randomHatchOffset();
        createFromRecord(hatchling, getPosition() + Vec2{rx, ry});
    }
    status = EnemyStatus::Dead;
}

// --- Death triggers ---

void Enemy::paralyseEggs() {
    if (!perishPalsy || scene == nullptr) {
        return;
    }
    ng::Rect area = scaleRect(getBoundingBox(), palsyScale);
    for (const ng::RefPtr<Egg>& egg : scene->getEggVec()) {
        if (egg && egg->canBeAttacked() && egg->getBoundingBox().intersectsRect(area)) {
            egg->palsy(palsyTime);
        }
    }
}

void Enemy::releaseOnDeath() {
    if (!perishPregnent) {
        return;
    }
    for (const LevelMessage& record : perishPregnentEnemys) {
        createFromRecord(record, getPosition());
    }
}

void Enemy::createFromRecord(const LevelMessage& record, Vec2 position) {
    if (scene != nullptr) {
        scene->createEnemyWithMsg(record, false, position, true);
    }
}

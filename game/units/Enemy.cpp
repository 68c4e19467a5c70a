/*
 * Builds a monster's node from the row of its kind and runs its state machine. create() looks up
 * the row, the constructor places the node, and init() chooses the pictures or skeleton and the
 * mirroring from the row and the birth side. After that update() acts on the status: it starts the
 * path, runs the split timer while the monster walks, and hands a catch or a death to the part
 * that deals with it. Those parts move the status on, at once or from the callback of a timed
 * action.
 */
#include "game/units/Enemy.h"

#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/RepeatForever.h"
#include "engine/action/ScaleTo.h"
#include "engine/action/Sequence.h"
#include "engine/action/TintBy.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureAnimation.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "game/units/BattleField.h"
#include "game/units/EnemyKind.h"

namespace nestguard {

namespace {

using ng::Vec2;

constexpr const char* kBoxPicture = "white.png";
constexpr const char* kSlimePicture = "ruanni.png";
constexpr const char* kThreadPicture = "spiderthread.png";
constexpr const char* kBallPicture = "ball.png";

// The slime's endless wobble.
constexpr float kWobbleTime = 1.0f;
constexpr float kWobbleScaleX = 1.2f;
constexpr float kWobbleScaleY = 0.8f;
constexpr Vec2 kSlimePictureAt{128, 0};
constexpr Vec2 kThreadPictureAt{100, 100};

// The eye shine's darkening and brightening, each way.
constexpr float kShineTime = 0.5f;
// Added to each colour channel by the tint, so a channel at 255 sinks to 95 and the reversed tint
// brings it back to 255.
constexpr int kDarken = -160;

}  // namespace

Enemy* Enemy::create(EnemyType type, int hp, float speed, Vec2 bornPosition, Vec2 targetPosition,
                     BattleField* scene) {
    // The row lives in a constant table for the whole run, so the monster can keep its address
    // without owning it.
    const EnemyKind* kind = EnemyKind::find(type);
    if (kind == nullptr) {
        ng::log("enemy: no monster of kind %d", static_cast<int>(type));
        return nullptr;
    }
    auto* enemy = new Enemy(type, *kind, hp, speed, bornPosition, targetPosition, scene);
    if (!enemy->init()) {
        delete enemy;
        return nullptr;
    }
    enemy->autorelease();
    return enemy;
}

Enemy::Enemy(EnemyType enemyType, const EnemyKind& enemyKind, int hitPoints, float walkSpeed,
             Vec2 born, Vec2 target, BattleField* battle)
    : type(enemyType),
      kind(&enemyKind),
      speed(walkSpeed),
      hp(hitPoints),
      bornPosition(born),
      targetPosition(target),
      scene(battle),
      path(*this),
      attacks(*this),
      splitTimer(*this),
      death(*this) {
    // init() reads this position to tell the birth side, so it has to be set before init() runs.
    setPosition(born);
}

// --- The battle ---

float Enemy::getFieldCentreX() const {
    return scene != nullptr ? scene->getFieldRect().getMidX() : 0;
}

void Enemy::releaseMonster(const LevelMessage& record, Vec2 position) {
    if (scene != nullptr) {
        scene->createEnemyWithMsg(record, false, position, true);
    }
}

// --- Look ---

bool Enemy::init() {
    if (!Sprite::init()) {
        return false;
    }
    setTexture(kBoxPicture);
    // Strictly left of the centre: with the centre at x 480, a birth at 479 counts as left and one
    // at 480 does not. Kinds whose row does not set `mirrors` look the same from both sides.
    bool bornLeft = getPositionX() < getFieldCentreX();
    buildLook(bornLeft && kind->mirrors);
    return true;
}

void Enemy::buildLook(bool mirrored) {
    switch (kind->body) {
        case EnemyKind::Body::BallPicture:
            // The ball's picture replaces the box picture and is not cut to the row's box, which
            // the ball's row leaves out. There is no child to turn, so the node itself is
            // mirrored.
            setTexture(kBallPicture);
            if (mirrored) {
                setScaleX(-1);
            }
            return;
        case EnemyKind::Body::SlimePicture:
            setTextureRect({0, 0, kind->box.width, kind->box.height});
            addSlimePicture(mirrored);
            return;
        case EnemyKind::Body::Skeleton:
        case EnemyKind::Body::SkeletonOnThread:
            setTextureRect({0, 0, kind->box.width, kind->box.height});
            // Mirroring goes to the skeleton child alone, which leaves the node and its collision
            // box unflipped.
            addSkeleton(mirrored);
            if (kind->body == EnemyKind::Body::SkeletonOnThread) {
                addThreadPicture();
            }
            if (kind->eyeShine) {
                eyeShine();
            }
            return;
    }
}

void Enemy::addSkeleton(bool mirrored) {
    skeleton = ng::Armature::create(kind->skeleton);
    if (skeleton == nullptr) {
        // Logged by the armature; the monster still walks, is hit and dies, unseen.
        return;
    }
    skeleton->setPosition(kind->skeletonAt);
    if (mirrored) {
        skeleton->setScaleX(-1);
    }
    addChild(skeleton, kSkeletonZOrder, kSkeletonTag);
}

void Enemy::addSlimePicture(bool mirrored) {
    // Node and picture both stand on the middle of their lower edge. The slime's box is 256 wide,
    // so the picture's place at x 128, y 0 is that same point, and the wobble squashes the picture
    // towards the ground instead of about its middle.
    setAnchorPoint({0.5f, 0});
    slimePicture = ng::Sprite::create(kSlimePicture);
    slimePicture->setAnchorPoint({0.5f, 0});
    slimePicture->setPosition(kSlimePictureAt);
    // Flipped rather than scaled by -1: the wobble's ScaleTo actions set absolute scales (1.2,
    // then 1) and would turn a negative x scale positive again.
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

ng::ActionInterval* Enemy::darkFlash(float seconds) {
    // The two halves run one after the other, so the whole flash lasts twice `seconds`: the eye
    // shine's 0.5 gives a cycle of one second.
    ng::TintBy* tint = ng::TintBy::create(seconds, kDarken, kDarken, kDarken);
    return ng::Sequence::create(tint, tint->reverse());
}

void Enemy::eyeShine() {
    if (skeleton == nullptr) {
        return;
    }
    auto* shine = ng::RepeatForever::create(darkFlash(kShineTime));
    shine->setTag(kEyeShineTag);
    skeleton->runAction(shine);
}

void Enemy::playAnimation(const char* movement) {
    if (skeleton != nullptr && movement != nullptr) {
        skeleton->getAnimation()->play(movement);
    }
}

void Enemy::beHit() {
    // A hit during a running hit animation is dropped, not queued, so rapid fire cannot keep
    // restarting it.
    if (hitFlashing || !kind->hitAnimation || skeleton == nullptr) {
        return;
    }
    playAnimation("hit");
    auto* flash =
        ng::Sequence::create(ng::DelayTime::create(kHitTime), ng::CallFunc::create([this] {
                                 // The flag is cleared together with the return to walking, so the
                                 // next hit can show. The movement comes from the row because not
                                 // every kind walks with "move": the thread spider uses "stand".
                                 hitFlashing = false;
                                 playAnimation(kind->walkAnimation);
                             }));
    flash->setTag(kHitTag);
    skeleton->runAction(flash);
    hitFlashing = true;
}

// --- States ---

void Enemy::update(float dt) {
    // Created, Catching and Killed each last for one update, since their handling moves the status
    // on; otherwise the path, the catch or the death would start again every frame. The split
    // timer first counts on the frame after the path starts.
    switch (status) {
        case EnemyStatus::Created:
            moveToHome();
            status = EnemyStatus::Walking;
            break;
        case EnemyStatus::Walking:
            splitTimer.update(dt);
            break;
        case EnemyStatus::Catching:
            attacks.handleCatch();
            break;
        case EnemyStatus::Killed:
            death.die();
            break;
        // Nothing to do per frame: the retreat and death actions set Escaped and Dead from their
        // own callbacks.
        case EnemyStatus::Retreating:
        case EnemyStatus::Dying:
        case EnemyStatus::Dead:
        case EnemyStatus::Escaped:
            break;
    }
}

void Enemy::setSpeedScale(float scale, bool noRestart) {
    // Stored before the checks, so attack() computes with the new factor even when the current leg
    // is not restarted.
    speedScale = scale;
    if (noRestart || path.hasSpawnedEscort() || status != EnemyStatus::Walking) {
        return;
    }
    keepMoving();
}

}  // namespace nestguard

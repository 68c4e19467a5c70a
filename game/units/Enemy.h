#pragma once

#include <array>
#include <vector>

#include "engine/base/Rect.h"
#include "engine/base/Vec2.h"
#include "engine/scene/Sprite.h"
#include "game/foundation/EnemyActions.h"
#include "game/foundation/LevelMessage.h"
#include "game/units/EnemyAttackType.h"
#include "game/units/EnemyStatus.h"
#include "game/units/EnemyType.h"

namespace ng {
class Armature;
class FiniteTimeAction;
}  // namespace ng

class BattleField;

// One monster on the battle field. The battle creates it from a spawn record, calls
// `update(dt)` once per frame, damages and kills it and reports when it reaches an egg; the
// monster walks its scripted path, plays its animations, splits or hatches, and runs its death
// effect and death triggers on timed actions, asking the battle for any monster it releases.
//
// The node's own content is "white.png" cut to the kind's rectangle (transparent): that
// rectangle is the monster's box for every collision test. Points are design points in the
// battle's space, speeds points per second, times seconds.
class Enemy : public ng::Sprite {
public:
    // Tags of the monster's timed actions; other code stops actions by them.
    static constexpr int kPathTag = 1;      // the current path leg, and the retreat (on the node)
    static constexpr int kEyeShineTag = 2;  // the eye shine (on the skeleton)
    static constexpr int kHitTag = 3;       // the hit animation (on the skeleton)
    static constexpr int kWobbleTag = 4;    // the slime's wobble (on the slime picture)
    static constexpr int kSquashTag = 5;    // the split squash (on the node)
    // The skeleton child's z-order and tag.
    static constexpr int kSkeletonZOrder = 10;
    static constexpr int kSkeletonTag = 10;

    // Seconds a hit animation shows before the walk resumes; hits meanwhile play nothing.
    static constexpr float kHitTime = 0.1f;
    // Seconds of every death effect.
    static constexpr float kDeathTime = 0.2f;
    // Seconds of the fade and the walk back to the birth point after a catch.
    static constexpr float kRetreatTime = 0.8f;
    // Seconds a boss stands after a catch before it walks on.
    static constexpr float kCatchPauseTime = 1.0f;
    // Seconds between two of a chomper's spat escorts (and after the last).
    static constexpr float kSpitInterval = 0.7f;
    // The chomper's spit point in its skeleton's own space.
    static constexpr ng::Vec2 kSpitPoint{-500, 450};
    // Where escorts appear around a monster that is not a chomper, in order of release; the
    // eighth and later reuse the last.
    static constexpr std::array<ng::Vec2, 7> kEscortOffsets{
        {{0, 0}, {30, 0}, {-30, 0}, {15, 30}, {-15, 30}, {15, -30}, {-15, -30}}};
    // Seconds from the start of a hatch to the hatchlings.
    static constexpr float kHatchTime = 1.1f;
    // Height of a ball's jumps, points; it makes one jump per 100 points and one more.
    static constexpr float kJumpHeight = 100;
    // Speed and depth of a slime's split copy.
    static constexpr float kSplitCopySpeed = 100;
    static constexpr int kSplitCopyZOrder = 16;
    // Sideways hop of a splitting slime, points (the copy starts the same distance the other
    // way).
    static constexpr float kSplitHop = 50;
    // Splits a slime line may make in all: each split takes one from the slime and from its
    // copy alike, so that one slime becomes at most 2^kSplitGenerations, all on the split
    // timer's usual timing, instead of doubling for as long as the battle lasts.
    static constexpr int kSplitGenerations = 4;

    // A monster of `type` with `hp` hit points walking at `speed`, standing at `bornPosition`;
    // its path will end at `targetPosition`. `scene` is the battle (not owned; may be null, in
    // which case the monster releases nothing and paralyses nothing). Autoreleased; null when
    // it cannot be built.
    static Enemy* create(EnemyType type, int hp, float speed, ng::Vec2 bornPosition,
                         ng::Vec2 targetPosition, BattleField* scene);

    // The look of the kind: box, skeleton or pictures, mirroring, eye shine. Always true (a
    // missing skeleton or picture leaves that part out).
    bool init() override;
    // The state machine, once per frame (called by the battle, not scheduled by the monster).
    void update(float dt) override;

    // --- Looks ---
    // The hit animation of the kinds that have one; nothing while one is showing.
    void beHit();
    // The skeleton's endless darkening and brightening.
    void eyeShine();

    // --- Path ---
    // Puts the birth point in front of the path, ends the path at the target and starts it
    // (a spider egg only idles).
    void moveToHome();
    // Leaves path point `index`: applies its speed, hit-point and reward changes, releases its
    // escorts and starts the leg to the next point.
    void doMoveAction(int index);
    // Restarts the current leg from where the monster stands, at the present speed. Nothing
    // while the monster is not walking (a retreat shares the path's action tag), while a
    // catch pause, a split hop or a chomper's spitting holds it, and for a spider egg.
    void keepMoving();
    // Stores the global speed factor (default 1). A walking monster restarts its current leg
    // at the new speed unless `noRestart`, unless it has released escorts (it keeps its leg
    // to the end), or while a catch pause or a split hop holds it (the hold's end picks up
    // the new speed). Other states keep what they are doing: a retreat or a death effect
    // runs on at its fixed time.
    void setSpeedScale(float scale, bool noRestart);
    float getSpeedScale() const { return speedScale; }

    // --- Attack ---
    // The attack animation, timed to end as the monster has walked half its width into the
    // egg. Nothing for slimes, spider eggs and balls.
    void attack();
    // Length of the skeleton's "attack" movement, seconds (0 without one).
    float getAttackTime() const;
    bool isAttacking() const { return attacking; }

    // --- State ---
    EnemyStatus getStatus() const { return status; }
    void setStatus(EnemyStatus value) { status = value; }
    EnemyType getType() const { return type; }
    int getHp() const { return hp; }
    void setHp(int value) { hp = value; }
    void loseHp(int amount) { hp -= amount; }
    float getSpeed() const { return speed; }
    ng::Vec2 getBornPosition() const { return bornPosition; }
    ng::Vec2 getTargetPosition() const { return targetPosition; }
    int getGold() const { return gold; }
    void setGold(int value) { gold = value; }
    int getDiamond() const { return diamond; }
    void setDiamond(int value) { diamond = value; }
    bool getIsBoss() const { return isBoss; }
    void setIsBoss(bool value) { isBoss = value; }
    // May catch an egg (false from a catch until a boss walks on again). Default true.
    bool getCanAttack() const { return canAttack; }
    EnemyAttackType getAttackType() const { return attackType; }
    void setAttackType(EnemyAttackType value) { attackType = value; }
    bool isHitFlashing() const { return hitFlashing; }
    // A path point with escorts has been left; never cleared.
    bool hasSpawnedEscort() const { return spawnedEscort; }

    // The path; replacing it is meant for before the first update.
    const std::vector<EnemyActions>& getMoveActions() const { return moveActions; }
    void setMoveActions(const std::vector<EnemyActions>& actions) { moveActions = actions; }
    // Index of the path point last left.
    int getActionIndex() const { return actionIndex; }

    // --- Death triggers ---
    bool getPerishPalsy() const { return perishPalsy; }
    void setPerishPalsy(bool value) { perishPalsy = value; }
    // Size factor of the palsy area about the box's centre. Default 1.
    float getPalsyScale() const { return palsyScale; }
    void setPalsyScale(float value) { palsyScale = value; }
    // Seconds a paralysed egg stays so. Default 3.
    float getPalsyTime() const { return palsyTime; }
    void setPalsyTime(float value) { palsyTime = value; }
    bool getPerishPregnent() const { return perishPregnent; }
    void setPerishPregnent(bool value) { perishPregnent = value; }
    const std::vector<LevelMessage>& getPerishPregnentEnemys() const {
        return perishPregnentEnemys;
    }
    void setPerishPregnentEnemys(const std::vector<LevelMessage>& value) {
        perishPregnentEnemys = value;
    }

    // --- Split and hatch ---
    bool getSplitWithTimer() const { return splitWithTimer; }
    void setSplitWithTimer(bool value) { splitWithTimer = value; }
    // Seconds between splits, or until a hatch. Default 0.
    float getSplitTime() const { return splitTime; }
    void setSplitTime(float value) { splitTime = value; }
    // Handed on to split copies; limits nothing. Default 1.
    int getSplitCount() const { return splitCount; }
    void setSplitCount(int value) { splitCount = value; }
    const std::vector<LevelMessage>& getSplitEnemys() const { return splitEnemys; }
    void setSplitEnemys(const std::vector<LevelMessage>& value) { splitEnemys = value; }
    // The split or hatch timer, seconds. Default 0.
    float getTime() const { return time; }
    void setTime(float value) { time = value; }
    // Splits this slime and its line may still make; at 0 it splits no more. Default
    // kSplitGenerations.
    int getSplitGenerations() const { return splitGenerations; }
    void setSplitGenerations(int value) { splitGenerations = value; }

    // --- Parts (children of the monster, or null when the kind has none) ---
    ng::Armature* getSkeleton() const { return skeleton; }
    ng::Sprite* getThreadPicture() const { return threadPicture; }
    ng::Sprite* getSlimePicture() const { return slimePicture; }

protected:
    Enemy(EnemyType type, int hp, float speed, ng::Vec2 bornPosition, ng::Vec2 targetPosition,
          BattleField* scene);

private:
    // --- Look ---
    void buildLook(bool mirrored);
    void addSkeleton(const char* armatureName, ng::Vec2 at, bool mirrored);
    void addSlimePicture(bool mirrored);
    void addThreadPicture();
    void playAnimation(const char* movement);
    bool hasHitAnimation() const;
    // The walk animation of the kind ("move", "stand" or none).
    const char* walkAnimation() const;

    // --- States ---
    void handleCatch();
    void pauseAfterCatch();
    void retreat();
    void die();
    void startDeathEffect();
    // Rotation of the tip-over: clockwise right of the centre (and exactly on it).
    float tipOverAngle() const;
    ng::FiniteTimeAction* becomeDead();

    // --- Path ---
    void ensurePathEnd();
    void applyPathPoint(const EnemyActions& point);
    void releaseEscorts(int index);
    void spitEscorts(int index);
    // Runs the leg from `from` to point `index` + 1, tagged as the path, ending in arrive().
    void startLeg(ng::Vec2 from, int index);
    void arrive();
    int lastIndex() const { return static_cast<int>(moveActions.size()) - 1; }
    // A pause or hop that stops the path for a while; its end restarts the leg.
    void beginHold() { ++legHolds; }
    void endHold();

    // --- Split, hatch, death triggers ---
    void updateSplitTimer(float dt);
    void split();
    void hatch();
    void releaseHatchlings();
    void paralyseEggs();
    void releaseOnDeath();
    ng::FiniteTimeAction* squash() const;
    ng::FiniteTimeAction* darkFlash() const;
    void createFromRecord(const LevelMessage& record, ng::Vec2 position);

    ng::Armature* skeleton = nullptr;
    EnemyType type;
    float speedScale = 1.0f;
    float speed;
    int hp;
    int gold = 0;
    int diamond = 0;
    ng::Vec2 bornPosition;
    ng::Vec2 targetPosition;
    EnemyStatus status = EnemyStatus::Created;
    bool attacking = false;
    bool spawnedEscort = false;
    bool hitFlashing = false;
    std::vector<EnemyActions> moveActions;
    int actionIndex = 0;
    bool isBoss = false;
    bool perishPalsy = false;
    float palsyScale = 1.0f;
    float palsyTime = 3.0f;
    bool perishPregnent = false;
    std::vector<LevelMessage> perishPregnentEnemys;
    bool canAttack = true;
    bool splitWithTimer = false;
    int splitCount = 1;
    float splitTime = 0;
    std::vector<LevelMessage> splitEnemys;
    EnemyAttackType attackType = EnemyAttackType::FleeAfterCatch;
    BattleField* scene;
    ng::Sprite* threadPicture = nullptr;
    ng::Sprite* slimePicture = nullptr;
    float time = 0;
    int splitGenerations = kSplitGenerations;
    // Catch pauses, split hops and spitting now running; while any runs the path stands still
    // and no leg starts, and the last to end starts the one leg.
    int legHolds = 0;
    // A spider egg's hatch has begun (it hatches once).
    bool hatching = false;
};

// `rect` scaled by `factor` about its centre.
ng::Rect scaleRect(const ng::Rect& rect, float factor);

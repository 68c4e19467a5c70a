#pragma once

#include <vector>

#include "engine/base/Rect.h"
#include "engine/base/Vec2.h"
#include "engine/scene/Sprite.h"
#include "game/foundation/EnemyActions.h"
#include "game/foundation/LevelMessage.h"
#include "game/units/EnemyAttack.h"
#include "game/units/EnemyAttackType.h"
#include "game/units/EnemyDeath.h"
#include "game/units/EnemyPath.h"
#include "game/units/EnemySplitTimer.h"
#include "game/units/EnemyStatus.h"
#include "game/units/EnemyType.h"

namespace ng {
class Armature;
class ActionInterval;
}  // namespace ng

namespace nestguard {

class BattleField;
struct EnemyKind;

// One monster on the battle field. The battle creates it from a spawn record, calls
// `update(dt)` once per frame, damages and kills it and reports when it reaches an egg; the
// monster walks its scripted path, plays its animations, splits or hatches, and runs its death
// effect and death triggers on timed actions, asking the battle for any monster it releases.
//
// What differs between kinds is read from the kind's row (EnemyKind). The monster keeps its
// state and its look; its path (EnemyPath), its attacks and catches (EnemyAttack), its split
// timer (EnemySplitTimer) and its death (EnemyDeath) are parts of it.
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

    // A monster of `type` with `hp` hit points walking at `speed`, standing at `bornPosition`;
    // its path will end at `targetPosition`. `scene` is the battle (not owned; may be null, in
    // which case the monster releases nothing, paralyses nothing and takes the field's centre
    // to be at x 0). Autoreleased; null when it cannot be built.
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
    // Plays `movement` on the skeleton; nothing without a skeleton or a movement.
    void playAnimation(const char* movement);
    // A darkening and back, over `seconds` each way (the eye shine repeats it; a split
    // flashes it).
    static ng::ActionInterval* darkFlash(float seconds);

    // --- Path ---
    // Puts the birth point in front of the path, ends the path at the target and starts it
    // (a spider egg only idles).
    void moveToHome() { path.start(); }
    // Leaves path point `index`: applies its speed, hit-point and reward changes, releases its
    // escorts and starts the leg to the next point.
    void doMoveAction(int index) { path.leave(index); }
    // Restarts the current leg from where the monster stands, at the present speed. Nothing
    // while the monster is not walking (a retreat shares the path's action tag), while a
    // catch pause, a split hop or a chomper's spitting holds it, and for a spider egg.
    void keepMoving() { path.keepMoving(); }
    // Stores the global speed factor (default 1). A walking monster restarts its current leg
    // at the new speed unless `noRestart`, unless it has released escorts (it keeps its leg
    // to the end), or while a catch pause or a split hop holds it (the hold's end picks up
    // the new speed). Other states keep what they are doing: a retreat or a death effect
    // runs on at its fixed time.
    void setSpeedScale(float scale, bool noRestart);
    float getSpeedScale() const { return speedScale; }
    // The path as a part, for the other parts that hold it.
    EnemyPath& getPath() { return path; }

    // --- Attack ---
    // The attack animation, timed to end as the monster has walked half its width into the
    // egg. Nothing for slimes, spider eggs and balls.
    void attack() { attacks.attack(); }
    // Length of the skeleton's "attack" movement, seconds (0 without one).
    float getAttackTime() const { return attacks.getAttackTime(); }
    bool isAttacking() const { return attacks.isAttacking(); }

    // --- State ---
    EnemyStatus getStatus() const { return status; }
    void setStatus(EnemyStatus value) { status = value; }
    EnemyType getType() const { return type; }
    // The row of the monster's kind.
    const EnemyKind& getKind() const { return *kind; }
    int getHp() const { return hp; }
    void setHp(int value) { hp = value; }
    void loseHp(int amount) { hp -= amount; }
    float getSpeed() const { return speed; }
    void setSpeed(float value) { speed = value; }
    ng::Vec2 getBornPosition() const { return bornPosition; }
    ng::Vec2 getTargetPosition() const { return targetPosition; }
    int getGold() const { return gold; }
    void setGold(int value) { gold = value; }
    int getDiamond() const { return diamond; }
    void setDiamond(int value) { diamond = value; }
    bool getIsBoss() const { return isBoss; }
    void setIsBoss(bool value) { isBoss = value; }
    // May catch an egg (false from a catch until a boss walks on again). Default true.
    bool getCanAttack() const { return attacks.getCanAttack(); }
    EnemyAttackType getAttackType() const { return attacks.getAttackType(); }
    void setAttackType(EnemyAttackType value) { attacks.setAttackType(value); }
    bool isHitFlashing() const { return hitFlashing; }
    // A path point with escorts has been left; never cleared.
    bool hasSpawnedEscort() const { return path.hasSpawnedEscort(); }

    // The path; replacing it is meant for before the first update.
    const std::vector<EnemyActions>& getMoveActions() const { return path.getMoveActions(); }
    void setMoveActions(const std::vector<EnemyActions>& actions) { path.setMoveActions(actions); }
    // Index of the path point last left.
    int getActionIndex() const { return path.getActionIndex(); }

    // --- Death triggers ---
    bool getPerishPalsy() const { return death.getPerishPalsy(); }
    void setPerishPalsy(bool value) { death.setPerishPalsy(value); }
    // Size factor of the palsy area about the box's centre. Default 1.
    float getPalsyScale() const { return death.getPalsyScale(); }
    void setPalsyScale(float value) { death.setPalsyScale(value); }
    // Seconds a paralysed egg stays so. Default 3.
    float getPalsyTime() const { return death.getPalsyTime(); }
    void setPalsyTime(float value) { death.setPalsyTime(value); }
    bool getPerishPregnent() const { return death.getPerishPregnent(); }
    void setPerishPregnent(bool value) { death.setPerishPregnent(value); }
    const std::vector<LevelMessage>& getPerishPregnentEnemys() const {
        return death.getPerishPregnentEnemys();
    }
    void setPerishPregnentEnemys(const std::vector<LevelMessage>& value) {
        death.setPerishPregnentEnemys(value);
    }

    // --- Split and hatch ---
    bool getSplitWithTimer() const { return splitTimer.getSplitWithTimer(); }
    void setSplitWithTimer(bool value) { splitTimer.setSplitWithTimer(value); }
    // Seconds between splits, or until a hatch. Default 0.
    float getSplitTime() const { return splitTimer.getSplitTime(); }
    void setSplitTime(float value) { splitTimer.setSplitTime(value); }
    // Handed on to split copies; limits nothing. Default 1.
    int getSplitCount() const { return splitTimer.getSplitCount(); }
    void setSplitCount(int value) { splitTimer.setSplitCount(value); }
    const std::vector<LevelMessage>& getSplitEnemys() const { return splitTimer.getSplitEnemys(); }
    void setSplitEnemys(const std::vector<LevelMessage>& value) {
        splitTimer.setSplitEnemys(value);
    }
    // The split or hatch timer, seconds. Default 0.
    float getTime() const { return splitTimer.getTime(); }
    void setTime(float value) { splitTimer.setTime(value); }
    // Splits this slime and its line may still make; at 0 it splits no more. Default
    // EnemySplitTimer::kSplitGenerations.
    int getSplitGenerations() const { return splitTimer.getSplitGenerations(); }
    void setSplitGenerations(int value) { splitTimer.setSplitGenerations(value); }

    // --- The battle ---
    // The battle it fights in (not owned; null without one).
    BattleField* getField() const { return scene; }
    // x of the field's centre: a monster born left of it faces right, and one dying right of
    // it (or on it) tips over clockwise. 0 without a battle.
    float getFieldCentreX() const;
    // Asks the battle for the monster of `record` at `position`, inserted after the frame;
    // nothing without a battle.
    void releaseMonster(const LevelMessage& record, ng::Vec2 position);

    // --- Parts (children of the monster, or null when the kind has none) ---
    ng::Armature* getSkeleton() const { return skeleton; }
    ng::Sprite* getThreadPicture() const { return threadPicture; }
    ng::Sprite* getSlimePicture() const { return slimePicture; }

protected:
    Enemy(EnemyType type, const EnemyKind& kind, int hp, float speed, ng::Vec2 bornPosition,
          ng::Vec2 targetPosition, BattleField* scene);

private:
    void buildLook(bool mirrored);
    void addSkeleton(bool mirrored);
    void addSlimePicture(bool mirrored);
    void addThreadPicture();

    ng::Armature* skeleton = nullptr;
    EnemyType type;
    const EnemyKind* kind;
    float speedScale = 1.0f;
    float speed;
    int hp;
    int gold = 0;
    int diamond = 0;
    ng::Vec2 bornPosition;
    ng::Vec2 targetPosition;
    EnemyStatus status = EnemyStatus::Created;
    bool hitFlashing = false;
    bool isBoss = false;
    BattleField* scene;
    ng::Sprite* threadPicture = nullptr;
    ng::Sprite* slimePicture = nullptr;
    EnemyPath path;
    EnemyAttack attacks;
    EnemySplitTimer splitTimer;
    EnemyDeath death;
};

}  // namespace nestguard

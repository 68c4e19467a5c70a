#pragma once

#include <vector>

#include "engine/base/Rect.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Vec2.h"
#include "game/battle/GameBattleField.h"
#include "game/foundation/LevelMessage.h"
#include "game/units/Egg.h"
#include "game/units/Enemy.h"

namespace ng {
class Node;
}  // namespace ng

namespace nestguard {

// A battle field for unit tests. It records every request to create a monster and, once it
// has a stage, really builds the monsters (Enemy::create), adds them to the stage and lets the
// scheduler update them every frame, so that splits, hatches, escorts and releases can be
// watched playing on. It holds the egg list the units see, shows the design screen and has a
// sound switch of its own; the weapon table and the speakers are the running game's.
class FakeBattleField : public GameBattleField {
public:
    struct MessageCall {
        LevelMessage message;
        bool useClock;
        ng::Vec2 position;
        bool deferred;
    };
    struct KindCall {
        int type;
        int hp;
        float speed;
        ng::Vec2 born;
        ng::Vec2 target;
        int zOrder;
        bool deferred;
    };

    // Depth of monsters made from records (the battle's first drawing layer).
    static constexpr int kRecordZOrder = 16;

    // Where built monsters go (not owned; null: calls are only recorded and return null).
    void setStage(ng::Node* stage) { stage_ = stage; }
    // Where monsters made from records walk to. Default (568, 320).
    void setTarget(ng::Vec2 target) { target_ = target; }
    void addEgg(Egg* egg) { eggs_.emplace_back(egg); }
    // The field the units see. Default the design screen, (0, 0, 1136, 640).
    void setFieldRect(const ng::Rect& rect) { fieldRect_ = rect; }
    // The player's sound switch. Default on.
    void setSoundOn(bool on) { soundOn_ = on; }

    const std::vector<ng::RefPtr<Egg>>& getEggVec() const override { return eggs_; }
    // Builds the record's monster at `position` with the record's rewards, scale, path, boss
    // flag and triggers, as the battle does; null for a record that names no monster.
    Enemy* createEnemyWithMsg(const LevelMessage& msg, bool useClock, ng::Vec2 position,
                              bool deferred) override;
    Enemy* createEnemy(int type, int hp, float speed, ng::Vec2 born, ng::Vec2 target, int zOrder,
                       bool deferred) override;
    ng::Rect getFieldRect() const override { return fieldRect_; }
    bool isSoundOn() const override { return soundOn_; }

    const std::vector<MessageCall>& messageCalls() const { return messageCalls_; }
    const std::vector<KindCall>& kindCalls() const { return kindCalls_; }
    // Every monster built, in order of creation.
    const std::vector<ng::RefPtr<Enemy>>& created() const { return created_; }

private:
    Enemy* build(int type, int hp, float speed, ng::Vec2 born, ng::Vec2 target, int zOrder);

    ng::Node* stage_ = nullptr;
    ng::Vec2 target_{568, 320};
    ng::Rect fieldRect_{0, 0, 1136, 640};
    bool soundOn_ = true;
    std::vector<ng::RefPtr<Egg>> eggs_;
    std::vector<MessageCall> messageCalls_;
    std::vector<KindCall> kindCalls_;
    std::vector<ng::RefPtr<Enemy>> created_;
};

}  // namespace nestguard

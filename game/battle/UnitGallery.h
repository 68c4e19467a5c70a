#pragma once

#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/base/Vec2.h"
#include "engine/scene/Layer.h"
#include "game/battle/GameBattleField.h"
#include "game/units/BattleField.h"
#include "game/units/BulletType.h"

namespace ng {
class Scene;
class Sprite;
}  // namespace ng

namespace nestguard {

class Bullet;

// Every unit of the battle on one screen, for judging the art and the units' looks at a
// glance: the eight monster kinds, an egg of each weapon plain and powered up, and each kind
// of shot in flight (slowed to a walking pace, and fired again as soon as it is gone), with
// small captions, on a battle background. The program opens it with --gallery.
//
// It stands in for the battle the units ask things of: it lends them its eggs, makes no
// monsters for them and answers the rest from the running game.
class UnitGallery : public ng::Layer, public GameBattleField {
public:
    static ng::Scene* createScene();
    static UnitGallery* create();
    // Registers the skeleton files the units are built from (once is enough; repeating is
    // harmless), then lays the gallery out; true.
    bool init() override;
    // Drives the eggs' and the shots' own updates, as the battle does.
    void update(float dt) override;

    const std::vector<ng::RefPtr<Egg>>& getEggVec() const override { return eggs; }
    Enemy* createEnemyWithMsg(const LevelMessage& msg, bool useClock, ng::Vec2 position,
                              bool deferred) override;
    Enemy* createEnemy(int type, int hp, float speed, ng::Vec2 born, ng::Vec2 target, int zOrder,
                       bool deferred) override;

    UnitGallery();

private:
    // One kind of shot fired over and over along its own short track.
    struct Lane {
        BulletType type;
        ng::Vec2 muzzle;
        ng::Vec2 target;
        int radius;
        ng::RefPtr<Bullet> bullet;
    };

    static void preloadUnitFiles();
    void addBackground();
    void addMonsters();
    void addEggs();
    void addShots();
    // Caption text size, points.
    static constexpr float kCaptionSize = 14;

    // Centred on `at`.
    void addCaption(const std::string& text, ng::Vec2 at, float fontSize = kCaptionSize);
    void fire(Lane& lane);
    bool isOver(const Lane& lane) const;
    void followPeck(const Lane& lane);

    std::vector<ng::RefPtr<Egg>> eggs;
    std::vector<Lane> lanes;
    // A peck is an invisible box: a faint square shows where it is.
    ng::Sprite* peckMarker = nullptr;
};

}  // namespace nestguard

/*
 * Lays out monsters, eggs and shots in captioned rows on one screen, without a battle around them.
 * `init` registers the skeleton files, builds the rows and only then schedules `update`, which
 * relies on the lanes and the peck marker being there. Monsters and eggs are placed once; shots
 * are described as lanes and first fired by `update`, which replaces each one when it is over. The
 * layer passes itself to the monsters and eggs it creates, and answers their requests for new
 * enemies with none.
 */
#include "game/battle/UnitGallery.h"

#include <algorithm>
#include <array>

#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureAnimation.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/base/Color3B.h"
#include "engine/base/Create.h"
#include "engine/director/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/foundation/DataTables.h"
#include "game/foundation/GameFont.h"
#include "game/foundation/ScreenFactory.h"
#include "game/foundation/WeaponType.h"
#include "game/units/Bullet.h"
#include "game/units/Egg.h"
#include "game/units/Enemy.h"
#include "game/units/UnitSkeletonFiles.h"

namespace nestguard {

namespace {

// The first chapter's battle background.
constexpr int kBackgroundLevel = 1;

constexpr float kTitleSize = 18;
constexpr int kCaptionZOrder = 100;
constexpr ng::Vec2 kTitleAt{568, 622};

struct MonsterEntry {
    EnemyType type;
    const char* caption;
    const char* movement;  // played on the skeleton; nullptr for the kinds without one
};
constexpr std::array<MonsterEntry, 8> kMonsters = {{
    {EnemyType::Ghost, "1 ghost", "move"},
    {EnemyType::Spider, "2 spider", "move"},
    {EnemyType::Chomper, "3 chomper", "move"},
    {EnemyType::Slime, "4 slime", nullptr},
    {EnemyType::ThreadSpider, "5 thread spider", "stand"},
    {EnemyType::SpiderEgg, "6 spider egg", "idle"},
    {EnemyType::Ball, "7 ball", nullptr},
    {EnemyType::Bull, "8 bull", "move"},
}};
// Each monster is shrunk (never enlarged beyond kMonsterMaxScale) to fit its cell's box,
// standing on the row's baseline.
constexpr ng::Size kMonsterFit{110, 140};
// Caps the enlargement of small monsters: one of 50 by 50 points could grow 2.2 times to fill the
// box but stops at 1.5, while one of 220 by 200 is halved by its width.
constexpr float kMonsterMaxScale = 1.5f;
constexpr float kMonsterBaseline = 445;
constexpr float kMonsterCaptionY = 428;
constexpr int kMonsterHp = 100;

// Indexed by the weapon's number, so the order has to follow the values of `WeaponType`.
constexpr std::array<const char*, kWeaponCount> kWeaponCaptions = {
    "0 basic", "1 shotgun", "2 machine gun", "3 rocket", "4 lazer"};
constexpr int kEggLevel = 1;
constexpr float kEggBaseline = 285;
// Eggs are not measured as monsters are: their position is simply put this far above the baseline,
// at 285 + 40 = 325.
constexpr float kEggHalfHeight = 40;
constexpr float kEggCaptionY = 268;
// Drawn in front of the light and shadow that a standing egg puts under itself (4 and 5).
constexpr int kEggZOrder = 14;

// The shots fly at a walking pace so that the eye can follow them.
constexpr float kShotSpeed = 60;
// Points a projectile flies along its track before the next one is fired.
constexpr float kTrackLength = 100;
// From muzzle to target, about 114 points long. That is more than `kTrackLength`, so a projectile
// is replaced before it gets to its target.
constexpr ng::Vec2 kTrackDirection{110, 30};
constexpr float kShotRowY = 175;
constexpr float kShotCaptionY = 128;
constexpr std::array<BulletType, 5> kProjectileLanes = {
    BulletType::MachineGunShot, BulletType::ShotgunPellet, BulletType::Peck,
    BulletType::ShotgunSkillPellet, BulletType::MachineGunSkillShot};
// Five lanes of 166 points each; the row ends short of the blast, which stands further right at x
// 985.
constexpr float kProjectileRowWidth = 830;
constexpr ng::Vec2 kBlastAt{985, 185};
constexpr ng::Vec2 kBlastCaptionAt{850, kShotCaptionY};
constexpr ng::Vec2 kBeamMuzzle{1120, 80};
constexpr ng::Vec2 kBeamCaptionAt{1060, 100};
constexpr ng::Vec2 kSkillBeamCentre{568, 30};
constexpr ng::Vec2 kSkillBeamCaptionAt{568, 30};
constexpr int kPeckRadius = 50;
constexpr std::uint8_t kPeckMarkerOpacity = 110;
constexpr const char* kPeckMarkerPicture = "white2.png";

// The numbers in these texts are the shot numbers 0-7 that the gallery's title refers to.
const char* shotCaption(BulletType type) {
    switch (type) {
        case BulletType::MachineGunShot:
            return "0 machine-gun shot";
        case BulletType::ShotgunPellet:
            return "1 shotgun pellet";
        case BulletType::Blast:
            return "2 rocket blast";
        case BulletType::LazerBeam:
            return "3 lazer beam";
        case BulletType::Peck:
            return "4 peck (its box)";
        case BulletType::SkillLazerBeam:
            return "5 skill lazer beam";
        case BulletType::ShotgunSkillPellet:
            return "6 skill pellet";
        case BulletType::MachineGunSkillShot:
            return "7 skill shot";
    }
    // Reached only by a value that has no case above.
    return "";
}

// The battle's depth of each kind of shot.
int shotZOrder(BulletType type) {
    switch (type) {
        case BulletType::MachineGunShot:
            return 6;
        case BulletType::ShotgunPellet:
            return 7;
        case BulletType::LazerBeam:
            return 8;
        // Puts the blast, the peck and all skill shots in front of the eggs at 14, while the kinds
        // listed above pass behind them.
        default:
            return 30;
    }
}

// Scales `unit` by `factor`, keeping a mirrored unit mirrored.
void scaleUnit(ng::Node* unit, float factor) {
    unit->setScale(unit->getScaleX() * factor, unit->getScaleY() * factor);
}

// Moves `unit` so that its box is centred on `centreX` and stands on `baseline`.
void standUnit(ng::Node* unit, float centreX, float baseline) {
    ng::Rect box = unit->getBoundingBox();
    // Shifts by the difference between the wanted and the measured box, so the unit's anchor does
    // not matter. A box with its middle at x 80 and its bottom at 430, wanted at 71 and 445, moves
    // the unit by (-9, 15). The box must already have its final scale.
    unit->setPosition(unit->getPosition() +
                      ng::Vec2{centreX - box.getMidX(), baseline - box.getMinY()});
}

}  // namespace

ng::Scene* UnitGallery::createScene() {
    return createSceneWith<UnitGallery>();
}

UnitGallery* UnitGallery::create() {
    return ng::createInitialized<UnitGallery>();
}

UnitGallery::UnitGallery() = default;

bool UnitGallery::init() {
    if (!ng::Layer::init()) {
        return false;
    }
    // Comes ahead of the rows because the units' skeletons are looked up among the files
    // registered here.
    preloadUnitFiles();
    addBackground();
    addCaption("Units: monsters 1-8, eggs 0-4 plain and powered up (+), shots 0-7", kTitleAt,
               kTitleSize);
    addMonsters();
    addEggs();
    addShots();
    scheduleUpdate();
    return true;
}

void UnitGallery::preloadUnitFiles() {
    for (const char* file : kUnitSkeletonFiles) {
        ng::ArmatureDataManager::getInstance()->addArmatureFileInfo(file);
    }
}

void UnitGallery::addBackground() {
    std::string file = DataTables::getInstance()->getGameSceneBgFileName(kBackgroundLevel);
    ng::Size visible = ng::Director::getInstance()->getVisibleSize();
    ng::Sprite* background = ng::Sprite::create(file);
    background->setPosition(visible.width / 2, visible.height / 2);
    addChild(background, 0);
}

void UnitGallery::addCaption(const std::string& text, ng::Vec2 at, float fontSize) {
    ng::Label* caption = ng::Label::createWithSystemFont(text, kGameFont, fontSize);
    caption->setPosition(at);
    // A dark copy one point down and right, behind the text, keeps it readable on any
    // background.
    ng::Label* shadow = ng::Label::createWithSystemFont(text, kGameFont, fontSize);
    shadow->setColor(ng::Color3B{0, 0, 0});
    ng::Size size = caption->getContentSize();
    // The shadow is a child, so its position counts from the caption's lower-left corner: for a
    // caption of 80 by 16 points it is centred at (41, 7). The negative order passed to `addChild`
    // draws it behind its parent.
    shadow->setPosition(size.width / 2 + 1, size.height / 2 - 1);
    caption->addChild(shadow, -1);
    addChild(caption, kCaptionZOrder);
}

void UnitGallery::addMonsters() {
    float cell = ng::Director::getInstance()->getVisibleSize().width / kMonsters.size();
    for (std::size_t i = 0; i < kMonsters.size(); ++i) {
        const MonsterEntry& entry = kMonsters[i];
        // Centres depend on the index alone, so a monster that could not be created leaves its
        // cell empty and the others stay in place. On a screen 1136 points wide a cell is 142
        // points and the first centre lies at 71.
        float centreX = cell * (static_cast<float>(i) + 0.5f);
        ng::Vec2 at{centreX, kMonsterBaseline};
        Enemy* monster = Enemy::create(entry.type, kMonsterHp, 0, at, at, this);
        if (monster == nullptr) {
            continue;
        }
        ng::Size size = monster->getContentSize();
        if (size.width > 0 && size.height > 0) {
            scaleUnit(monster, std::min({kMonsterFit.width / size.width,
                                         kMonsterFit.height / size.height, kMonsterMaxScale}));
        }
        // Has to follow the scaling, which changes the box that `standUnit` measures.
        standUnit(monster, centreX, kMonsterBaseline);
        // Both tests are needed: a kind may have no skeleton, and a null movement must not be
        // passed to `play`.
        if (ng::Armature* skeleton = monster->getSkeleton(); skeleton && entry.movement) {
            skeleton->getAnimation()->play(entry.movement);
        }
        addChild(monster, 10);
        addCaption(entry.caption, {centreX, kMonsterCaptionY});
    }
}

void UnitGallery::addEggs() {
    float cell = ng::Director::getInstance()->getVisibleSize().width / (2 * kWeaponCount);
    // One row holds every weapon twice, first plain and then powered up. With five weapons slot 7
    // is weapon 7 % 5 = 2 in its powered form, captioned "2 machine gun +".
    for (int slot = 0; slot < 2 * kWeaponCount; ++slot) {
        int weapon = slot % kWeaponCount;
        bool powered = slot >= kWeaponCount;
        float centreX = cell * (static_cast<float>(slot) + 0.5f);
        ng::Vec2 at{centreX, kEggBaseline + kEggHalfHeight};
        Egg* egg = Egg::create(static_cast<WeaponType>(weapon), kEggLevel, at, at, this);
        if (egg == nullptr) {
            continue;
        }
        addChild(egg, kEggZOrder);
        if (powered) {
            // The game's own path to the powered-up look (the basic weapon has none).
            egg->setEnergyFull();
        }
        // `update` steps the eggs through this list, so an egg missing from it would not be
        // advanced by the gallery.
        eggs.emplace_back(egg);
        std::string caption = kWeaponCaptions[static_cast<std::size_t>(weapon)];
        addCaption(powered ? caption + " +" : caption, {centreX, kEggCaptionY});
    }
}

void UnitGallery::addShots() {
    float cell = kProjectileRowWidth / kProjectileLanes.size();
    for (std::size_t i = 0; i < kProjectileLanes.size(); ++i) {
        float left = cell * static_cast<float>(i);
        // Starting half the rise below the row centres the track on it: the third lane has its
        // left edge at 332 and runs from (357, 160) to (467, 190). The bullet field stays empty
        // until the first `update`.
        ng::Vec2 muzzle{left + 25, kShotRowY - kTrackDirection.y / 2};
        lanes.push_back({kProjectileLanes[i], muzzle, muzzle + kTrackDirection, kPeckRadius, {}});
        addCaption(shotCaption(kProjectileLanes[i]), {left + cell / 2, kShotCaptionY});
    }
    DataTables* resources = DataTables::getInstance();
    int blastRadius = resources->getWeapon(static_cast<int>(WeaponType::Rocket), kEggLevel).radius;
    WeaponMessage lazer = resources->getWeapon(static_cast<int>(WeaponType::Lazer), kEggLevel);
    // Muzzle and target coincide, as the blast stays where it is put.
    lanes.push_back({BulletType::Blast, kBlastAt, kBlastAt, blastRadius, {}});
    addCaption(shotCaption(BulletType::Blast), kBlastCaptionAt);
    // The target shares the muzzle's height, which aims the beam level to the left edge.
    lanes.push_back({BulletType::LazerBeam, kBeamMuzzle, {0, kBeamMuzzle.y}, lazer.radius, {}});
    addCaption(shotCaption(BulletType::LazerBeam), kBeamCaptionAt);
    // Only the direction counts in this target: one point to the right makes the beam horizontal.
    lanes.push_back({BulletType::SkillLazerBeam,
                     kSkillBeamCentre,
                     kSkillBeamCentre + ng::Vec2{1, 0},
                     lazer.skillRadius,
                     {}});
    addCaption(shotCaption(BulletType::SkillLazerBeam), kSkillBeamCaptionAt);

    peckMarker = ng::Sprite::create(kPeckMarkerPicture);
    peckMarker->setOpacity(kPeckMarkerOpacity);
    // Hidden until `followPeck` has fitted it to a peck, so it does not show at its raw size.
    peckMarker->setVisible(false);
    addChild(peckMarker, shotZOrder(BulletType::Peck) - 1);
}

void UnitGallery::update(float dt) {
    for (const ng::RefPtr<Egg>& egg : eggs) {
        egg->update(dt);
    }
    for (Lane& lane : lanes) {
        // A lane without a bullet counts as over, so this also fires the first shot and gives the
        // lines below a bullet to work on.
        if (isOver(lane)) {
            fire(lane);
        }
        lane.bullet->update(dt);
        if (lane.type == BulletType::Peck) {
            // Runs after the bullet's own step, so the marker shows the box of this frame and not
            // of the last one.
            followPeck(lane);
        }
    }
}

bool UnitGallery::isOver(const Lane& lane) const {
    if (!lane.bullet || lane.bullet->getStatus() == BulletStatus::Dead) {
        return true;
    }
    // Kinds that `isProjectile` rejects are not measured by distance; they stay until their status
    // is Dead. At 60 points per second a projectile covers the 100 points in about 1.7 s.
    return isProjectile(lane.type) &&
           lane.bullet->getPosition().distance(lane.muzzle) >= kTrackLength;
}

void UnitGallery::fire(Lane& lane) {
    if (lane.bullet) {
        // The layer holds the old bullet as a child, so overwriting the lane's reference alone
        // would leave it on the screen.
        lane.bullet->removeFromParent();
    }
    lane.bullet =
        Bullet::create(lane.type, 0, kShotSpeed, lane.muzzle, lane.target, nullptr, lane.radius);
    addChild(lane.bullet.get(), shotZOrder(lane.type));
}

void UnitGallery::followPeck(const Lane& lane) {
    ng::Size markerSize = peckMarker->getContentSize();
    ng::Rect box = lane.bullet->getBoundingBox();
    // Guards the divisions below; a picture without a size leaves the marker hidden.
    if (markerSize.width <= 0 || markerSize.height <= 0) {
        return;
    }
    // Stretches each axis on its own: a picture of 4 by 4 points over a box of 100 by 60 is scaled
    // by 25 and 15.
    peckMarker->setScale(box.size.width / markerSize.width, box.size.height / markerSize.height);
    peckMarker->setPosition(box.getMidX(), box.getMidY());
    peckMarker->setVisible(lane.bullet->isVisible());
}

// Both creation calls return null, so a unit asking for another monster adds nothing to the fixed
// rows. Callers have to cope with getting none.
Enemy* UnitGallery::createEnemyWithMsg(const LevelMessage&, bool, ng::Vec2, bool) {
    return nullptr;
}

Enemy* UnitGallery::createEnemy(int, int, float, ng::Vec2, ng::Vec2, int, bool) {
    return nullptr;
}

}  // namespace nestguard

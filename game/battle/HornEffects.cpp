#include "game/battle/HornEffects.h"

#include <cmath>
#include <utility>

#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/FadeOut.h"
#include "engine/action/MoveBy.h"
#include "engine/action/RemoveSelf.h"
#include "engine/action/Sequence.h"
#include "engine/action/Spawn.h"
#include "engine/base/EventLog.h"
#include "engine/base/RandomSource.h"
#include "engine/effect/EffectAnimation.h"
#include "engine/effect/EffectReader.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "game/battle/BattleState.h"
#include "game/battle/CollisionSystem.h"
#include "game/battle/DarkCover.h"
#include "game/battle/UnitRoster.h"
#include "game/battle/WaveScheduler.h"
#include "game/foundation/PlayerProfile.h"
#include "game/foundation/PlayerSettings.h"
#include "game/foundation/WeaponType.h"
#include "game/units/BattleField.h"
#include "game/units/Egg.h"

namespace nestguard {

namespace {

// The values are positions in the horn row, and an item id is `ItemId::kFirstHorn` plus the
// position, so kIce, at 2, is item 103. Reordering them would tie an icon and its stock to another
// effect.
enum Horn { kSummon, kFire, kIce, kLight, kBright };

constexpr const char* kThunderTimer = "thunder";
// Snow flakes: half size and up, in tenths; they drift sideways by up to this much either way.
constexpr float kSnowBaseScale = 0.5f;
// A draw of 0 steps gives scale 0.5, a draw of 9 gives 0.5 + 9 * 0.1 = 1.4.
constexpr int kSnowScaleSteps = 10;
constexpr float kSnowScaleStep = 0.1f;
constexpr int kSnowDrift = 400;

}  // namespace

HornEffects::HornEffects(BattleState& state, UnitRoster& roster, WaveScheduler& waves,
                         CollisionSystem& collisions, DarkCover& dark, PlayerProfile& profile,
                         BattleField& battle, ng::Node& scene, ng::Rect field)
    : state(state),
      roster(roster),
      waves(waves),
      collisions(collisions),
      dark(dark),
      profile(profile),
      battle(battle),
      scene(scene),
      field(field) {}

// Checks the range and whether the effect can act, but neither `hornUsable` nor the stock, so the
// caller must already have picked a usable horn.
void HornEffects::useBugle(int index) {
    if (index < 0 || index >= BattleState::kHornCount || !canTakeEffect(index)) {
        return;
    }
    ng::EventLog::getInstance().emit("horn", {{"id", ItemId::kFirstHorn + index}});
    takeEffect(index);
    spend(index);
}

// Fire, light and bright pass unconditionally; fire blown with no egg on the field is therefore
// spent with nothing to fill.
bool HornEffects::canTakeEffect(int index) const {
    switch (index) {
        case kSummon:
            return !roster.getFreeHoles().empty();
        case kIce:
            // One ice at a time: a second would end the first one's slowing early.
            return state.clocks.timeScale == 1.0f;
        default:
            return true;
    }
}

void HornEffects::takeEffect(int index) {
    switch (index) {
        case kSummon:
            summon();
            break;
        case kFire:
            fillEnergy();
            break;
        case kIce:
            freeze();
            break;
        case kLight:
            thunder();
            break;
        case kBright:
            brighten();
            break;
        default:
            break;
    }
}

// Written at once, so that a horn blown in a battle that is then lost stays spent.
void HornEffects::spend(int index) {
    state.hornCounts[index] -= 1;
    profile.setHornNumber(ItemId::kFirstHorn + index, state.hornCounts[index]);
    removeBugle(index);
    // Cleared at once because `removeBugle` clears it only when the fade ends, or not at all when
    // there is no icon; until then a touch could blow the horn again.
    state.hornUsable[index] = false;
}

void HornEffects::removeBugle(int index) {
    ng::Sprite* icon = state.hornIcons[index].get();
    if (icon == nullptr) {
        return;
    }
    icon->runAction(
        ng::Sequence::create(ng::Spawn::create(ng::FadeOut::create(kIconLeaveTime),
                                               ng::MoveBy::create(kIconLeaveTime, {0, kIconRise})),
                             ng::CallFunc::create([this, index] {
                                 state.hornUsable[index] = false;
                                 state.hornIcons[index].reset();
                             }),
                             ng::RemoveSelf::create()));
    // Blowing horn 2 moves icons 3 and 4 left by 100 points. An icon that is spent, missing or
    // still sliding is skipped, and the flag set back at the end of the slide makes the others
    // touchable again.
    for (int later = index + 1; later < BattleState::kHornCount; ++later) {
        ng::Sprite* next = state.hornIcons[later].get();
        if (!state.hornUsable[later] || next == nullptr) {
            continue;
        }
        state.hornUsable[later] = false;
        next->runAction(ng::Sequence::create(
            ng::MoveBy::create(kIconLeaveTime, {-kIconSpacing, 0}),
            ng::CallFunc::create([this, later] { state.hornUsable[later] = true; })));
    }
}

void HornEffects::summon() {
    roster.createEquippedEgg();
}

// Reaches the eggs in the roster at this moment; one summoned later starts with its own energy.
void HornEffects::fillEnergy() {
    for (const ng::RefPtr<Egg>& egg : roster.getEggs()) {
        egg->setEnergyFull();
    }
}

void HornEffects::freeze() {
    // `canTakeEffect` compares this scale with exactly 1.0f to tell whether ice is acting, so the
    // delayed end must assign that value back rather than multiply up to it.
    state.clocks.timeScale = kIceScale;
    waves.setEnemySpeedScale(kIceScale);
    state.iceOverlay->setVisible(true);
    dark.lift();
    letSnowFall();
    afterDelay(kIceTime, [this] {
        waves.setEnemySpeedScale(1.0f);
        state.clocks.timeScale = 1.0f;
        state.iceOverlay->setVisible(false);
        dark.lower();
    });
}

void HornEffects::letSnowFall() {
    int width = static_cast<int>(field.size.width);
    int height = static_cast<int>(field.size.height);
    for (int flake = 0; flake < kSnowFlakes; ++flake) {
        play("icefrozen");
        ng::Sprite* snow = ng::Sprite::create("snow.png");
        // Drawn in this order, whatever the order the arguments are evaluated in.
        float x = static_cast<float>(battle.getRandom().below(width));
        float y = static_cast<float>(battle.getRandom().below(2 * height));
        snow->setPosition(field.origin + ng::Vec2{x, y});
        snow->setScale(kSnowBaseScale +
                       static_cast<float>(battle.getRandom().below(kSnowScaleSteps)) *
                           kSnowScaleStep);
        scene.addChild(snow, kSnowZ);
        float drift = static_cast<float>(battle.getRandom().below(2 * kSnowDrift) - kSnowDrift);
        snow->runAction(
            ng::Sequence::create(ng::MoveBy::create(kIceTime, {drift, -static_cast<float>(height)}),
                                 ng::RemoveSelf::create()));
    }
}

void HornEffects::thunder() {
    // Under less flashing the field stays dark: its lighting up is the thunder's big flash.
    bool lifts = !PlayerSettings::isLessFlashing();
    if (lifts) {
        dark.lift();
    }
    strikesDone = 0;
    // The first strike comes one interval after the horn, the last at 3 s.
    scene.schedule([this](float dt) { thunderAttack(dt); }, kThunderInterval, kThunderStrikes - 1,
                   0, kThunderTimer);
    if (lifts) {
        afterDelay(kLightTime, [this] { dark.lower(); });
    }
}

// Every strike strikes, but under less flashing only so many bolts a second are drawn.
bool HornEffects::drawsBolt() {
    int strike = strikesDone++;
    if (!PlayerSettings::isLessFlashing()) {
        return true;
    }
    const int everyNth = static_cast<int>(
        std::ceil(1.0f / (kThunderInterval * PlayerSettings::kLessFlashingPerSecond)));
    return strike % everyNth == 0;
}

void HornEffects::thunderAttack(float /*dt*/) {
    // The result is settled once the battle ends; a bolt then would pay what nobody collects.
    if (state.ended) {
        return;
    }
    play("thunder");
    int width = static_cast<int>(field.size.width);
    int halfHeight = static_cast<int>(field.size.height / 2);
    float x = static_cast<float>(battle.getRandom().below(width));
    float y = static_cast<float>(battle.getRandom().below(halfHeight));
    ng::Rect struck{field.origin.x + x - kStrikeReach, field.origin.y + y - kStrikeReach,
                    kStrikeWidth, kStrikeHeight};
    // The bolt is drawn where it looks best, not over the area it strikes.
    float boltX = static_cast<float>(battle.getRandom().below(width));
    float boltY = static_cast<float>(battle.getRandom().below(kBoltRise) + halfHeight);
    ng::EffectAnimation* bolt =
        drawsBolt() ? ng::EffectReader::getInstance()->createEffect("lightning", &scene) : nullptr;
    if (bolt != nullptr) {
        bolt->setOpacity(PlayerSettings::flashOpacity());
        bolt->setAnchorPoint({0.5f, 0});
        bolt->setPosition(field.origin + ng::Vec2{boltX, boltY});
        scene.addChild(bolt, kLightningZ);
    }
    collisions.thunderStrike(struck, kThunderDamage);
}

// The field is lit whatever the settings (that is the horn's use); less flashing tones down only
// its glow.
void HornEffects::brighten() {
    dark.lift();
    state.glowOverlay->setOpacity(PlayerSettings::flashOpacity());
    state.glowOverlay->setVisible(true);
    afterDelay(kBrightTime, [this] {
        state.glowOverlay->setVisible(false);
        dark.lower();
    });
}

// Each call starts its own sequence, so overlapping horns end independently of each other. The
// callbacks passed in capture `this`, which must still be alive whenever the scene can run them.
void HornEffects::afterDelay(float seconds, std::function<void()> then) {
    scene.runAction(ng::Sequence::create(ng::DelayTime::create(seconds),
                                         ng::CallFunc::create(std::move(then))));
}

void HornEffects::play(const char* sound) {
    if (battle.isSoundOn()) {
        battle.playSound(sound);
    }
}

}  // namespace nestguard

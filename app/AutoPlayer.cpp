/*
 * Turns the state of a running battle into touches for one frame, in two layers. The planning
 * functions work on a FieldView, a plain snapshot, and call nothing in the running game; the
 * playing methods build that snapshot from the live scene and queue the resulting touches. In
 * playFrame the held fingers are updated before new shots are planned, because the plan depends on
 * which eggs are still held. Eggs and monsters are passed around as indices into the snapshot, and
 * shoot keeps parallel lists to get back to the live objects. Between frames only the held fingers
 * and a cache of shot damage survive.
 */
#include "app/AutoPlayer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "engine/director/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "game/battle/BattleGeometry.h"
#include "game/battle/GameScene.h"
#include "game/battle/TutorialGuide.h"
#include "game/battle/UnitRoster.h"
#include "game/foundation/DataTables.h"
#include "game/foundation/ScreenNavigator.h"
#include "game/foundation/WeaponMessage.h"
#include "game/units/Bullet.h"
#include "game/units/BulletType.h"
#include "game/units/Egg.h"
#include "game/units/Enemy.h"
#include "game/units/EnemyStatus.h"

namespace nestguard {

namespace {

using Field = AutoPlayer::FieldView;

// Steps tried along the line of fire when the first choice of a touch is not allowed.
constexpr float kAimStep = 8;
// How close a shot may pass an egg walking in, by weapon: projectiles (the egg's box, the
// shot's box and a machine gun's scatter), beams (three lines 50 points apart), the fan of a
// shotgun in degrees, and the blast of a rocket.
constexpr float kProjectileClearance = 90;
constexpr float kBeamClearance = 120;
// Only the laser has a limit to its reach in endangers; the shotgun and projectile tests ignore
// how far ahead the walking egg is.
constexpr float kBeamLength = 2100;
constexpr float kShotgunFanDegrees = 35;
// Turned into an angle in endangers, so a near egg widens the shotgun's danger zone more than a
// distant one.
constexpr float kEggHalfWidth = 60;
constexpr float kBlastClearance = 150;

// A negative `by` shrinks the box on each side: by -4, a box of 100 by 50 at (0, 0) becomes 92 by
// 42 at (4, 4).
ng::Rect grown(const ng::Rect& box, float by) {
    return {box.origin.x - by, box.origin.y - by, box.size.width + 2 * by,
            box.size.height + 2 * by};
}

ng::Rect innerScreen(const Field& field) {
    return grown(field.screen, -AutoPlayer::kScreenMargin);
}

// The screen is shrunk by its margin while the keep-out boxes are grown by theirs, so both margins
// work against the touch. With no keep-out boxes the screen alone decides.
bool isAllowedTouch(const Field& field, ng::Vec2 point) {
    if (!innerScreen(field).containsPoint(point)) {
        return false;
    }
    return std::none_of(field.keepOut.begin(), field.keepOut.end(), [&](const ng::Rect& box) {
        return grown(box, AutoPlayer::kKeepOutMargin).containsPoint(point);
    });
}

// How far one can go from `from` along the unit vector `dir` and stay inside `box`.
float reachInside(const ng::Rect& box, ng::Vec2 from, ng::Vec2 dir) {
    // Each axis lowers the reach to the edge it is heading for; an axis without movement sets no
    // limit. From x = 100 along (1, 0) in a box ending at x = 500 the reach is 400, and y does not
    // count.
    float reach = std::numeric_limits<float>::max();
    auto limit = [&reach](float start, float step, float low, float high) {
        if (step > 0) {
            reach = std::min(reach, (high - start) / step);
        } else if (step < 0) {
            reach = std::min(reach, (low - start) / step);
        }
    };
    limit(from.x, dir.x, box.getMinX(), box.getMaxX());
    limit(from.y, dir.y, box.getMinY(), box.getMaxY());
    // A start already past the edge it heads for gives a negative distance, which becomes 0, so
    // aimAlong rejects it as too short.
    return std::max(reach, 0.0f);
}

// A fainted egg counts here although it cannot shoot: rankThreats uses this to decide what needs
// protecting, while planShots accepts only Ready eggs as shooters.
bool canBeCaught(EggStatus status) {
    return status == EggStatus::Ready || status == EggStatus::Fainted;
}

// Eggs closer to the centre than the danger radius are left out, so a newcomer about to settle
// does not block the fire of the others.
bool isWalkingIn(const Field& field, const AutoPlayer::EggView& egg) {
    bool walking = egg.status == EggStatus::Created || egg.status == EggStatus::Walking;
    return walking && egg.position.distance(field.homeCentre) >= AutoPlayer::kWalkerDangerRadius;
}

// True when a shot of `weapon` from `from` toward `aim` could strike the egg at `walker`.
bool endangers(WeaponType weapon, ng::Vec2 from, ng::Vec2 aim, ng::Vec2 walker) {
    // A rocket does its damage where it lands, so only the distance from the aimed point counts,
    // not the line of flight.
    if (weapon == WeaponType::Rocket) {
        return aim.distance(walker) < kBlastClearance;
    }
    // Splits the way to the walker into a part along the line of fire and a part across it. With a
    // unit `dir`, the dot product gives the first and the size of the cross product the second.
    ng::Vec2 dir = (aim - from).getNormalized();
    ng::Vec2 toWalker = walker - from;
    float along = toWalker.dot(dir);
    float aside = std::fabs(dir.cross(toWalker));
    if (along <= 0) {
        return false;  // behind the egg: nothing flies that way
    }
    switch (weapon) {
        case WeaponType::Lazer:
            return along < kBeamLength && aside < kBeamClearance;
        case WeaponType::Shotgun: {
            // The fan is compared by angle, widened by the angle the egg's half width fills. A
            // walker 200 ahead and 200 aside stands at 45 degrees, about 283 away; its half width
            // adds about 12, so the limit is 47 and it is in danger.
            float degrees = std::atan2(aside, along) * 180 / std::numbers::pi_v<float>;
            float halfWidth =
                std::atan2(kEggHalfWidth, toWalker.length()) * 180 / std::numbers::pi_v<float>;
            return degrees < kShotgunFanDegrees + halfWidth;
        }
        default:
            return aside < kProjectileClearance;
    }
}

// One walker in the line of fire is enough to veto the shot. The danger is measured from the
// shooter's own position, so the same aim may be fine for another egg.
bool endangersWalkers(const Field& field, const AutoPlayer::EggView& shooter, ng::Vec2 aim) {
    return std::any_of(field.eggs.begin(), field.eggs.end(), [&](const AutoPlayer::EggView& egg) {
        return isWalkingIn(field, egg) &&
               endangers(shooter.weapon, shooter.position, aim, egg.position);
    });
}

// The egg the field picks for a touch at `point`: the nearest that answers, the first of equals.
std::optional<std::size_t> answeringEgg(const Field& field, const std::vector<bool>& answering,
                                        ng::Vec2 point) {
    // Must choose the way the field does, since a touch carries only a point and not the egg meant
    // to answer it. The strict comparison keeps the first of equally near eggs; with none
    // answering the result is empty.
    std::optional<std::size_t> best;
    float bestDistance = std::numeric_limits<float>::max();
    for (std::size_t i = 0; i < field.eggs.size(); ++i) {
        float distance = field.eggs[i].position.distance(point);
        if (answering[i] && distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

// The touch that makes an egg fire at monster `m`, given who answers and who is held. Moving
// the touch out of the dead zone can hand it to another egg, so the choice is settled a few
// times over.
std::optional<AutoPlayer::Shot> planShotAt(const Field& field, const std::vector<bool>& answering,
                                           const std::vector<bool>& held, std::size_t m) {
    constexpr int kSettleRounds = 3;
    ng::Vec2 target = field.monsters[m].centre;
    // The first guess is the egg nearest to the monster itself. The aim is then worked out from
    // that egg, and the loop checks whether the same egg would still answer a touch there.
    std::optional<std::size_t> egg = answeringEgg(field, answering, target);
    for (int round = 0; egg && round < kSettleRounds; ++round) {
        const AutoPlayer::EggView& shooter = field.eggs[*egg];
        // A held egg would take the touch although its finger is already down, so this monster
        // gets no shot for now rather than one from a neighbour that would not answer.
        if (held[*egg]) {
            return std::nullopt;
        }
        std::optional<ng::Vec2> aim =
            AutoPlayer::aimAlong(field, shooter.position, target, shooter.weapon);
        if (!aim) {
            return std::nullopt;
        }
        std::optional<std::size_t> answering2 = answeringEgg(field, answering, *aim);
        // The plan stands only when the egg the aim was computed for also answers it. If egg A's
        // aim lies nearer to egg B, the next round aims from B; a pair that keeps swapping runs
        // out of rounds and yields no shot.
        if (answering2 == egg) {
            if (endangersWalkers(field, shooter, *aim)) {
                return std::nullopt;
            }
            return AutoPlayer::Shot{*egg, m, *aim};
        }
        egg = answering2;
    }
    return std::nullopt;
}

ng::Vec2 boxCentre(const ng::Node& node) {
    ng::Rect box = node.getBoundingBox();
    return {box.getMidX(), box.getMidY()};
}

// Accepts null, so a hold whose monster is gone can be tested without a separate check.
bool isWalking(const Enemy* monster) {
    return monster != nullptr && monster->getStatus() == EnemyStatus::Walking;
}

// The monster (index into `boxes`) a shot in flight will reach first, if any: a projectile that
// can still hit, flying on from where it is along its heading.
std::optional<std::size_t> firstInPath(const Bullet& bullet, const std::vector<ng::Rect>& boxes) {
    if (!isProjectile(bullet.getBulletType()) || !bullet.isWorking()) {
        return std::nullopt;
    }
    // The heading comes from birth point to target, while the search starts at the present
    // position, so monsters are matched against the rest of the flight.
    ng::Vec2 dir = (bullet.getTargetPosition() - bullet.getBornPosition()).getNormalized();
    ng::Vec2 at = bullet.getPosition();
    std::optional<std::size_t> first;
    float nearest = std::numeric_limits<float>::max();
    for (std::size_t m = 0; m < boxes.size(); ++m) {
        // Boxes the line misses have no entry. The smallest entry wins, so a shot's damage is
        // credited to one monster even when several stand in line.
        std::optional<float> entry = lineEntry(at, dir, boxes[m]);
        if (entry && *entry < nearest) {
            nearest = *entry;
            first = m;
        }
    }
    return first;
}

// The running scene's main layer when it is a `Screen`.
template <typename Screen>
Screen* runningScreen() {
    ng::Scene* scene = ng::Director::getInstance()->getRunningScene();
    if (scene == nullptr) {
        return nullptr;
    }
    // Looks at the scene's direct children only and returns the first of the wanted type, or null.
    for (ng::Node* child : scene->getChildren()) {
        if (auto* screen = dynamic_cast<Screen*>(child)) {
            return screen;
        }
    }
    return nullptr;
}

}  // namespace

// --- Planning ---

std::vector<std::size_t> AutoPlayer::rankThreats(const FieldView& field) {
    // Decides where distances start: with a catchable egg on the field the home centre is ignored,
    // otherwise it stands in for the eggs.
    bool anyCatchable = std::any_of(field.eggs.begin(), field.eggs.end(),
                                    [](const EggView& egg) { return canBeCaught(egg.status); });
    std::vector<float> closeness(field.monsters.size());
    for (std::size_t m = 0; m < field.monsters.size(); ++m) {
        ng::Vec2 centre = field.monsters[m].centre;
        float nearest =
            anyCatchable ? std::numeric_limits<float>::max() : centre.distance(field.homeCentre);
        // A monster is as urgent as its distance to the nearest catchable egg. With eggs 300 and
        // 120 away its closeness is 120, and it ranks before a monster whose nearest egg is 150
        // away.
        for (const EggView& egg : field.eggs) {
            if (canBeCaught(egg.status)) {
                nearest = std::min(nearest, centre.distance(egg.position));
            }
        }
        closeness[m] = nearest;
    }
    std::vector<std::size_t> order(field.monsters.size());
    for (std::size_t m = 0; m < order.size(); ++m) {
        order[m] = m;
    }
    // Sorts indices, not monsters, so the result still points into field.monsters. The stable sort
    // keeps equal distances in field order, which keeps the choice the same from run to run.
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return closeness[a] < closeness[b]; });
    return order;
}

std::optional<ng::Vec2> AutoPlayer::aimAlong(const FieldView& field, ng::Vec2 from, ng::Vec2 target,
                                             WeaponType weapon) {
    ng::Vec2 delta = target - from;
    float distance = delta.length();
    // Also prevents a division by zero just below when the monster stands on the egg.
    if (distance < 1) {
        return std::nullopt;  // no line to aim along
    }
    ng::Vec2 dir = delta / distance;
    float reach = reachInside(innerScreen(field), from, dir);
    if (reach < kMinAimDistance) {
        return std::nullopt;
    }
    // The check above guarantees that the lower bound does not exceed the upper one, as std::clamp
    // requires. A target 50 away with a reach of 400 is touched at 90; one 600 away is touched at
    // 400.
    float first = std::clamp(distance, kMinAimDistance, reach);
    auto at = [&](float along) { return from + dir * along; };
    if (isAllowedTouch(field, at(first))) {
        return at(first);
    }
    if (weapon == WeaponType::Rocket) {
        return std::nullopt;  // a blast elsewhere would miss
    }
    // Steps back toward the egg first, down to the minimum distance, and only then out beyond the
    // first choice. Either way the point stays on the same line, so the shot keeps its direction.
    for (float along = first - kAimStep; along >= kMinAimDistance; along -= kAimStep) {
        if (isAllowedTouch(field, at(along))) {
            return at(along);
        }
    }
    for (float along = first + kAimStep; along <= reach; along += kAimStep) {
        if (isAllowedTouch(field, at(along))) {
            return at(along);
        }
    }
    return std::nullopt;
}

std::vector<AutoPlayer::Shot> AutoPlayer::planShots(const FieldView& field) {
    std::vector<bool> answering(field.eggs.size());
    std::vector<bool> held(field.eggs.size());
    for (std::size_t i = 0; i < field.eggs.size(); ++i) {
        const EggView& egg = field.eggs[i];
        // Answering and held are tracked apart because a pressed machine gun still attracts
        // touches: it has to take part in the nearest-egg choice even though it gets no new shot.
        answering[i] = egg.canFire && egg.status == EggStatus::Ready;
        held[i] = egg.held;
    }
    std::vector<int> incoming(field.monsters.size());
    for (std::size_t m = 0; m < field.monsters.size(); ++m) {
        incoming[m] = field.monsters[m].incoming;
    }
    std::vector<std::size_t> threats = rankThreats(field);
    std::vector<Shot> shots;
    // Each shot takes one egg out of play (a fired egg cools down, a pressed machine gun is
    // held), so this ends.
    for (;;) {
        std::optional<Shot> shot;
        // Starts again from the most urgent monster after each planned shot, so fire stays on it
        // until the damage suffices. With 10 hit points and shots of 4, the incoming damage goes
        // 0, 4, 8, 12, so it gets three shots if enough eggs can take them.
        for (std::size_t m : threats) {
            if (incoming[m] < field.monsters[m].hp) {
                shot = planShotAt(field, answering, held, m);
            }
            if (shot) {
                break;
            }
        }
        if (!shot) {
            return shots;
        }
        const EggView& shooter = field.eggs[shot->egg];
        if (shooter.weapon == WeaponType::MachineGun) {
            held[shot->egg] = true;  // still answers touches while its burst runs
            // The whole burst is booked at once: a gun of damage 2 adds 10, so other eggs turn to
            // the next monster straight away.
            incoming[shot->monster] += shooter.damage * kBurstShots;
        } else {
            answering[shot->egg] = false;
            incoming[shot->monster] += shooter.damage;
        }
        shots.push_back(*shot);
    }
}

// --- Playing ---

ng::Rect AutoPlayer::screenBox(const ng::Node& node) {
    ng::Rect box = node.getBoundingBox();
    const ng::Node* parent = node.getParent();
    if (parent == nullptr) {
        return box;
    }
    // Two opposite corners are converted, then put in order, so the size stays positive even if
    // the parent's transform flips an axis.
    ng::Vec2 low = parent->convertToWorldSpace(box.origin);
    ng::Vec2 high = parent->convertToWorldSpace({box.getMaxX(), box.getMaxY()});
    float minX = std::min(low.x, high.x);
    float minY = std::min(low.y, high.y);
    return {minX, minY, std::fabs(high.x - low.x), std::fabs(high.y - low.y)};
}

void AutoPlayer::playFrame(ng::EventDispatcher& dispatcher) {
    using Screen = ScreenNavigator::Screen;
    const Screen showing = ScreenNavigator::current().showing();
    if (showing == Screen::Guide) {
        touchRing(*runningScreen<TutorialGuide>(), dispatcher);
        return;
    }
    if (showing != Screen::Battle) {
        return;  // another screen, or the pause dialog over the battle: wait
    }
    GameScene* battle = runningScreen<GameScene>();
    const BattleState& state = battle->getState();
    // Fingers are lifted here because no later step would do so while the battle takes no input;
    // liftAll does nothing once the list is empty.
    if (state.ended || !state.inputEnabled) {
        liftAll(dispatcher);
        return;
    }
    // Has to come before shoot: a gun released here is no longer marked as held, so it can be
    // pressed at a new monster in the same frame.
    updateHolds(dispatcher);
    shoot(*battle, dispatcher);
}

ng::Vec2 AutoPlayer::ringTouch(ng::Vec2 ring, ng::Size visible) {
    ng::Rect square = TutorialGuide::touchSquare(ring);
    ng::Rect reachable = grown({0, 0, visible.width, visible.height}, -kScreenMargin);
    // Nearest to the ring, within both the square and the screen; the ring itself when they do
    // not meet (nobody could close that guide).
    auto within = [](float value, float low1, float high1, float low2, float high2) {
        // Works on one axis at a time. For a ring at x = -20 with a square from -60 to 20 and a
        // screen margin of 4, the overlap runs from 4 to 20 and the touch goes to 4.
        float low = std::max(low1, low2);
        float high = std::min(high1, high2);
        return low <= high ? std::clamp(value, low, high) : value;
    };
    return {within(ring.x, square.getMinX(), square.getMaxX(), reachable.getMinX(),
                   reachable.getMaxX()),
            within(ring.y, square.getMinY(), square.getMaxY(), reachable.getMinY(),
                   reachable.getMaxY())};
}

void AutoPlayer::touchRing(const TutorialGuide& guide, ng::EventDispatcher& dispatcher) {
    if (guide.isClosed()) {
        return;  // its scene goes at the next frame
    }
    ng::Vec2 at = ringTouch(guide.getRingPoint(), ng::Director::getInstance()->getVisibleSize());
    dispatcher.queueTouch(ng::TouchPhase::Began, kTapId, at);
    dispatcher.queueTouch(ng::TouchPhase::Ended, kTapId, at);
}

void AutoPlayer::liftAll(ng::EventDispatcher& dispatcher) {
    for (const Hold& hold : holds_) {
        dispatcher.queueTouch(ng::TouchPhase::Ended, hold.id, hold.fingerAt);
    }
    holds_.clear();
}

void AutoPlayer::updateHolds(ng::EventDispatcher& dispatcher) {
    // The predicate does the work as well as the choosing: it queues the move or the lift for each
    // hold and returns true for those to forget.
    std::erase_if(holds_, [&](Hold& hold) {
        Egg* egg = hold.egg.get();
        Enemy* monster = hold.monster.get();
        bool firing = egg != nullptr && egg->getStatus() == EggStatus::Ready &&
                      egg->machineGunCanFire() && isWalking(monster);
        // The monster's box is read only while the gun is firing, since otherwise the pointer may
        // be null.
        ng::Vec2 drift = firing ? boxCentre(*monster) - hold.monsterAt : ng::Vec2{};
        // The finger shifts as far as the monster has since the press: 10 points to the right
        // moves it 10 to the right. Beyond kReaimDistance the hold is dropped, and shoot can press
        // again with a fresh aim.
        ng::Vec2 finger = hold.pressedAt + drift;
        bool keep = firing && drift.length() <= kReaimDistance;
        if (!keep) {
            dispatcher.queueTouch(ng::TouchPhase::Ended, hold.id, hold.fingerAt);
            return true;
        }
        if (finger != hold.fingerAt) {
            hold.fingerAt = finger;
            dispatcher.queueTouch(ng::TouchPhase::Moved, hold.id, finger);
        }
        return false;
    });
}

bool AutoPlayer::canBeSeen(GameScene& battle, const Enemy& monster) {
    if (!monster.isVisible()) {
        return false;
    }
    ng::Node* dark = battle.getState().darkOverlay.get();
    // Draw order decides: a monster with a z order equal to or above the overlay's counts as lit,
    // wherever it stands.
    bool inTheDark =
        dark != nullptr && dark->isVisible() && monster.getLocalZOrder() < dark->getLocalZOrder();
    return !inTheDark ||
           boxCentre(monster).distance(battle.getRoster().getHomeCentre()) <= kDarkSightRadius;
}

int AutoPlayer::shotDamage(const Egg& egg) {
    if (egg.getWeaponType() == WeaponType::Normal) {
        return Bullet::kPeckDamage;
    }
    // The level is part of the key, so an egg with a higher level gets its own entry instead of
    // the damage of the lower one.
    std::pair<int, int> key{static_cast<int>(egg.getWeaponType()), egg.getLevel()};
    auto known = damages_.find(key);
    if (known == damages_.end()) {
        int damage = DataTables::getInstance()->getWeapon(key.first, key.second).normalAttack;
        known = damages_.emplace(key, damage).first;
    }
    return known->second;
}

// Builds the snapshot, plans on it and queues the touches. `eggs` runs parallel to field.eggs, and
// `monsters` and `boxes` to field.monsters; an entry added to one must be added to its partners,
// or a planned index would lead to the wrong unit.
void AutoPlayer::shoot(GameScene& battle, ng::EventDispatcher& dispatcher) {
    FieldView field;
    std::vector<Egg*> eggs;
    std::vector<Enemy*> monsters;
    std::vector<ng::Rect> boxes;
    const UnitRoster& roster = battle.getRoster();
    for (const ng::RefPtr<Egg>& egg : roster.getEggs()) {
        bool held = std::any_of(holds_.begin(), holds_.end(),
                                [&](const Hold& hold) { return hold.egg.get() == egg.get(); });
        field.eggs.push_back({egg->getPosition(), egg->getStatus(), egg->getWeaponType(),
                              egg->canFire(), held, shotDamage(*egg)});
        eggs.push_back(egg.get());
    }
    for (const ng::RefPtr<Enemy>& monster : roster.getEnemies()) {
        if (isWalking(monster.get()) && canBeSeen(battle, *monster)) {
            field.monsters.push_back({boxCentre(*monster), monster->getHp(), 0});
            monsters.push_back(monster.get());
            boxes.push_back(monster->getBoundingBox());
        }
    }
    // Runs after the monsters are collected, as firstInPath returns an index into `boxes`. A shot
    // whose path meets none of the visible monsters is not counted.
    for (const ng::RefPtr<Bullet>& bullet : roster.getBullets()) {
        if (std::optional<std::size_t> m = firstInPath(*bullet, boxes)) {
            field.monsters[*m].incoming += bullet->getDamage();
        }
    }
    const BattleState& state = battle.getState();
    for (const ng::RefPtr<ng::Sprite>& icon : state.hornIcons) {
        if (icon) {
            field.keepOut.push_back(screenBox(*icon));
        }
    }
    for (const ng::RefPtr<ng::Sprite>& button : {state.pauseButton, state.speedButton}) {
        if (button) {
            field.keepOut.push_back(screenBox(*button));
        }
    }
    ng::Size visible = ng::Director::getInstance()->getVisibleSize();
    field.screen = {0, 0, visible.width, visible.height};
    field.homeCentre = roster.getHomeCentre();

    for (const Shot& shot : planShots(field)) {
        if (field.eggs[shot.egg].weapon == WeaponType::MachineGun) {
            // The aim is stored twice: as the fixed point the burst started from and as the
            // finger's current place, which updateHolds moves. The monster's centre is kept to
            // measure its drift from.
            Hold hold{freeFingerId(),
                      ng::WeakHandle<Egg>(eggs[shot.egg]),
                      ng::WeakHandle<Enemy>(monsters[shot.monster]),
                      shot.aim,
                      shot.aim,
                      field.monsters[shot.monster].centre};
            dispatcher.queueTouch(ng::TouchPhase::Began, hold.id, shot.aim);
            // Must be stored before the next shot of this loop, because freeFingerId reads holds_
            // and would hand out the same id again.
            holds_.push_back(hold);
        } else {
            dispatcher.queueTouch(ng::TouchPhase::Began, kTapId, shot.aim);
            dispatcher.queueTouch(ng::TouchPhase::Ended, kTapId, shot.aim);
        }
    }
}

int AutoPlayer::freeFingerId() const {
    // Takes the lowest unused id above the tap finger: with 1 and 3 held it returns 2. Ids of
    // lifted fingers come back into use this way.
    int id = kTapId + 1;
    while (std::any_of(holds_.begin(), holds_.end(),
                       [id](const Hold& hold) { return hold.id == id; })) {
        ++id;
    }
    return id;
}

}  // namespace nestguard

#include "app/AutoPlayer.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/scene/Node.h"
#include "game/units/Egg.h"
#include "support/EngineTest.h"
#include "support/Vec2Near.h"

namespace nestguard {

namespace {

using Field = AutoPlayer::FieldView;
using EggView = AutoPlayer::EggView;
using Shot = AutoPlayer::Shot;
using ng::Vec2;

constexpr Vec2 kCentre{568, 340};

// The seven home holes around the centre, as the battle lays them out.
const std::vector<Vec2> kHoles = {kCentre,
                                  kCentre + Vec2{-50, 0},
                                  kCentre + Vec2{50, 0},
                                  kCentre + Vec2{-25, 50},
                                  kCentre + Vec2{25, 50},
                                  kCentre + Vec2{-25, -50},
                                  kCentre + Vec2{25, -50}};

EggView readyEgg(Vec2 at, WeaponType weapon = WeaponType::Normal) {
    return {at, EggStatus::Ready, weapon, true, false};
}

Field fieldWith(std::vector<EggView> eggs, std::vector<Vec2> monsters) {
    Field field;
    field.eggs = std::move(eggs);
    for (Vec2 centre : monsters) {
        field.monsters.push_back({centre});
    }
    field.homeCentre = kCentre;
    // Horn icons along the bottom left and the pause button in the top left corner.
    field.keepOut = {{20, 20, 60, 60}, {120, 20, 60, 60}, {0, 570, 70, 70}};
    return field;
}

bool allowed(const Field& field, Vec2 at) {
    if (at.x < AutoPlayer::kScreenMargin || at.y < AutoPlayer::kScreenMargin ||
        at.x > field.screen.getMaxX() - AutoPlayer::kScreenMargin ||
        at.y > field.screen.getMaxY() - AutoPlayer::kScreenMargin) {
        return false;
    }
    for (const ng::Rect& box : field.keepOut) {
        if (at.x >= box.getMinX() - AutoPlayer::kKeepOutMargin &&
            at.x <= box.getMaxX() + AutoPlayer::kKeepOutMargin &&
            at.y >= box.getMinY() - AutoPlayer::kKeepOutMargin &&
            at.y <= box.getMaxY() + AutoPlayer::kKeepOutMargin) {
            return false;
        }
    }
    return true;
}

// Plays the shots on the field's own rules, one after another: the nearest egg that is ready
// and can fire answers (the first of equals); a touch within 80 points of it does nothing; an
// egg that fired can no longer fire this frame, except a machine gun, which goes on answering.
// Returns "" when every shot is answered by its own egg, fires, and touches an allowed point;
// otherwise what went wrong.
std::string checkOnFieldRules(const Field& field, const std::vector<Shot>& shots) {
    std::vector<bool> answering;
    std::vector<bool> held;
    for (const EggView& egg : field.eggs) {
        answering.push_back(egg.status == EggStatus::Ready && egg.canFire);
        held.push_back(egg.held);
    }
    for (std::size_t s = 0; s < shots.size(); ++s) {
        const Shot& shot = shots[s];
        int nearest = -1;
        float best = 1e9f;
        for (std::size_t i = 0; i < field.eggs.size(); ++i) {
            float d = field.eggs[i].position.distance(shot.aim);
            if (answering[i] && d < best) {
                best = d;
                nearest = static_cast<int>(i);
            }
        }
        std::string which = "shot " + std::to_string(s) + ": ";
        if (nearest != static_cast<int>(shot.egg)) {
            return which + "answered by egg " + std::to_string(nearest) + ", not " +
                   std::to_string(shot.egg);
        }
        if (best < Egg::kDeadZone) {
            return which + "inside the dead zone";
        }
        if (held[shot.egg]) {
            return which + "re-aims a held machine gun";
        }
        if (!allowed(field, shot.aim)) {
            return which + "touches the screen edge or a keep-out box";
        }
        if (field.eggs[shot.egg].weapon == WeaponType::MachineGun) {
            held[shot.egg] = true;
        } else {
            answering[shot.egg] = false;
        }
    }
    return "";
}

// A guide is closed with a touch on its ring, or, near an edge, at the nearest point of the
// ring's square that a finger can reach.
TEST(AutoPlayerGuide, TouchesTheRingOrTheNearestPointOfItsSquareOnTheScreen) {
    const ng::Size screen{1136, 640};
    struct Case {
        Vec2 ring;
        Vec2 touch;
    };
    const Case cases[] = {
        {{300, 320}, {300, 320}},    // on the field
        {{0, 0}, {4, 4}},            // no monster: the corner
        {{-30, 300}, {4, 300}},      // a monster still coming in at the left
        {{1160, 660}, {1132, 636}},  // beyond the top right corner
        {{-200, 300}, {-200, 300}},  // the square lies off the screen: nothing better
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AutoPlayer::ringTouch(c.ring, screen), c.touch) << c.ring.x << ", " << c.ring.y;
    }
}

TEST(AutoPlayerThreats, TheMonsterClosestToACatchableEggComesFirst) {
    Field field = fieldWith(
        {readyEgg({300, 340}), {{900, 340}, EggStatus::Walking, WeaponType::Normal, false, false}},
        {{600, 340}, {450, 340}, {880, 340}, {150, 340}});
    // The walking egg at x 900 cannot be caught, so the monster next to it is not urgent.
    EXPECT_EQ(AutoPlayer::rankThreats(field), (std::vector<std::size_t>{1, 3, 0, 2}));

    // With no egg that can be caught, nearness to the holes' centre decides.
    field.eggs[0].status = EggStatus::Dying;
    EXPECT_EQ(AutoPlayer::rankThreats(field), (std::vector<std::size_t>{0, 1, 2, 3}));
}

TEST(AutoPlayerAim, TouchesTheMonsterOrTheNearestAllowedPointOnTheLineToIt) {
    Field field = fieldWith({}, {});
    const Vec2 egg = kCentre;
    struct Case {
        const char* what;
        Vec2 target;
        WeaponType weapon;
        std::optional<Vec2> aim;
    };
    const Case cases[] = {
        {"open field", {868, 340}, WeaponType::Normal, Vec2{868, 340}},
        {"inside the dead zone", {608, 340}, WeaponType::Normal, Vec2{658, 340}},
        {"a rocket inside the dead zone", {568, 300}, WeaponType::Rocket, Vec2{568, 250}},
        {"beyond the right edge", {1300, 340}, WeaponType::Lazer, Vec2{1132, 340}},
        {"beyond the top edge", {568, 900}, WeaponType::Shotgun, Vec2{568, 636}},
        {"on the egg itself", egg, WeaponType::Normal, std::nullopt},
    };
    for (const Case& c : cases) {
        std::optional<Vec2> aim = AutoPlayer::aimAlong(field, egg, c.target, c.weapon);
        ASSERT_EQ(aim.has_value(), c.aim.has_value()) << c.what;
        if (aim) {
            EXPECT_NEAR(aim->x, c.aim->x, 0.01) << c.what;
            EXPECT_NEAR(aim->y, c.aim->y, 0.01) << c.what;
        }
    }
}

TEST(AutoPlayerAim, AMonsterOnAHornIconIsShotAtFromJustOutsideTheIcon) {
    Field field = fieldWith({}, {});
    Vec2 egg = kCentre;
    Vec2 onIcon{50, 50};  // middle of the first horn icon
    std::optional<Vec2> aim = AutoPlayer::aimAlong(field, egg, onIcon, WeaponType::Normal);
    ASSERT_TRUE(aim);
    EXPECT_TRUE(allowed(field, *aim));
    // Still on the line from the egg to the monster, short of the icon, and not far short.
    Vec2 dir = (onIcon - egg).getNormalized();
    EXPECT_NEAR(std::fabs(dir.cross(*aim - egg)), 0, 0.01);
    EXPECT_LT(aim->distance(onIcon), 80);
    // A rocket blast lands where the finger touches, so a rocket does not shoot it at all.
    EXPECT_FALSE(AutoPlayer::aimAlong(field, egg, onIcon, WeaponType::Rocket));
}

TEST(AutoPlayerPlan, EveryEggThatCanFireShootsAndTheFieldAnswersEachTouchAsPlanned) {
    Field field = fieldWith({readyEgg(kHoles[0]),
                             readyEgg(kHoles[1]),
                             readyEgg(kHoles[2]),
                             {kHoles[3], EggStatus::Ready, WeaponType::Normal, false, false},
                             {kHoles[4], EggStatus::Fainted, WeaponType::Normal, true, false}},
                            {{200, 500}, {1000, 150}});
    std::vector<Shot> shots = AutoPlayer::planShots(field);
    EXPECT_EQ(shots.size(), 3u);  // eggs 0-2; egg 3 is cooling down, egg 4 fainted
    EXPECT_EQ(checkOnFieldRules(field, shots), "");
}

TEST(AutoPlayerPlan, EggsSpreadTheirFireOnceAMonsterHasDamageEnoughComing) {
    EggView left = readyEgg(kHoles[1]);
    EggView right = readyEgg(kHoles[2]);
    left.damage = right.damage = 100;
    // Monster 0 is nearer; one shot kills it.
    Field field = fieldWith({left, right}, {{700, 340}, {1000, 500}});
    field.monsters[0].hp = 100;
    field.monsters[1].hp = 300;
    std::vector<Shot> shots = AutoPlayer::planShots(field);
    ASSERT_EQ(shots.size(), 2u);
    EXPECT_EQ(shots[0].monster, 0u);
    EXPECT_EQ(shots[1].monster, 1u);
    EXPECT_EQ(checkOnFieldRules(field, shots), "");

    // With a shot already in flight at monster 0, both eggs go for monster 1.
    field.monsters[0].incoming = 100;
    shots = AutoPlayer::planShots(field);
    ASSERT_EQ(shots.size(), 2u);
    EXPECT_EQ(shots[0].monster, 1u);
    EXPECT_EQ(shots[1].monster, 1u);

    // Everything covered: nobody fires.
    field.monsters[1].incoming = 300;
    EXPECT_TRUE(AutoPlayer::planShots(field).empty());
}

TEST(AutoPlayerPlan, AMonsterAtTheEggIsShotFromOutsideTheDeadZone) {
    Field field = fieldWith({readyEgg(kHoles[0])}, {kCentre + Vec2{30, 10}});
    std::vector<Shot> shots = AutoPlayer::planShots(field);
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_GE(shots[0].aim.distance(kCentre), AutoPlayer::kMinAimDistance - 0.01);
    EXPECT_EQ(checkOnFieldRules(field, shots), "");
}

TEST(AutoPlayerPlan, AHeldMachineGunIsNeitherPressedAgainNorTakesAnotherEggsTouch) {
    EggView gun = readyEgg(kHoles[2], WeaponType::MachineGun);
    gun.held = true;
    // The monster is on the gun's side: any touch toward it is nearer the gun.
    Field field = fieldWith({readyEgg(kHoles[1]), gun}, {{1000, 340}});
    EXPECT_TRUE(AutoPlayer::planShots(field).empty());

    // On the other side the free egg shoots.
    field.monsters = {{{100, 340}}};
    std::vector<Shot> shots = AutoPlayer::planShots(field);
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(shots[0].egg, 0u);
    EXPECT_EQ(checkOnFieldRules(field, shots), "");
}

TEST(AutoPlayerPlan, AFreeMachineGunIsPressedOnceAndKeepsItsSideOfTheField) {
    Field field = fieldWith({readyEgg(kHoles[2], WeaponType::MachineGun), readyEgg(kHoles[1])},
                            {{1000, 340}, {980, 300}});
    std::vector<Shot> shots = AutoPlayer::planShots(field);
    // The gun takes the first touch; the second would land nearer the gun again.
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(shots[0].egg, 0u);
    EXPECT_EQ(checkOnFieldRules(field, shots), "");
}

TEST(AutoPlayerPlan, NoShotCrossesAnEggWalkingInFromTheEdge) {
    struct Case {
        const char* what;
        WeaponType weapon;
        Vec2 walker;
        bool blocked;
    };
    const Case cases[] = {
        {"in the line of fire", WeaponType::Normal, {900, 350}, true},
        {"behind the shooter", WeaponType::Normal, {200, 340}, false},
        {"well off the line", WeaponType::Normal, {900, 560}, false},
        {"near its hole (safe from shots)", WeaponType::Normal, kCentre + Vec2{150, 0}, false},
        {"inside a shotgun's fan", WeaponType::Shotgun, {900, 480}, true},
        {"beside a lazer beam", WeaponType::Lazer, {900, 440}, true},
        {"beside a rocket blast", WeaponType::Rocket, {1100, 440}, true},
        {"far from a rocket blast", WeaponType::Rocket, {800, 340}, false},
    };
    for (const Case& c : cases) {
        EggView walker{c.walker, EggStatus::Walking, WeaponType::Normal, false, false};
        Field field = fieldWith({readyEgg(kCentre, c.weapon), walker}, {{1100, 340}});
        EXPECT_EQ(AutoPlayer::planShots(field).empty(), c.blocked) << c.what;
    }
}

// Random fields: whatever the bot plans, the field answers every touch as planned, and a lone
// monster in the open with a free egg is always shot at.
TEST(AutoPlayerPlan, OnRandomFieldsEveryPlannedTouchIsAnsweredAsPlanned) {
    std::mt19937 random(20240501);
    auto uniform = [&](float low, float high) {
        return std::uniform_real_distribution<float>(low, high)(random);
    };
    auto chance = [&](double p) { return std::bernoulli_distribution(p)(random); };
    const EggStatus statuses[] = {EggStatus::Ready,   EggStatus::Ready,   EggStatus::Ready,
                                  EggStatus::Walking, EggStatus::Fainted, EggStatus::Dying};
    int shotsPlanned = 0;
    for (int round = 0; round < 500; ++round) {
        Field field = fieldWith({}, {});
        for (Vec2 hole : kHoles) {
            if (!chance(0.6)) {
                continue;
            }
            EggView egg;
            egg.status = statuses[random() % std::size(statuses)];
            egg.position =
                egg.status == EggStatus::Walking ? Vec2{uniform(0, 1136), uniform(0, 640)} : hole;
            egg.weapon = static_cast<WeaponType>(random() % kWeaponCount);
            egg.canFire = chance(0.7);
            egg.held = egg.weapon == WeaponType::MachineGun && chance(0.3);
            field.eggs.push_back(egg);
        }
        int monsters = static_cast<int>(random() % 7);
        for (int m = 0; m < monsters; ++m) {
            field.monsters.push_back({{uniform(-150, 1286), uniform(-150, 790)}});
        }
        std::vector<Shot> shots = AutoPlayer::planShots(field);
        shotsPlanned += static_cast<int>(shots.size());
        ASSERT_EQ(checkOnFieldRules(field, shots), "") << "round " << round;
    }
    EXPECT_GT(shotsPlanned, 300);  // the rounds do exercise shooting

    for (int round = 0; round < 200; ++round) {
        Vec2 monster{uniform(250, 1100), uniform(100, 600)};
        WeaponType weapon = static_cast<WeaponType>(random() % kWeaponCount);
        Field field = fieldWith({readyEgg(kHoles[random() % kHoles.size()], weapon)}, {monster});
        ASSERT_EQ(AutoPlayer::planShots(field).size(), 1u) << "round " << round;
    }
}

using AutoPlayerScreen = EngineTest;

// The pause button on a layer caught by a rocket's shake: the bot's keep-out box must be where
// the button's own touch test (the touch in its node space, inside its content) answers, not
// where the button stands while the layer is at rest.
TEST_F(AutoPlayerScreen, AButtonsKeepOutFollowsItsShakenLayer) {
    ng::Node* layer = ng::Node::create();
    ng::Node* button = ng::Node::create();
    button->setContentSize({72, 72});
    button->setAnchorPoint({-0.1f, 1.1f});
    button->setPosition(0, 640);
    layer->addChild(button);
    const ng::Size size = button->getContentSize();
    auto pressed = [&](Vec2 at) {
        return ng::Rect(0, 0, size.width, size.height)
            .containsPoint(button->convertToNodeSpace(at));
    };
    for (Vec2 shake : {Vec2{0, 0}, Vec2{15.1f, 8.5f}, Vec2{-18.2f, -10.2f}, Vec2{45.4f, 25.6f}}) {
        layer->setPosition(shake);
        ng::Rect box = AutoPlayer::screenBox(*button);
        EXPECT_THAT(box.origin, Vec2Near(ng::Vec2{7.2f, 560.8f} + shake, 0.01f)) << shake.x;
        for (float x = -10; x < 140; x += 3.7f) {
            for (float y = 520; y < 680; y += 3.7f) {
                ASSERT_EQ(box.containsPoint({x, y}), pressed({x, y}))
                    << "shake " << shake.x << " at " << x << ", " << y;
            }
        }
    }
    // The touch that paused a level-38 run: just outside the keep-out at rest, on the button
    // while the layer is shaken.
    layer->setPosition(15.1f, 8.5f);
    EXPECT_TRUE(pressed({94.1f, 610.5f}));
    Field field = fieldWith({}, {});
    field.keepOut = {AutoPlayer::screenBox(*button)};
    EXPECT_FALSE(allowed(field, {94.1f, 610.5f}));
}

}  // namespace

}  // namespace nestguard

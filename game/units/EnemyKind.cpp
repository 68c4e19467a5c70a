/*
 * Holds the fixed table of what sets the kinds of monster apart and finds a row by its type. The
 * row's place in the table is its type's value less one, so a lookup is a single index step with
 * no search. That only works while the rows keep the order of the enum, which a check at compile
 * time enforces.
 */
#include "game/units/EnemyKind.h"

#include <array>

namespace nestguard {

namespace {

using Body = EnemyKind::Body;
using Stride = EnemyKind::Stride;
using Escorts = EnemyKind::Escorts;
using Timer = EnemyKind::Timer;
using DeathFade = EnemyKind::DeathFade;
using DeathEnd = EnemyKind::DeathEnd;

// In EnemyType order, from Ghost (1) to Bull (8). What a row leaves out is the default of its
// field: nothing played, nothing special.
constexpr std::array<EnemyKind, 8> kKinds{{
    {.type = EnemyType::Ghost,
     .skeleton = "guihun_zhengmian",
     .box = {256, 256},
     .skeletonAt = {128, 100},
     .eyeShine = true,
     .hitAnimation = true,
     .walkAnimation = "move",
     .attackAnimation = "attack",
     .deathShrink = 0.85f,
     .deathEnd = DeathEnd::Rise},
    {.type = EnemyType::Spider,
     .skeleton = "2",
     .box = {256, 200},
     .skeletonAt = {128, 0},
     .mirrors = true,
     .eyeShine = true,
     .hitAnimation = true,
     .walkAnimation = "move",
     .attackAnimation = "attack"},
    {.type = EnemyType::Chomper,
     .skeleton = "3",
     .box = {512, 600},
     .skeletonAt = {256, 100},
     .mirrors = true,
     .eyeShine = true,
     .hitAnimation = true,
     .walkAnimation = "move",
     .attackAnimation = "fight",
     .escorts = Escorts::SpatInTurn},
    {.type = EnemyType::Slime,
     .body = Body::SlimePicture,
     .box = {256, 200},
     .mirrors = true,
     .timer = Timer::Split,
     .deathFade = DeathFade::WholeMonster},
    {.type = EnemyType::ThreadSpider,
     .body = Body::SkeletonOnThread,
     .skeleton = "2",
     .box = {256, 200},
     .skeletonAt = {128, 0},
     .mirrors = true,
     .eyeShine = true,
     .hitAnimation = true,
     .walkAnimation = "stand",
     .attackAnimation = "attack",
     .deathEnd = DeathEnd::Wait},
    {.type = EnemyType::SpiderEgg,
     .skeleton = "6",
     .box = {50, 50},
     .skeletonAt = {25, 25},
     .standAnimation = "idle",
     .stride = Stride::Stands,
     .timer = Timer::Hatch,
     .deathFade = DeathFade::WholeMonster,
     .deathAnimation = "die",
     .deathEnd = DeathEnd::Wait},
    {.type = EnemyType::Ball,
     .body = Body::BallPicture,
     .mirrors = true,
     .stride = Stride::Jumps,
     .deathFade = DeathFade::WholeMonster},
    {.type = EnemyType::Bull,
     .skeleton = "xiniu",
     .box = {512, 600},
     .skeletonAt = {256, 100},
     .mirrors = true,
     .eyeShine = true,
     .walkAnimation = "move",
     .attackAnimation = "attack"},
}};

// Row 0 must hold type 1 and row 7 type 8. If two rows were swapped, find() would hand out another
// kind's row without any sign of it; with this check the build stops instead. A new kind needs its
// row at the matching place and a larger array size.
constexpr bool tableFollowsTheKinds() {
    for (std::size_t i = 0; i < kKinds.size(); ++i) {
        if (static_cast<std::size_t>(kKinds[i].type) != i + 1) {
            return false;
        }
    }
    return true;
}
static_assert(tableFollowsTheKinds(), "one row per kind, in EnemyType order");

}  // namespace

const EnemyKind* EnemyKind::find(EnemyType type) {
    // Type 1 gives index 0 and type 8 gives index 7. The index is unsigned, so type 0 wraps round
    // to the largest value and fails the same single comparison that rejects 9 and above. Callers
    // must be ready for null, as Enemy::create is.
    auto index = static_cast<std::size_t>(type) - 1;
    return index < kKinds.size() ? &kKinds[index] : nullptr;
}

}  // namespace nestguard

#include "game/foundation/EnemyActions.h"

#include "game/foundation/LevelMessage.h"

namespace nestguard {

// The special members live here because the escort list holds LevelMessage, which in turn
// holds paths: both types must be complete wherever the vector is copied or destroyed.
EnemyActions::EnemyActions() = default;

EnemyActions::EnemyActions(ng::Vec2 p, float s, ActionType t)
    : point(p),
      speed(s),
      type(t),
      health(0),
      diamond(-1),
      gold(-1),
      scale(-1.0f),
      distance(0),
      zorder(1) {}

EnemyActions::EnemyActions(const EnemyActions&) = default;
EnemyActions::EnemyActions(EnemyActions&&) noexcept = default;
EnemyActions& EnemyActions::operator=(const EnemyActions&) = default;
EnemyActions& EnemyActions::operator=(EnemyActions&&) noexcept = default;
EnemyActions::~EnemyActions() = default;

}  // namespace nestguard

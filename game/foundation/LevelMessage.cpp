#include "game/foundation/LevelMessage.h"

namespace nestguard {

// Out of line so that the recursive copy of a spawn tree (paths holding escorts holding paths)
// is compiled once, not in every unit that passes messages around.
LevelMessage::LevelMessage() = default;
LevelMessage::LevelMessage(const LevelMessage&) = default;
LevelMessage::LevelMessage(LevelMessage&&) noexcept = default;
LevelMessage& LevelMessage::operator=(const LevelMessage&) = default;
LevelMessage& LevelMessage::operator=(LevelMessage&&) noexcept = default;
LevelMessage::~LevelMessage() = default;

}  // namespace nestguard

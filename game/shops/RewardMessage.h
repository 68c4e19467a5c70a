#pragma once

#include <string>

#include "engine/base/Vec2.h"
#include "game/shops/ProductGrant.h"

namespace ng {
class Node;
}

namespace nestguard {

// The message that tells what a chest or a purchase gave: it pops up in the middle of the
// shelf, rises and fades. A weapon part paid in gold adds a second, yellow line saying why.
class RewardMessage {
public:
    static constexpr int kFontSize = 20;
    // How far the explanation stands above the message, besides the message's own height.
    static constexpr float kExplanationGap = 20;

    // Shows the message of `reward` on `shelf`, shifted by `offset` (design points).
    static void showLabel(ng::Node* shelf, const ProductGrant::Reward& reward, ng::Vec2 offset);

    // The message (UTF-8, in the player's language): "恭喜你获得：1个<weapon>零件！" for a part,
    // "恭喜你获得：1个<horn>！" for a horn, the diamonds or else the gold for code -1; empty for
    // anything else.
    static std::string text(const ProductGrant::Reward& reward);
};

}  // namespace nestguard

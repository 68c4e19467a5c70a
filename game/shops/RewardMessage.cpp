#include "game/shops/RewardMessage.h"

#include <cstdio>

#include "engine/base/Color3B.h"
#include "engine/director/Director.h"
#include "engine/scene/Node.h"
#include "game/foundation/C_font.h"
#include "game/foundation/DataTables.h"
#include "game/foundation/FloatingMessages.h"
#include "game/foundation/GbkMessages.h"
#include "game/foundation/WeaponType.h"

namespace nestguard {

namespace {

constexpr ng::Color3B kPartColor{255, 0, 9};
constexpr ng::Color3B kDiamondColor{0, 255, 255};

// `format` filled in while it and its arguments are still GBK, then converted.
template <typename... Args>
std::string fromGbk(const char* format, Args... args) {
    int length = std::snprintf(nullptr, 0, format, args...);
    std::string text(static_cast<std::size_t>(length > 0 ? length : 0), '\0');
    std::snprintf(text.data(), text.size() + 1, format, args...);
    C_font::gbktoutf(text);
    return text;
}

std::string fromGbk(const char* message) {
    std::string text = message;
    C_font::gbktoutf(text);
    return text;
}

std::string itemName(int code) {
    return DataTables::getInstance()->getWeapon(code, 1).name;
}

ng::Color3B colorOf(const ProductGrant::Reward& reward) {
    if (ItemId::isWeapon(reward.code)) {
        return kPartColor;
    }
    if (reward.code == -1) {
        return reward.diamonds != 0 ? kDiamondColor : ng::Color3B::kYellow;
    }
    return ng::Color3B::kGreen;
}

float heightOf(const std::string& text) {
    return FloatingMessages::floatingMessageSize(text, RewardMessage::kFontSize).height;
}

// The floating message of the game, at `at` in the shelf's space.
void floatAt(ng::Node* shelf, const std::string& text, ng::Color3B color, ng::Vec2 at) {
    ng::Size visible = ng::Director::getInstance()->getVisibleSize();
    FloatingMessages::getInstance()->showLabel(
        shelf, text, color, RewardMessage::kFontSize,
        at - ng::Vec2{visible.width / 2, visible.height / 2});
}

}  // namespace

std::string RewardMessage::text(const ProductGrant::Reward& reward) {
    if (ItemId::isWeapon(reward.code)) {
        return fromGbk(GbkMessages::kGotParts, 1, itemName(reward.code).c_str());
    }
    if (ItemId::isHorn(reward.code)) {
        return fromGbk(GbkMessages::kGotItems, 1, itemName(reward.code).c_str());
    }
    if (reward.code == -1 && reward.diamonds != 0) {
        return fromGbk(GbkMessages::kGotDiamonds, reward.diamonds);
    }
    if (reward.code == -1 && reward.gold != 0) {
        return fromGbk(GbkMessages::kGotGold, reward.gold);
    }
    return "";
}

void RewardMessage::showLabel(ng::Node* shelf, const ProductGrant::Reward& reward,
                              ng::Vec2 offset) {
    std::string message = text(reward);
    if (message.empty()) {
        return;
    }
    ng::Size size = shelf->getContentSize();
    ng::Vec2 at = ng::Vec2{size.width / 2, size.height / 2} + offset;
    floatAt(shelf, message, colorOf(reward), at);
    if (ItemId::isWeapon(reward.code) && reward.converted) {
        std::string why = fromGbk(GbkMessages::kChestPartsToGold);
        floatAt(shelf, why, ng::Color3B::kYellow,
                at + ng::Vec2{0, heightOf(why) + kExplanationGap} + offset);
    }
}

}  // namespace nestguard

/*
 * Builds the text for a Reward and floats it over the shelf. showLabel() asks text() first and
 * stops on an empty string, so text() decides which rewards are announced at all. text() and
 * colorOf() test the same Reward fields and have to stay in step when a kind of reward is added.
 */
#include "game/shops/RewardMessage.h"

#include "engine/base/Color3B.h"
#include "engine/director/Director.h"
#include "engine/scene/Node.h"
#include "game/foundation/DataTables.h"
#include "game/foundation/FloatingMessages.h"
#include "game/foundation/GameText.h"
#include "game/foundation/GbkMessages.h"
#include "game/foundation/WeaponType.h"

namespace nestguard {

namespace {

constexpr ng::Color3B kPartColor{255, 0, 9};
constexpr ng::Color3B kDiamondColor{0, 255, 255};

// Level 1 is read whatever the player's own level, so a weapon still at level 0 has a name too.
std::string itemName(int code) {
    return DataTables::getInstance()->getWeapon(code, 1).name;
}

ng::Color3B colorOf(const ProductGrant::Reward& reward) {
    if (ItemId::isWeapon(reward.code)) {
        return kPartColor;
    }
    // Code -1 covers both currencies, so the diamond amount tells them apart: 10 diamonds give
    // cyan, 0 diamonds and 2000 gold give yellow.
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
    // Half the visible size is taken off, so the point passed on counts from the middle of a
    // screen-sized area: with 960 visible, x = 400 becomes -80.
    ng::Size visible = ng::Director::getInstance()->getVisibleSize();
    FloatingMessages::getInstance()->showLabel(
        shelf, text, color, RewardMessage::kFontSize,
        at - ng::Vec2{visible.width / 2, visible.height / 2});
}

}  // namespace

std::string RewardMessage::text(const ProductGrant::Reward& reward) {
    if (ItemId::isWeapon(reward.code)) {
        return GameText::shownGbk(GbkMessages::kGotParts, itemName(reward.code), 1);
    }
    if (ItemId::isHorn(reward.code)) {
        return GameText::shownGbk(GbkMessages::kGotItems, itemName(reward.code), 1);
    }
    // A currency reward with both amounts at 0 matches neither this test nor the next and yields
    // no message.
    if (reward.code == -1 && reward.diamonds != 0) {
        return GameText::shownGbk(GbkMessages::kGotDiamonds, "", reward.diamonds);
    }
    if (reward.code == -1 && reward.gold != 0) {
        return GameText::shownGbk(GbkMessages::kGotGold, "", reward.gold);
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
        std::string why = GameText::shownGbk(GbkMessages::kChestPartsToGold);
        floatAt(shelf, why, ng::Color3B::kYellow,
                at + ng::Vec2{0, heightOf(why) + kExplanationGap} + offset);
    }
}

}  // namespace nestguard

/*
 * Builds the parts notice as five separate children of the host, with no node of its own around
 * them. `show` lays the grey blocker first, then the light, the badge, the congratulation and the
 * button, each one z order above the last, from 1000 to 1004. Positions are handed down the chain:
 * the label is placed from the light and the button from the label, so the order of the calls in
 * `show` matters. Nothing here keeps a pointer to the nodes afterwards; they belong to the host.
 */
#include "game/foundation/PartsNotice.h"

#include <string>

#include "engine/action/RepeatForever.h"
#include "engine/action/RotateBy.h"
#include "engine/scene/Label.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "game/foundation/DataTables.h"
#include "game/foundation/GameFont.h"
#include "game/foundation/GameResources.h"
#include "game/foundation/GameText.h"
#include "game/foundation/GbkMessages.h"
#include "game/foundation/WeaponMessage.h"

namespace nestguard {

namespace {

constexpr float kLightDegreesPerSecond = 180;
constexpr float kWeaponScale = 0.35f;
constexpr float kFontSize = 25;
// The notice stands close round the badge in the middle of the screen, so that its button
// keeps clear of the dimmed buttons along the screen's bottom.
constexpr float kBelowBadge = 100;
constexpr float kGap = 12;

// The weapon's name is read from the table entry (1, 1), so the words follow the data, while the
// badge's picture is fixed to its image file.
std::string congratulation() {
    return GameText::shownGbk(GbkMessages::kPartsComplete,
                              DataTables::getInstance()->getWeapon(1, 1).name, 0);
}

ng::Node* addLight(ng::Node* host, ng::Vec2 at) {
    ng::ImageView* light = ng::ImageView::create("light2.png");
    light->setPosition(at);
    // Half a turn in each one-second step makes a full turn every two seconds, repeated for as
    // long as the light stands.
    light->runAction(ng::RepeatForever::create(ng::RotateBy::create(1, kLightDegreesPerSecond)));
    light->setName("light");
    host->addChild(light, 1001);
    return light;
}

void addPartBadge(ng::Node* host, ng::Vec2 at) {
    ng::ImageView* badge = ng::ImageView::create("parts.png");
    ng::ImageView* weapon = ng::ImageView::create("ShotGun.png");
    weapon->setAnchorPoint({0.5f, 0.5f});
    ng::Size badgeSize = badge->getContentSize();
    // The weapon is a child of the badge, so this is in the badge's own coordinates: on a badge of
    // 120 by 100 it stands at (60, 50), wherever the badge itself is put.
    weapon->setPosition(badgeSize.width / 2, badgeSize.height / 2);
    weapon->setScale(kWeaponScale);
    badge->addChild(weapon);
    badge->setPosition(at);
    badge->setName("badge");
    host->addChild(badge, 1002);
}

ng::Node* addCongratulation(ng::Node* host, const ng::Node& light) {
    // Text and font are settled here, before the button is placed, because the button's position
    // is worked out from this label's height.
    ng::Label* label =
        ng::Label::createWithSystemFont(congratulation(), kGameFont, kFontSize, ng::Size{0, 0},
                                        ng::TextHAlignment::Center, ng::TextVAlignment::Top);
    label->setColor(ng::Color3B::kYellow);
    label->setPosition(light.getPositionX(), light.getPositionY() - kBelowBadge);
    label->setName("congratulation");
    host->addChild(label, 1003);
    return label;
}

void addAssembleButton(ng::Node* host, const ng::Node& label) {
    ng::Button* button = ng::Button::create("shengji.png");
    button->setTitleText(GameText::shownGbk(GbkMessages::kGoAssemble));
    button->setTitleFontName(kGameFont);
    button->setTitleFontSize(kFontSize);
    // Stacks the button under the label with `kGap` between their edges, both being placed by
    // their middles. With the label at y 220 and 30 high, and a button 60 high, the sum is 220 -
    // 15 - 12 - 30 = 163.
    button->setPosition(label.getPositionX(), label.getPositionY() -
                                                  label.getContentSize().height / 2 - kGap -
                                                  button->getContentSize().height / 2);
    button->addTouchEventListener(
        [](ng::Ref* sender, ng::TouchEventType type) { GameResources::gotoWeapon(sender, type); });
    button->setName("assemble");
    host->addChild(button, PartsNotice::kButtonZOrder);
}

}  // namespace

void PartsNotice::show(ng::Node* host) {
    ng::Size size = host->getContentSize();
    ng::Vec2 centre{size.width / 2, size.height / 2};
    // No handler: it only keeps the touches from the screen below.
    ng::Button* blocker = ng::Button::create("grey.png", "grey.png");
    blocker->setPosition(centre);
    host->addChild(blocker, kBlockerZOrder);

    ng::Node* light = addLight(host, centre);
    addPartBadge(host, centre);
    ng::Node* label = addCongratulation(host, *light);
    addAssembleButton(host, *label);
}

}  // namespace nestguard

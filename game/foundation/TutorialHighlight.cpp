/*
 * Decides whether a guided step is due and builds it from a blocker on the root and a ring beside
 * the target.
 */
#include "game/foundation/TutorialHighlight.h"

#include "engine/action/RepeatForever.h"
#include "engine/action/ScaleBy.h"
#include "engine/action/Sequence.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "game/foundation/GameResources.h"

namespace nestguard {

bool TutorialHighlight::isDue(bool stepDone) {
    return GameResources::getInstance()->isNeedLead() && !stepDone;
}

ng::Node* TutorialHighlight::show(ng::Widget* root, ng::Widget* target, int blockerTag, int raise) {
    ng::Button* blocker = ng::Button::create("grey.png", "grey.png");
    ng::Size rootSize = root->getContentSize();
    blocker->setPosition(rootSize.width / 2, rootSize.height / 2);
    if (blockerTag != -1) {
        blocker->setTag(blockerTag);
    }
    root->addChild(blocker, kBlockerZOrder);

    ng::ImageView* ring = ng::ImageView::create("guangquan.png");
    float ringWidth = ring->getContentSize().width;
    // A ring 100 wide around a button 150 wide is scaled to 1.5; a width of zero would mean
    // dividing by zero.
    if (ringWidth > 0) {
        ring->setScale(target->getContentSize().width / ringWidth);
    }
    auto* pulse = ng::ScaleBy::create(0.5f, 1.1f);
    ring->runAction(ng::RepeatForever::create(ng::Sequence::create({pulse, pulse->reverse()})));

    target->setLocalZOrder(target->getLocalZOrder() + raise);
    ring->setPosition(target->getPosition());
    // The ring joins the target's parent, so both share one coordinate space. A target at 3 rises
    // to 1003, the ring to 1004.
    target->getParent()->addChild(ring, target->getLocalZOrder() + 1);
    return ring;
}

}  // namespace nestguard

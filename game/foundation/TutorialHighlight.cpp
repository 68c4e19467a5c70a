/*
 * Tells whether a guided step is due and puts it on screen: a blocker centred in the root, the
 * target lifted by its z-order, and a ring added last.
 */
#include "game/foundation/TutorialHighlight.h"

#include "engine/ui/Button.h"
#include "game/foundation/GuideRing.h"
#include "game/foundation/PlayerProfile.h"

namespace nestguard {

bool TutorialHighlight::isDue(bool stepDone) {
    return PlayerProfile::getInstance()->isNeedLead() && !stepDone;
}

ng::Node* TutorialHighlight::show(ng::Widget* root, ng::Widget* target, int blockerTag, int raise) {
    ng::Button* blocker = ng::Button::create("grey.png", "grey.png");
    ng::Size rootSize = root->getContentSize();
    blocker->setPosition(rootSize.width / 2, rootSize.height / 2);
    if (blockerTag != -1) {
        blocker->setTag(blockerTag);
    }
    root->addChild(blocker, kBlockerZOrder);

    // The raise adds to the present order: 5 becomes 1005 by default and the ring gets 1006. The
    // target must already have a parent.
    target->setLocalZOrder(target->getLocalZOrder() + raise);
    ng::Node* ring = GuideRing::around(*target->getParent(), *target, target->getPosition(),
                                       target->getLocalZOrder() + 1);
    return ring;
}

}  // namespace nestguard

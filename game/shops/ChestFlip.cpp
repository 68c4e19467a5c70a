/*
 * Plays a chest opening as a chain of scale actions, where the closing callback of one step starts
 * the next. open() narrows the chest to zero width, has the caller supply the product card and
 * widens that; flipBack() narrows the product again, and turnBack() widens the chest and brightens
 * it. The cards travel between the steps as weak handles, since a card may be gone by the time a
 * callback runs.
 */
#include "game/shops/ChestFlip.h"

#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/RemoveSelf.h"
#include "engine/action/ScaleTo.h"
#include "engine/action/Sequence.h"
#include "engine/base/WeakHandle.h"
#include "engine/ui/Widget.h"

namespace nestguard {

void ChestFlip::open(ng::Widget* chest, float productScale,
                     const std::function<ng::Widget*()>& reveal) {
    // Dimmed before the first action starts, so that Discount::buyCallback() ignores touches until
    // turnBack() brightens the chest as its last step.
    chest->setBright(false);
    ng::WeakHandle<ng::Widget> chestHandle(chest);
    auto showProduct = [chestHandle, productScale, reveal] {
        ng::Widget* product = reveal();
        ng::Widget* openedChest = chestHandle.get();
        // Without a product only the chest's own two turns run: 0.2 s + 0.2 s = 0.4 s instead of
        // about 1.3 s.
        if (product == nullptr) {
            if (openedChest != nullptr) {
                turnBack(openedChest, productScale);
            }
            return;
        }
        product->setScaleX(0);
        ng::WeakHandle<ng::Widget> productHandle(product);
        product->runAction(ng::Sequence::create(
            {ng::ScaleTo::create(kTurnTime, productScale, productScale),
             ng::CallFunc::create([productHandle, chestHandle, productScale] {
                 flipBack(productHandle.get(), chestHandle.get(), productScale);
             })}));
    };
    chest->runAction(ng::Sequence::create(
        {ng::ScaleTo::create(kTurnTime, 0, productScale), ng::CallFunc::create(showProduct)}));
}

void ChestFlip::flipBack(ng::Widget* product, ng::Widget* chest, float productScale) {
    if (product == nullptr) {
        return;
    }
    ng::WeakHandle<ng::Widget> chestHandle(chest);
    // RemoveSelf stands last because it takes away the node that runs this sequence; by then the
    // callback has already started the chest's turn.
    product->runAction(ng::Sequence::create({ng::DelayTime::create(kShowTime),
                                             ng::ScaleTo::create(kTurnTime, 0, productScale),
                                             ng::CallFunc::create([chestHandle, productScale] {
                                                 if (ng::Widget* closed = chestHandle.get()) {
                                                     turnBack(closed, productScale);
                                                 }
                                             }),
                                             ng::RemoveSelf::create()}));
}

void ChestFlip::turnBack(ng::Widget* chest, float productScale) {
    chest->setScaleX(0);
    ng::WeakHandle<ng::Widget> chestHandle(chest);
    chest->runAction(
        ng::Sequence::create({ng::ScaleTo::create(kTurnTime, productScale, productScale),
                              ng::CallFunc::create([chestHandle] {
                                  if (ng::Widget* faceOn = chestHandle.get()) {
                                      faceOn->setBright(true);
                                  }
                              })}));
}

}  // namespace nestguard

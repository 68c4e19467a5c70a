/*
 * Builds short-lived nodes on the battle layer and leaves their timing and removal to action
 * sequences, so no update call is needed here. The boss bar is the exception: it is held in hpBar
 * until the next initHpBar(), which also sets the maximum that runHpBar() divides by. A shake
 * moves the whole layer, and with it the effects on it.
 */
#include "game/battle/BattleFeedback.h"

#include <algorithm>
#include <cstdio>

#include "engine/action/FadeOut.h"
#include "engine/action/MoveBy.h"
#include "engine/action/MoveTo.h"
#include "engine/action/ProgressTo.h"
#include "engine/action/RemoveSelf.h"
#include "engine/action/Repeat.h"
#include "engine/action/ScaleBy.h"
#include "engine/action/ScaleTo.h"
#include "engine/action/Sequence.h"
#include "engine/action/Spawn.h"
#include "engine/base/RandomSource.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "game/foundation/GameFont.h"

namespace nestguard {

namespace {

constexpr float kHpBarSeconds = 0.1f;
constexpr float kBarInset = 10;          // points between the bar frame and the top-right corner
constexpr float kNumberPopScale = 1.5f;  // a floating number's size at its largest

ng::Sprite* cornerCopy(const std::string& file, bool flipX, bool flipY, ng::Vec2 anchor) {
    ng::Sprite* sprite = ng::Sprite::create(file);
    sprite->setFlippedX(flipX);
    sprite->setFlippedY(flipY);
    sprite->setAnchorPoint(anchor);
    return sprite;
}

}  // namespace

ng::Sprite* createSpriteWithCorner(const std::string& file) {
    ng::Sprite* corner = cornerCopy(file, false, false, {0, 0});
    // Each copy sits at the parent's origin, its bottom-left corner, so the anchor alone picks the
    // quarter: (1, 0) spreads left of that point, (1, 1) left and below, (0, 1) below.
    corner->addChild(cornerCopy(file, true, false, {1, 0}));
    corner->addChild(cornerCopy(file, true, true, {1, 1}));
    corner->addChild(cornerCopy(file, false, true, {0, 1}));
    return corner;
}

void BattleFeedback::initHpBar(int maxHp) {
    if (hpBar) {
        // The bar is a child of its frame, so the frame is what must go; removing only the bar
        // would leave the old frame on the layer.
        hpBar->getParent()->removeFromParentAndCleanup(true);
        hpBar.reset();
    }
    bossMaxHp = maxHp;

    ng::Sprite* frame = ng::Sprite::create("hpbar1.png");
    ng::Size frameSize = frame->getContentSize();
    frame->setPosition(field.getMaxX() - frameSize.width / 2 - kBarInset,
                       field.getMaxY() - frameSize.height / 2 - kBarInset);

    ng::ProgressTimer* bar = ng::ProgressTimer::create(ng::Sprite::create("hpbar2.png"));
    bar->setDirection(ng::ProgressTimer::Direction::LeftToRight);
    bar->setPercentage(kFullPercent);
    bar->setPosition(frameSize.width / 2, frameSize.height / 2);
    frame->addChild(bar);
    layer.addChild(frame, kHpBarZ);
    hpBar = bar;
}

void BattleFeedback::runHpBar(int hp) {
    if (!hpBar) {
        return;
    }
    // A boss without hit points to lose (a broken record) shows an empty bar.
    float percent = bossMaxHp > 0 ? std::max(hp, 0) * kFullPercent / bossMaxHp : 0;
    // The product is a float, so small losses are not rounded away: 50 of 200 hit points gives 50
    // x 99.99 / 200, about 25 percent.
    hpBar->runAction(ng::ProgressTo::create(kHpBarSeconds, percent));
}

// A number shown where a monster at the edge was hit would be cut by the screen's edge: it
// stands far enough in to be read whole, at its largest.
ng::Vec2 BattleFeedback::insideField(ng::Vec2 position, ng::Size size) const {
    // Capping each half at half the field keeps the lower bound of the clamp from passing the
    // upper one, which std::clamp does not allow. A number wider than the field ends up centred
    // across it.
    float halfWidth = std::min(size.width / 2, field.size.width / 2);
    float halfHeight = std::min(size.height / 2, field.size.height / 2);
    // Height is bounded from below only; a number hit near the top keeps its place.
    return {std::clamp(position.x, field.getMinX() + halfWidth, field.getMaxX() - halfWidth),
            std::max(position.y, field.getMinY() + halfHeight)};
}

void BattleFeedback::runNumber(ng::Vec2 position, int value, int fontSize) {
    if (value == 0) {
        return;
    }
    // Room for the longest 32-bit value, "-2147483648": eleven characters and the terminator.
    char text[16];
    std::snprintf(text, sizeof text, "%+d", value);
    ng::Label* label = ng::Label::createWithSystemFont(text, kGameFont, fontSize);
    label->setColor(value < 0 ? ng::Color3B::kRed : ng::Color3B::kYellow);
    // Measured at the popped size: a label 60 points wide counts as 90, so its centre stays at
    // least 45 points from either side.
    label->setPosition(insideField(position, label->getContentSize() * kNumberPopScale));
    layer.addChild(label, kNumberZ);

    // Both scalings are relative and cancel out (1.5 x 1/1.5 = 1), and their 0.1 s and 0.9 s fill
    // the one second of the rise.
    auto* popAndRise =
        ng::Spawn::create(ng::MoveBy::create(1.0f, {0, 100}),
                          ng::Sequence::create(ng::ScaleBy::create(0.1f, kNumberPopScale),
                                               ng::ScaleBy::create(0.9f, 1 / kNumberPopScale)));
    auto* riseAndFade =
        ng::Spawn::create(ng::MoveBy::create(0.5f, {0, 100}), ng::FadeOut::create(0.5f));
    // One after the other, the number rises 200 points in 1.5 s, fading over the last 0.5 s, and
    // then leaves the layer.
    label->runAction(ng::Sequence::create(popAndRise, riseAndFade, ng::RemoveSelf::create()));
}

void BattleFeedback::runHit(ng::Vec2 position) {
    ng::Sprite* mark = ng::Sprite::create("effect/hit1.png");
    mark->setPosition(position);
    // Takes one draw from the battle's shared sequence, so adding or dropping a draw here shifts
    // the ones after it.
    mark->setRotation(static_cast<float>(random.below(360)));
    layer.addChild(mark, kHitZ);
    mark->runAction(ng::Sequence::create(ng::ScaleTo::create(0.1f, 1.5f),
                                         ng::ScaleTo::create(0.1f, 0.0f),
                                         ng::RemoveSelf::create()));
}

void BattleFeedback::shake(int strength, float duration, int times) {
    // A negative count would turn into a huge one in the unsigned cast below.
    if (times <= 0) {
        return;
    }
    // Strength 4 gives 0.05, so on a field 960 points wide the layer goes to 48, then -38.4, then
    // 9.6, and the last move brings it to 0. Each of the four moves takes a quarter of `duration`.
    float fraction = strength * 0.01f + 0.01f;
    ng::Vec2 offset{field.size.width * fraction, field.size.height * fraction};
    float step = duration / 4;
    // The moves are relative and add up with a shake already running; the closing move puts
    // the layer back at its home, so overlapping shakes cannot leave it displaced.
    auto* jolt = ng::Sequence::create(
        ng::MoveBy::create(step, offset), ng::MoveBy::create(step, offset * -1.8f),
        ng::MoveBy::create(step, offset), ng::MoveTo::create(step, ng::Vec2{0, 0}));
    layer.runAction(ng::Repeat::create(jolt, static_cast<unsigned>(times)));
}

}  // namespace nestguard

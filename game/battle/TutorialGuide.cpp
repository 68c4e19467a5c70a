/*
 * Freezes the battle behind a guide layer until the player touches the marked point. `open` fixes
 * the ring point once, builds the scene through `init` and pushes it, so neither the ring nor the
 * picture follows later changes in the battle. `init` stores the battle, step and ring before it
 * calls the helpers that read them. Control returns through `onTouchBegan`, which first leaves the
 * guide and then hands the same touch to the battle.
 */
#include "game/battle/TutorialGuide.h"

#include "engine/action/FadeIn.h"
#include "engine/action/FadeOut.h"
#include "engine/action/RepeatForever.h"
#include "engine/action/Sequence.h"
#include "engine/base/Color3B.h"
#include "engine/base/Create.h"
#include "engine/base/EventLog.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/input/Touch.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/battle/GuidedBattle.h"
#include "game/battle/PrologueEnding.h"
#include "game/foundation/ScreenFactory.h"
#include "game/foundation/ScreenNavigator.h"
#include "game/units/Enemy.h"

namespace nestguard {

namespace {

constexpr const char* kRingPicture = "guangquan.png";
constexpr const char* kBackdropPicture = "white2.png";

}  // namespace

// The monster's position is used unchanged as a point of the guide's layer, so both must share one
// coordinate space. An unknown step and an empty field both yield the origin, around which
// `touchSquare` leaves only the lower-left corner of the screen to touch.
ng::Vec2 TutorialGuide::ringPoint(int step, const std::vector<ng::RefPtr<Enemy>>& enemies) {
    if (step == kFirstHornStep) {
        return kFirstHornPoint;
    }
    if (step == kFirstMonsterStep && !enemies.empty()) {
        return enemies.front()->getPosition();
    }
    return {0, 0};
}

// For the horn point {40, 40} this gives a square from -25 to 106 on both axes, so part of it lies
// off the screen.
ng::Rect TutorialGuide::touchSquare(ng::Vec2 ring) {
    return {ring.x - kSquareReach, ring.y - kSquareReach, kSquareSide, kSquareSide};
}

void TutorialGuide::open(GuidedBattle& battle, int step) {
    ng::Vec2 ring = ringPoint(step, battle.getGuidedEnemies());
    ng::Scene* scene = createSceneWith<TutorialGuide>(battle, step, ring);
    if (scene == nullptr) {
        ng::log("guide: step %d could not be built; the battle goes on without it", step);
        return;
    }
    ScreenNavigator::current().showOverBattle(scene);
}

TutorialGuide* TutorialGuide::create(GuidedBattle& battle, int step, ng::Vec2 ring) {
    return ng::createInitialized<TutorialGuide>(battle, step, ring);
}

TutorialGuide::TutorialGuide() = default;

TutorialGuide::~TutorialGuide() = default;

bool TutorialGuide::init(GuidedBattle& guided, int guideStep, ng::Vec2 ringAt) {
    if (!ng::Layer::init()) {
        return false;
    }
    battle = &guided;
    battleLayer = &guided.getBattleLayer();
    step = guideStep;
    ring = ringAt;
    addSnapshot();
    addRing();
    logGuide("open");
    return true;
}

void TutorialGuide::addSnapshot() {
    ng::Size visible = ng::Director::getInstance()->getVisibleSize();
    ng::Node* battleScene = battleLayer->getParent();
    ng::RenderTexture* snapshot = ng::RenderTexture::create(visible.width, visible.height);
    // The order of the tests matters: the parent is null while the layer is in no scene, and that
    // must be ruled out before it is dereferenced for `render`.
    if (battleScene == nullptr || snapshot == nullptr || !snapshot->render(*battleScene)) {
        ng::log("guide: no picture of the battle could be drawn; a dimmed backdrop stands in");
        addBackdrop();
        return;
    }
    // Render targets are stored bottom-up: the flip shows the battle upright.
    ng::Sprite* picture = ng::Sprite::createWithTexture(snapshot->getTexture());
    picture->setFlippedY(true);
    picture->setPosition(visible.width / 2, visible.height / 2);
    addChild(picture);
}

void TutorialGuide::addBackdrop() {
    ng::Sprite* backdrop = PrologueEnding::createCover(kBackdropPicture, ng::Color3B::kBlack);
    backdrop->setOpacity(kBackdropOpacity);
    addChild(backdrop);
}

void TutorialGuide::addRing() {
    ng::Sprite* ringSprite = ng::Sprite::create(kRingPicture);
    ringSprite->setName("guideRing");
    ringSprite->setPosition(ring);
    addChild(ringSprite);
    // One full pulse takes 2 s, 1 s out and 1 s back in.
    ringSprite->runAction(ng::RepeatForever::create(
        ng::Sequence::create({ng::FadeOut::create(kRingPulse), ng::FadeIn::create(kRingPulse)})));

    // Bound to the ring, the front-most node of the guide, so it hears every touch first; a
    // script can tap the ring by its name.
    auto* listener = ng::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](ng::Touch* touch, ng::Event* event) {
        return onTouchBegan(touch, event);
    };
    ng::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        listener, ringSprite);
}

bool TutorialGuide::onTouchBegan(ng::Touch* touch, ng::Event* /*event*/) {
    // The scene goes only at the next frame: a second finger inside the square in the same
    // frame must not pop the battle too.
    if (closed || !touchSquare(ring).containsPoint(touch->getLocation())) {
        // Claiming a miss as well, with swallowing on, keeps a tap beside the ring from reaching
        // anything behind it.
        return true;
    }
    closed = true;
    logGuide("close");
    ScreenNavigator::current().backToBattle();
    // The guide is still alive here, as its scene goes only at the next frame, and `battleLayer`
    // holds a reference to the battle's layer.
    battle->takeGuideTouch(touch);
    return true;
}

void TutorialGuide::logGuide(const char* action) const {
    ng::EventLog::getInstance().emit(
        "guide", {{"step", step}, {"x", ring.x}, {"y", ring.y}, {"action", action}});
}

}  // namespace nestguard

/*
 * Builds the closing scene as a layer scripted by action sequences that init sets up once. A
 * hidden white cover is made first, then the eggs. The first egg's sequence acts as the clock,
 * taking its two flashes from flashFor and calling handOver at its end, while the other eggs run
 * sequences of their own. handOver asks the ScreenNavigator for the home screen and lays a fresh
 * white cover over it. PrologueTimeline darkens the battle with createCover too.
 */
#include "game/battle/PrologueEnding.h"

#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/FadeOut.h"
#include "engine/action/MoveTo.h"
#include "engine/action/RemoveSelf.h"
#include "engine/action/ScaleTo.h"
#include "engine/action/Sequence.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureAnimation.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "engine/base/RandomSource.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/foundation/ScreenFactory.h"
#include "game/foundation/ScreenNavigator.h"
#include "game/foundation/SoundFiles.h"

namespace nestguard {

namespace {

constexpr const char* kFlashPicture = "white2.png";
constexpr const char* kEggSkeleton = "egg";
constexpr const char* kWeaponBone = "Layer24";

// Played through the audio engine itself: the ending is heard even with sound switched off.
void playSound(const char* name) {
    ng::AudioEngine::getInstance()->playEffect(SoundFiles::getInstance()->soundsfileshipei(name));
}

// A null `egg` still gives a valid step that does nothing, so a sequence keeps its shape.
// `movement` is captured as a bare pointer: pass a string literal or text that outlives the
// action.
ng::CallFunc* playMovement(ng::Armature* egg, const char* movement) {
    return ng::CallFunc::create([egg, movement] {
        if (egg != nullptr) {
            egg->getAnimation()->play(movement);
        }
    });
}

}  // namespace

// The order matters: addEggs makes point 0 the walking egg. For a centre of (400, 300) the points
// are (400, 250), (350, 250), (450, 250), (375, 300), (425, 300), (375, 200) and (425, 200).
std::vector<ng::Vec2> PrologueEnding::eggPoints(ng::Vec2 homeCentre) {
    const ng::Vec2 c{homeCentre.x, homeCentre.y - 50};
    return {c,
            c + ng::Vec2{-50, 0},
            c + ng::Vec2{50, 0},
            c + ng::Vec2{-25, 50},
            c + ng::Vec2{25, 50},
            c + ng::Vec2{-25, -50},
            c + ng::Vec2{25, -50}};
}

ng::Sprite* PrologueEnding::createCover(const std::string& file, ng::Color3B tint) {
    ng::Size visible = ng::Director::getInstance()->getVisibleSize();
    ng::Sprite* cover = ng::Sprite::create(file);
    ng::Size size = cover->getContentSize();
    // Guards the division against an empty picture. Each axis scales on its own: 100 x 100 over a
    // visible area of 960 x 640 gets 9.6 and 6.4, so proportions are not kept.
    if (size.width > 0 && size.height > 0) {
        cover->setScale(visible.width / size.width, visible.height / size.height);
    }
    cover->setAnchorPoint({0, 0});
    cover->setColor(tint);
    return cover;
}

ng::Scene* PrologueEnding::createScene(ng::Vec2 homeCentre) {
    return createSceneWith<PrologueEnding>(homeCentre);
}

PrologueEnding* PrologueEnding::create(ng::Vec2 homeCentre) {
    return ng::createInitialized<PrologueEnding>(homeCentre);
}

PrologueEnding::PrologueEnding() = default;

PrologueEnding::~PrologueEnding() = default;

bool PrologueEnding::init(ng::Vec2 homeCentre) {
    if (!ng::Layer::init()) {
        return false;
    }
    flash = createCover(kFlashPicture, ng::Color3B::kWhite);
    flash->setVisible(false);
    addChild(flash.get(), kFlashZ);
    // Must follow the creation of `flash`: the first egg's sequence is built in here, and flashFor
    // reads the sprite pointer at that moment.
    addEggs(homeCentre);
    return true;
}

void PrologueEnding::addEggs(ng::Vec2 homeCentre) {
    std::vector<ng::Vec2> points = eggPoints(homeCentre);
    for (int k = 0; k < static_cast<int>(points.size()); ++k) {
        ng::Armature* egg = ng::Armature::create(kEggSkeleton);
        if (egg != nullptr) {
            egg->setScale(kEggScale);
            egg->setPosition(points[k]);
            addChild(egg);
        }
        if (k == 0) {
            // Without its skeleton the first egg still keeps the time, so the player still
            // reaches the main scene.
            ng::Node* actor = egg;
            if (actor == nullptr) {
                ng::log("prologue: no skeleton \"%s\"; the ending plays without its eggs",
                        kEggSkeleton);
                actor = ng::Node::create();
                addChild(actor);
            }
            actor->runAction(leaderSequence(egg));
        } else if (egg != nullptr) {
            // The display index drawn is 5 to 8; a skeleton without this bone keeps its usual
            // look.
            if (ng::Bone* bone = egg->getBone(kWeaponBone)) {
                bone->changeDisplayWithIndex(
                    ng::RandomSource::getInstance().below(kLookCount) + kFirstLookIndex, true);
            }
            egg->runAction(followerSequence(*egg, k));
        }
    }
}

// The waits add up to 5.5 + 3 + 2 + 0.1 + 1.5 + 0.2 + 1.5 = 13.8 seconds, which is kDuration; a
// wait added here has to be added there too.
ng::FiniteTimeAction* PrologueEnding::leaderSequence(ng::Armature* egg) {
    // The move and the scaling run beside the sequence, which does not wait for them; the
    // kWalkTime delay after this step holds the turn back until both are done.
    ng::CallFunc* walk = ng::CallFunc::create([egg] {
        if (egg != nullptr) {
            egg->getAnimation()->play("move");
            egg->runAction(ng::MoveTo::create(kWalkTime, kWalkTarget));
            egg->runAction(ng::ScaleTo::create(kWalkTime, kWalkScale));
        }
    });
    return ng::Sequence::create({
        playMovement(egg, "die"),
        ng::DelayTime::create(kFallWait),
        walk,
        ng::DelayTime::create(kWalkTime),
        playMovement(egg, "zhuanzhu"),
        ng::DelayTime::create(kTurnWait),
        flashFor(kFirstFlash),
        ng::DelayTime::create(kAfterFlash),
        flashFor(kSecondFlash),
        ng::DelayTime::create(kAfterFlash),
        ng::CallFunc::create([this] { handOver(); }),
    });
}

// Egg 6 falls at 0.6 s, lies until 2.6 s and is gone at 4.6 s, so the others have faded before the
// first egg sets off at 5.5 s.
ng::FiniteTimeAction* PrologueEnding::followerSequence(ng::Armature& egg, int k) {
    return ng::Sequence::create({
        ng::DelayTime::create(static_cast<float>(k) * kFallStagger),
        playMovement(&egg, "die"),
        ng::DelayTime::create(kLieTime),
        ng::FadeOut::create(kFadeTime),
    });
}

ng::FiniteTimeAction* PrologueEnding::flashFor(float seconds) {
    ng::Sprite* white = flash.get();
    return ng::Sequence::create({
        ng::CallFunc::create([white] {
            white->setVisible(true);
            playSound("storm");
        }),
        ng::DelayTime::create(seconds),
        ng::CallFunc::create([white] { white->setVisible(false); }),
    });
}

void PrologueEnding::handOver() {
    playSound("thunder");
    // The home screen comes up behind the last flash, which fades off it.
    bool shown = ScreenNavigator::current().showHomeDressed([](ng::Scene& home) {
        // A new sprite, since `flash` belongs to the ending's own layer; RemoveSelf takes this one
        // off the home scene once it has faded.
        ng::Sprite* white = createCover(kFlashPicture, ng::Color3B::kWhite);
        home.addChild(white, kFlashZ);
        white->runAction(
            ng::Sequence::create({ng::FadeOut::create(kHandOverFade), ng::RemoveSelf::create()}));
    });
    if (!shown) {
        ng::log("prologue: the main scene could not be built; the ending stays on screen");
    }
}

}  // namespace nestguard

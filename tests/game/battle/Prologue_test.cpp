// The guided first battle's timeline and its closing scene.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureAnimation.h"
#include "engine/director/Director.h"
#include "engine/director/TransitionFade.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/battle/GameScene.h"
#include "game/battle/PrologueEnding.h"
#include "game/battle/PrologueTimeline.h"
#include "game/battle/ScoreDialog.h"
#include "game/battle/TutorialGuide.h"
#include "game/foundation/PlayerProfile.h"
#include "game/shell/MainScene.h"
#include "game/units/Egg.h"
#include "game/units/EnemyType.h"
#include "support/BattleSceneTest.h"

namespace nestguard {

namespace {

// The level number that makes startBattle run the guided battle instead of an ordinary level.
constexpr int kPrologue = 500;
constexpr ng::Vec2 kHomeCentre{568, 340};

// Gives nullptr with no running scene or an empty one. The callers put the result straight into a
// dynamic_cast, which passes a null through, so they need no check of their own.
ng::Node* mainLayer() {
    ng::Scene* running = ng::Director::getInstance()->getRunningScene();
    return running == nullptr || running->getChildren().empty() ? nullptr
                                                                : running->getChildren()[0];
}

// The tests below share one way of moving through the battle: runTo takes them to a moment on the
// battle's own clock, and the other helpers read what stands on the field there.
class PrologueTest : public BattleSceneTest {
protected:
    // Runs the quiet prologue until `seconds` of the battle have passed, closing its guide with a
    // touch in the ring as a player would.
    void runTo(float seconds) {
        // At 60 frames a second the limit is 50 s, well past the 31 s the tests go to, so a clock
        // that stands still ends in the failure below and not in an endless loop. The clock only
        // runs forward, so a test must name its times in rising order.
        for (int frame = 0; frame < 3000 && battle->getState().clocks.elapsed < seconds; ++frame) {
            // Looked up afresh on each pass, because the guide is the running scene's main layer
            // only while it is shown.
            if (auto* guide = dynamic_cast<TutorialGuide*>(mainLayer())) {
                tap(guide->getRingPoint());
            } else {
                runFrames(1);
            }
        }
        // A fatal failure here leaves only runTo; the test that called it carries on with its next
        // line.
        ASSERT_GE(battle->getState().clocks.elapsed, seconds);
    }
    std::vector<int> eggWeapons() const {
        std::vector<int> weapons;
        for (const auto& e : battle->getRoster().getEggs()) {
            weapons.push_back(static_cast<int>(e->getWeaponType()));
        }
        return weapons;
    }
    // The first child at that height, or nullptr, which the nightfall test uses as its sign that
    // the dark has not begun.
    ng::Node* childAtZ(int z) const {
        for (ng::Node* child : battle->getChildren()) {
            if (child->getLocalZOrder() == z) {
                return child;
            }
        }
        return nullptr;
    }
};

TEST_F(PrologueTest, TheFullRowStandsAtFourAndAHalfSecondsAndEverySkillIsReadyAtTen) {
    startBattle(kPrologue, quietField);
    // Stopping one frame early and then at the time itself pins the change to a single frame: the
    // clock first stands between 4.5 s less a frame and 4.5 s.
    runTo(4.5f - kFrame);
    EXPECT_EQ(battle->getRoster().getEggs().size(), 1u) << "alone until 4.5 s";
    runTo(4.5f);
    // The first egg (the equipped basic weapon), then the row in its order, all at level 1.
    EXPECT_EQ(eggWeapons(), (std::vector<int>{0, 4, 2, 1, 3, 4, 4}));
    // The first egg and the six of the row make seven, which takes the last hole.
    EXPECT_TRUE(battle->getRoster().getFreeHoles().empty());
    for (const auto& e : battle->getRoster().getEggs()) {
        EXPECT_EQ(e->getLevel(), 1);
        EXPECT_EQ(e->getPosition(), e->getTargetPosition()) << "standing in its hole at once";
    }

    runTo(10.0f - kFrame);
    for (const auto& e : battle->getRoster().getEggs()) {
        EXPECT_FALSE(e->canUseSkill());
    }
    runTo(10.0f);
    // Gathered in roster order, so the single false belongs to the first egg.
    std::vector<bool> ready;
    for (const auto& e : battle->getRoster().getEggs()) {
        ready.push_back(e->canUseSkill());
    }
    EXPECT_EQ(ready, (std::vector<bool>{false, true, true, true, true, true, true}))
        << "the basic weapon has no skill";
}

// An egg a monster catches while the row is refilled is replaced in the next frame, in the hole
// it was caught from; from 25 s on, a freed hole stays empty.
TEST_F(PrologueTest, ACaughtEggIsReplacedInTheNextFrameOnlyBeforeTwentyFiveSeconds) {
    struct Case {
        float caughtAt;
        bool replaced;
    };
    // 12 s lies inside the refilling stretch, while 25 s is the first moment outside it, so the
    // limit itself counts as too late.
    for (Case c : {Case{12.0f, true}, Case{25.0f, false}}) {
        SCOPED_TRACE(c.caughtAt);
        startBattle(kPrologue, quietField);
        runTo(c.caughtAt);
        ASSERT_EQ(battle->getRoster().getEggs().size(), 7u);
        // The monster starts on the egg's own spot, so the catch comes within the 60 frames waited
        // for below.
        ng::Vec2 at = egg(3)->getTargetPosition();
        battle->createEnemy(static_cast<int>(EnemyType::Ghost), 100000, 1, at, kHomeCentre, 16,
                            false);
        // Only the growth of the log is compared, so entries already in it do not matter.
        std::size_t catches = events("catch").size();
        for (int frame = 0; frame < 60 && events("catch").size() == catches; ++frame) {
            runFrames(1);
        }
        ASSERT_EQ(events("catch").size(), catches + 1);
        ASSERT_EQ(battle->getRoster().getFreeHoles().size(), 1u);
        // Must be read in the frame of the catch: one frame later a refill has taken the hole and
        // the list is empty again.
        ng::Vec2 hole = battle->getRoster().getFreeHoles().front();
        std::size_t eggsBefore = battle->getRoster().getEggs().size();
        std::size_t eggEvents = events("egg").size();

        runFrames(1);
        if (c.replaced) {
            ASSERT_EQ(battle->getRoster().getEggs().size(), eggsBefore + 1);
            // A new egg joins at the end of the roster, so the last one is the refill. Its weapon
            // and level are checked against fixed values, not against those of the caught egg.
            const Egg* refill = battle->getRoster().getEggs().back().get();
            EXPECT_EQ(refill->getWeaponType(), WeaponType::Lazer);
            EXPECT_EQ(refill->getLevel(), 1);
            EXPECT_EQ(refill->getPosition(), hole);
            EXPECT_TRUE(battle->getRoster().getFreeHoles().empty());
        } else {
            // One more second, so that a late refill would show as well.
            runFrames(60);
            EXPECT_EQ(battle->getRoster().getFreeHoles(), std::vector<ng::Vec2>{hole});
        }
        EXPECT_EQ(events("egg").size(), eggEvents + (c.replaced ? 1 : 0));
    }
}

TEST_F(PrologueTest, NightfallComesAtTwentySevenSecondsAndTheClosingSceneFadesInAtThirtyOne) {
    startBattle(kPrologue, quietField);
    runTo(27.0f - kFrame);
    EXPECT_EQ(childAtZ(PrologueTimeline::kNightfallZ), nullptr);
    runTo(27.0f);
    auto* forest = dynamic_cast<ng::Sprite*>(childAtZ(PrologueTimeline::kNightfallZ));
    ASSERT_NE(forest, nullptr);
    EXPECT_EQ(forest->getColor(), ng::Color3B::kBlack);
    // The corner anchor and the size together check that the picture is stretched to 1136 by 640
    // from its lower left.
    EXPECT_EQ(forest->getAnchorPoint(), ng::Vec2(0, 0));
    EXPECT_NEAR(forest->getBoundingBox().size.width, 1136, 0.01f);
    EXPECT_NEAR(forest->getBoundingBox().size.height, 640, 0.01f);
    // A 4 s fade to 255 gains about 1.06 a frame, so less than 8 means it began no more than some
    // seven frames ago.
    EXPECT_LT(forest->getOpacity(), 8);
    runTo(29.0f);
    // 2 s of 4 s is half of 255, or 127.5; the tolerance of 8 allows for about seven frames.
    EXPECT_NEAR(forest->getOpacity(), 128, 8) << "halfway through its 4 s fade";

    runTo(31.0f - kFrame);
    runFrames(1);
    // The extra frame is run only when it is needed, since otherwise it would already belong to
    // the fade counted below.
    if (battle->getState().clocks.elapsed < 31.0f) {
        runFrames(1);  // the sum of the frames fell just short
    }
    // The battle goes through a 3 s fade into the closing scene.
    runFrames(1);
    EXPECT_NE(dynamic_cast<ng::TransitionFade*>(ng::Director::getInstance()->getRunningScene()),
              nullptr);
    // Starts at one because the frame that put up the fade has already run.
    int fading = 1;
    // While the fade runs it is itself the running scene, so the cast fails until the closing
    // scene has taken over. The limit of 400 is more than twice the 180 frames expected.
    while (dynamic_cast<PrologueEnding*>(mainLayer()) == nullptr && fading < 400) {
        runFrames(1);
        ++fading;
    }
    EXPECT_NEAR(fading, PrologueTimeline::kEndingFade * 60, 2);
    EXPECT_EQ(events("scene").back()["name"], "PrologueEnding");
}

// Lost after nightfall has begun, the guided battle still shows its result dialog on top.
TEST_F(PrologueTest, ALossAfterNightfallShowsTheDialogAboveTheDark) {
    startBattle(kPrologue, quietField);
    // Between nightfall at 27 s and the closing scene at 31 s, so the battle is still there to be
    // lost.
    runTo(28.0f);
    battle->gameOver();
    runFrames(1);
    ng::Node* dialog = nullptr;
    for (ng::Node* child : battle->getChildren()) {
        dialog = dynamic_cast<ScoreDialog*>(child) != nullptr ? child : dialog;
    }
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(childAtZ(PrologueTimeline::kNightfallZ), nullptr);
    EXPECT_GT(dialog->getLocalZOrder(), PrologueTimeline::kNightfallZ);
}

class PrologueEndingTest : public BattleSceneTest {
protected:
    // Keeps the order of the scene's children, which the test relies on to match egg k with point
    // k.
    std::vector<ng::Armature*> eggsOf(PrologueEnding& ending) const {
        std::vector<ng::Armature*> found;
        for (ng::Node* child : ending.getChildren()) {
            if (auto* skeleton = dynamic_cast<ng::Armature*>(child)) {
                found.push_back(skeleton);
            }
        }
        return found;
    }
};

TEST_F(PrologueEndingTest, SevenEggsTwoStormFlashesThenThunderAndTheMainSceneAfterItsWaits) {
    runScene(PrologueEnding::createScene(kHomeCentre));
    auto* ending = dynamic_cast<PrologueEnding*>(mainLayer());
    ASSERT_NE(ending, nullptr);
    std::vector<ng::Armature*> eggs = eggsOf(*ending);
    ASSERT_EQ(eggs.size(), 7u);
    std::vector<ng::Vec2> points = PrologueEnding::eggPoints(kHomeCentre);
    // 50 points below the home centre: 340 - 50 = 290.
    EXPECT_EQ(points.front(), ng::Vec2(568, 290));
    for (std::size_t k = 0; k < eggs.size(); ++k) {
        EXPECT_EQ(eggs[k]->getPosition(), points[k]) << k;
        EXPECT_FLOAT_EQ(eggs[k]->getScale(), 0.2f) << k;
        int look = eggs[k]->getBone("Layer24")->getDisplayIndex();
        // The first egg is left out, as its look is not drawn from the range 5 to 8 that the
        // others must keep to.
        if (k > 0) {
            EXPECT_GE(look, 5) << k;
            EXPECT_LE(look, 8) << k;
        }
    }
    EXPECT_EQ(eggs[0]->getAnimation()->getCurrentMovementID(), "die");

    // Frame by frame: when the white flash shows, and when each sound comes, in seconds of the
    // scene. The sounds' times count from the frame the scene took over.
    const long start = events("scene").back()["frame"].get<long>();
    std::vector<float> flashOn;
    // Holds the scene's layer past the scene change, so the comparison with mainLayer() below is
    // made against a live object whose address no new layer can have taken.
    ng::RefPtr<PrologueEnding> kept = ending;
    // 900 frames are 15 s, a little more than the 13.8 s the scene lasts.
    for (int frame = 1; frame <= 900; ++frame) {
        runFrames(1);
        // Must come before the children are read: in the frame of the change the layer is no
        // longer on screen.
        if (mainLayer() != ending) {
            break;
        }
        bool lit = false;
        for (ng::Node* child : ending->getChildren()) {
            lit = lit || (child->getLocalZOrder() == PrologueEnding::kFlashZ && child->isVisible());
        }
        if (lit) {
            flashOn.push_back(static_cast<float>(frame) / 60);
        }
        // At 9 s the walk and the fades are over and the first flash, at 10.5 s, is still to come.
        // The faded eggs are read through the pointers taken at the start, so the scene has to
        // keep them.
        if (frame == 9 * 60) {
            EXPECT_EQ(eggs[0]->getPosition(), PrologueEnding::kWalkTarget) << "walked off";
            EXPECT_FLOAT_EQ(eggs[0]->getScale(), PrologueEnding::kWalkScale);
            for (std::size_t k = 1; k < eggs.size(); ++k) {
                EXPECT_EQ(eggs[k]->getOpacity(), 0) << "faded away, " << k;
            }
        }
    }
    kept.reset();
    std::vector<std::pair<std::string, float>> sounds;
    for (const auto& sound : events("sound")) {
        sounds.emplace_back(sound["name"],
                            static_cast<float>(sound["frame"].get<long>() - start) / 60);
    }
    ASSERT_EQ(sounds.size(), 3u);
    EXPECT_EQ(sounds[0].first, "storm.ogg");
    EXPECT_NEAR(sounds[0].second, 10.5f, 0.05f);
    EXPECT_EQ(sounds[1].first, "storm.ogg");
    EXPECT_NEAR(sounds[1].second, 12.1f, 0.05f);
    EXPECT_EQ(sounds[2].first, "thunder.ogg");
    EXPECT_NEAR(sounds[2].second, PrologueEnding::kDuration, 0.05f);
    EXPECT_FLOAT_EQ(PrologueEnding::kDuration, 13.8f);
    // Two flashes: 0.1 s (6 frames) and 0.2 s (12 frames).
    ASSERT_EQ(flashOn.size(), 18u);
    EXPECT_NEAR(flashOn.front(), 10.5f, 0.05f);
    // The second flash begins at 12.1 s and lasts 0.2 s, which gives 12.3 s.
    EXPECT_NEAR(flashOn.back(), 12.3f, 0.05f);

    // The main scene takes over under a white flash that fades off it in 3 s and goes.
    auto* home = dynamic_cast<MainScene*>(mainLayer());
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(events("scene").back()["name"], "MainScene");
    // Searches the running scene itself and not its main layer, because the white lies beside the
    // main layer. The cast in the last return gives both returns the one type a lambda needs.
    auto whiteOverHome = [] {
        for (ng::Node* child : ng::Director::getInstance()->getRunningScene()->getChildren()) {
            if (child->getLocalZOrder() == PrologueEnding::kFlashZ) {
                return child;
            }
        }
        return static_cast<ng::Node*>(nullptr);
    };
    ASSERT_NE(whiteOverHome(), nullptr);
    // 1.5 s of the 3 s fade leaves half the light, 127.5.
    runFrames(90);
    ASSERT_NE(whiteOverHome(), nullptr);
    EXPECT_NEAR(whiteOverHome()->getOpacity(), 128, 8);
    // 185 frames in all, just past the 180 of the fade.
    runFrames(95);
    EXPECT_EQ(whiteOverHome(), nullptr);
    EXPECT_EQ(PlayerProfile::getInstance()->getUserGameLevel(), 1) << "the main scene was reached";
}

}  // namespace

}  // namespace nestguard

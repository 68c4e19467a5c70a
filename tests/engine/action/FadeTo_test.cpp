/*
 * Checks fades by reading a node's opacity partway through and at the end. Fades run singly,
 * chained with their reverses, and in an endless loop.
 */
#include "engine/action/FadeTo.h"

#include "engine/action/FadeIn.h"
#include "engine/action/FadeOut.h"
#include "engine/action/RepeatForever.h"
#include "engine/action/Sequence.h"
#include "support/ActionTest.h"

namespace nestguard {

using namespace ng;

namespace {

using FadeToTest = ActionTest;

TEST_F(FadeToTest, FadesFromTheOpacityAtTheStart) {
    Node* node = addNode();
    node->setOpacity(200);
    node->runAction(FadeTo::create(1, 100));
    play(30);
    // Halfway from 200 to 100.
    EXPECT_EQ(node->getOpacity(), 150);
    play(30);
    EXPECT_EQ(node->getOpacity(), 100);
    EXPECT_EQ(FadeTo::create(1, 5)->reverse(), nullptr);
}

TEST_F(FadeToTest, FadeInAndOutReachTheLimitsAndReverseEachOther) {
    Node* splash = addNode();
    splash->setOpacity(0);
    FadeTo* in = FadeIn::create(0.3f);
    FadeTo* out = in->reverse();
    ASSERT_NE(out, nullptr);
    EXPECT_FLOAT_EQ(out->getDuration(), 0.3f);
    // The last step reverses the reverse, so it must fade in again; 18 frames are one 0.3 s fade.
    splash->runAction(Sequence::create(in, out, out->reverse()));
    play(18);
    EXPECT_EQ(splash->getOpacity(), 255);
    play(18);
    EXPECT_EQ(splash->getOpacity(), 0);
    play(18);
    EXPECT_EQ(splash->getOpacity(), 255);
}

TEST_F(FadeToTest, ABlinkingCaptionFadesOutThenInAgain) {
    Node* caption = addNode();
    caption->runAction(
        RepeatForever::create(Sequence::create(FadeIn::create(0.5f), FadeOut::create(0.5f))));
    play(30);
    EXPECT_EQ(caption->getOpacity(), 255);
    play(15);
    // Half of 255 is 127.5, so the tolerance of 1 accepts rounding either way.
    EXPECT_NEAR(caption->getOpacity(), 128, 1);
    play(15);
    EXPECT_EQ(caption->getOpacity(), 0);
    play(15);
    EXPECT_NEAR(caption->getOpacity(), 128, 1);
}

}  // namespace

}  // namespace nestguard

#include "game/battle/Storm.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <deque>

#include "engine/base/RandomSource.h"
#include "engine/scene/Node.h"
#include "game/battle/BattleState.h"
#include "game/battle/DarkCover.h"
#include "game/foundation/PlayerSettings.h"
#include "support/FakeBattleField.h"
#include "support/GameTest.h"

namespace nestguard {

namespace {

// The storm on a state of its own, with the battle's two overlays it works on.
class StormTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        state.darkOverlay = ng::Node::create();
        state.flashOverlay = ng::Node::create();
        state.flashOverlay->setVisible(false);
    }

    // Seeds the battle's sequence so that the next storm's three coin tosses (drawn after its
    // threshold) come up as `heads`, pair by pair.
    void seedForTosses(const std::array<bool, 3>& heads) {
        ng::RandomSource& random = speakers.getRandom();
        for (long seed = 0;; ++seed) {
            random.seed(seed);
            random.below(Storm::kGapSpread);  // the threshold
            bool match = true;
            for (bool head : heads) {
                match = match && (random.below(2) == 1) == head;
            }
            if (match) {
                random.seed(seed);
                return;
            }
        }
    }

    int storms() const {
        int count = 0;
        for (const nlohmann::json& event : events("sound")) {
            count += event["name"] == "storm.ogg" ? 1 : 0;
        }
        return count;
    }

    BattleState state;
    DarkCover dark{state};
    FakeBattleField speakers;
    Storm storm{state, dark, speakers};
};

TEST_F(StormTest, TheCoinTossesChooseTheFlashesInOrderAndTheTimerRestartsEvenWithNone) {
    struct Case {
        std::array<bool, 3> heads;
        std::deque<float> flashTimes;
    } const cases[] = {
        {{false, false, false}, {}},
        {{true, false, false}, {4.0f, 4.2f}},
        {{false, true, false}, {6.0f, 6.3f}},
        {{false, false, true}, {8.0f, 8.5f}},
        {{true, false, true}, {4.0f, 4.2f, 8.0f, 8.5f}},
        {{true, true, true}, {4.0f, 4.2f, 6.0f, 6.3f, 8.0f, 8.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.heads));
        state.flashTimes.clear();
        // Past the longest wait: this frame schedules, whatever its threshold.
        state.stormTimer = Storm::kMinGap + Storm::kGapSpread - 1;
        seedForTosses(c.heads);
        storm.updateStorm(0.01f);
        EXPECT_EQ(state.flashTimes, c.flashTimes);
        EXPECT_EQ(state.stormTimer, 0.0f);
        EXPECT_FALSE(state.flashOn);
        EXPECT_TRUE(state.darkOverlay->isVisible());
    }
}

// A storm follows the last one after 10 seconds at the soonest, and before 15: its threshold
// is a whole number of seconds from 10 to 14.
TEST_F(StormTest, AStormIsScheduledTenToFifteenSecondsAfterTheLast) {
    for (long seed : {1, 5, 9, 13}) {
        SCOPED_TRACE(seed);
        speakers.getRandom().seed(seed);
        state.stormTimer = 0;
        int frames = 0;
        while ((state.stormTimer != 0 || frames == 0) && frames < 1200) {
            storm.updateStorm(1.0f / 60);
            ++frames;
        }
        float scheduledAt = static_cast<float>(frames) / 60;
        EXPECT_GE(scheduledAt, 10.0f);
        EXPECT_LE(scheduledAt, 14.0f + 1.0f / 60);
    }
}

// A flash lifts the dark and shows the flash overlay from its start to its end, thundering as
// it starts when the player's sound is on.
TEST_F(StormTest, AFlashLightsTheFieldFromItsStartToItsEnd) {
    for (bool soundOn : {true, false}) {
        SCOPED_TRACE(soundOn);
        speakers.setSoundOn(soundOn);
        int before = storms();
        state.stormTimer = 0;
        state.flashTimes = {0.5f, 0.7f};
        float lit = 0;
        while (state.stormTimer < 1) {
            storm.updateStorm(0.01f);
            if (state.flashOverlay->isVisible()) {
                lit += 0.01f;
                EXPECT_TRUE(state.flashOn);
                EXPECT_FALSE(state.darkOverlay->isVisible());
                EXPECT_EQ(state.darkHidden, -1);
            }
        }
        EXPECT_NEAR(lit, 0.2f, 0.015f);
        EXPECT_FALSE(state.flashOn);
        EXPECT_TRUE(state.darkOverlay->isVisible());
        EXPECT_EQ(state.darkHidden, 0);
        EXPECT_TRUE(state.flashTimes.empty());
        EXPECT_EQ(storms() - before, soundOn ? 1 : 0);
    }
}

// Under less flashing a flash leaves the dark cover and shows its light at a third; the choice
// holds from a flash's start to its end, whatever the player switches meanwhile, so the cover
// always comes back.
TEST_F(StormTest, UnderLessFlashingAFlashLeavesTheDarkAndShowsAThirdOfItsLight) {
    struct Case {
        const char* what;
        bool lessAtStart;
        bool lessAtEnd;
        bool darkDuring;
        std::uint8_t opacity;
    };
    const Case cases[] = {
        {"full flashing", false, false, false, 255},
        {"less flashing", true, true, true, 85},
        {"switched on during the flash", false, true, false, 255},
        {"switched off during the flash", true, false, true, 85},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlayerSettings::setLessFlashing(c.lessAtStart);
        state.stormTimer = 0;
        state.flashTimes = {0.5f, 0.7f};
        while (!state.flashOn) {
            storm.updateStorm(0.01f);
        }
        EXPECT_TRUE(state.flashOverlay->isVisible());
        EXPECT_EQ(state.flashOverlay->getOpacity(), c.opacity);
        EXPECT_EQ(state.darkOverlay->isVisible(), c.darkDuring);
        PlayerSettings::setLessFlashing(c.lessAtEnd);
        while (state.stormTimer < 1) {
            storm.updateStorm(0.01f);
        }
        EXPECT_FALSE(state.flashOverlay->isVisible());
        EXPECT_TRUE(state.darkOverlay->isVisible());
        EXPECT_EQ(state.darkHidden, 0);
    }
}

}  // namespace

}  // namespace nestguard

/*
 * Checks how an egg shoots, cools down, reloads and runs its weapon's skill, seen through the
 * animation name, the skeleton's frame and speed, the weapon display and the sounds played. A
 * typical test makes a ready egg, calls fire or useSkill and then counts frames up to the moment a
 * state must change. For skills, sampleFrames records the skeleton after each frame and restarts
 * picks out the loop's jumps back, while timesOfSound turns play counts into times. Tests that
 * need sound ids or play parameters install a recording backend first, before the egg makes a
 * sound. Steps of 1/64 s are used where a limit must fall between two particular frames.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/SilentBackend.h"
#include "game/units/Egg.h"
#include "support/EggFixture.h"

namespace nestguard {

namespace {

// Remembers which id each effect got and which ids were stopped (the silent backend forgets
// one-shot effects at once).
class RecordingBackend : public ng::SilentBackend {
public:
    void playEffect(unsigned id, const ng::SoundFile& effect,
                    const ng::EffectParams& params) override {
        plays.push_back({id, effect.name});
        lastParams = params;
        SilentBackend::playEffect(id, effect, params);
    }
    void stopEffect(unsigned id) override {
        stopped.push_back(id);
        SilentBackend::stopEffect(id);
    }

    std::vector<std::pair<unsigned, std::string>> plays;
    std::vector<unsigned> stopped;
    ng::EffectParams lastParams;
};

// One frame of a skill as the skeleton shows it.
struct Sample {
    float speed;
    int frameIndex;
};

}  // namespace

class EggWeaponTest : public EggTest {
protected:
    // Replaces the test's silent backend (sounds() then answers for this one).
    RecordingBackend& recordSounds() {
        auto backend = std::make_unique<RecordingBackend>();
        RecordingBackend* recording = backend.get();
        // The raw pointer is taken before this move, which leaves backend empty. The engine owns
        // the object from here on, so the returned reference holds as long as this backend stays
        // installed.
        ng::AudioEngine::getInstance()->setBackend(std::move(backend));
        return *recording;
    }

    // samples[n] is the skeleton after frame n (samples[0] before the first).
    std::vector<Sample> sampleFrames(const Egg* egg, int frames) {
        // Round 0 runs no frame, so the result has frames + 1 entries and index n can be read
        // directly as a frame number.
        std::vector<Sample> samples;
        for (int n = 0; n <= frames; ++n) {
            if (n > 0) {
                runFrames(1);
            }
            samples.push_back(
                {animation(egg).getSpeedScale(), animation(egg).getCurrentFrameIndex()});
        }
        return samples;
    }

    // Frames after which the skeleton stood on an earlier frame than before (loop restarts).
    static std::vector<int> restarts(const std::vector<Sample>& samples) {
        // A restart shows as a drop in the frame index. One that shares a frame with a jump
        // forward leaves no drop and is not listed.
        std::vector<int> found;
        for (std::size_t n = 1; n < samples.size(); ++n) {
            if (samples[n].frameIndex < samples[n - 1].frameIndex) {
                found.push_back(static_cast<int>(n));
            }
        }
        return found;
    }

    // Seconds (from now) at which the sound `name` is played during `frames` frames.
    std::vector<float> timesOfSound(const std::string& name, int frames) {
        // timesPlayed is a running total, so its growth across one frame gives the calls made in
        // that frame; two calls in one frame enter the same time twice. The time noted is the end
        // of the frame, so it can be up to a frame late.
        std::vector<float> times;
        for (int n = 1; n <= frames; ++n) {
            long before = timesPlayed(name);
            runFrames(1);
            for (long i = before; i < timesPlayed(name); ++i) {
                times.push_back(static_cast<float>(n) * kFrame);
            }
        }
        return times;
    }
};

TEST_F(EggWeaponTest, ShotAnimationAndSoundFollowWeaponAndDirection) {
    // Rows are weapon numbers and columns are directions. The last digit does not simply follow
    // the column: direction 2 has the bare name, direction 0 ends in 2, and 1, 3 and 4 end in
    // their own number.
    const std::array<std::array<const char*, 5>, 5> names{{
        {"0012", "0011", "001", "0013", "0014"},
        {"0112", "0111", "011", "0113", "0114"},
        {"0212", "0211", "021", "0213", "0214"},
        {"0312", "0311", "031", "0313", "0314"},
        {"0412", "0411", "041", "0413", "0414"},
    }};
    for (int weapon = 0; weapon < kWeaponCount; ++weapon) {
        Egg* egg = makeReadyEgg(static_cast<WeaponType>(weapon));
        std::string sound = std::to_string(weapon) + ".ogg";
        for (int direction = 0; direction <= 4; ++direction) {
            SCOPED_TRACE("weapon " + std::to_string(weapon) + " direction " +
                         std::to_string(direction));
            // Shots follow one another after 7 frames, about 0.117 s, far less than the shotgun's
            // 0.62 s, and each is still shown and heard. So fire goes ahead during a cool-down,
            // and a caller that wants the interval kept has to ask canFire first.
            egg->fire(direction, direction % 2 == 1);
            EXPECT_EQ(movement(egg), names[weapon][direction]);
            EXPECT_EQ(timesPlayed(sound), direction + 1);
            EXPECT_EQ(egg->isMirror(), direction % 2 == 1);
            EXPECT_TRUE(egg->isCoolingDown());
            runFrames(7);  // past the machine gun's 0.1 s animation gate
        }
    }
}

TEST_F(EggWeaponTest, ShotSoundsPlayOnceAtNormalPitchPanAndGain) {
    RecordingBackend& sounds = recordSounds();
    Egg* egg = makeReadyEgg(WeaponType::Rocket);
    sounds.plays.clear();
    egg->fire(2, false);
    ASSERT_EQ(sounds.plays.size(), 1u);
    EXPECT_EQ(sounds.plays[0].second, "3.ogg");
    EXPECT_FALSE(sounds.lastParams.loop);
    EXPECT_FLOAT_EQ(sounds.lastParams.pitch, 1.0f);
    EXPECT_FLOAT_EQ(sounds.lastParams.pan, 0.0f);
    EXPECT_FLOAT_EQ(sounds.lastParams.gain, 1.0f);
}

TEST_F(EggWeaponTest, AShotCoolsDownForTheWeaponsIntervalOfReadyTime) {
    Egg* egg = makeReadyEgg(WeaponType::Shotgun);
    // A step of 1/64 s adds up without rounding error, so 0.62 s must fall between frame 39 and
    // frame 40. These asserts pin the interval, since another value would need other frame counts
    // below.
    ASSERT_FLOAT_EQ(egg->getCoolDownTime(), record(WeaponType::Shotgun).interval);
    ASSERT_FLOAT_EQ(egg->getCoolDownTime(), 0.62f);
    egg->fire(2, false);
    EXPECT_FALSE(egg->canFire());
    runFrames(39, kExactFrame);  // 0.609 s
    EXPECT_FALSE(egg->canFire());
    runFrames(1, kExactFrame);  // 0.625 s
    EXPECT_TRUE(egg->canFire());
}

TEST_F(EggWeaponTest, AFaintedEggNeitherCoolsDownNorReloads) {
    Egg* shotgun = makeReadyEgg(WeaponType::Shotgun);
    Egg* machineGun = makeReadyEgg(WeaponType::MachineGun);
    ASSERT_FLOAT_EQ(machineGun->getReloadTime(), 2.0f);
    shotgun->fire(2, false);
    // Fires one shot more than the limit, 21 for a cartridge of 20, because the shot made with
    // none left starts the reload.
    for (int shot = 0; shot <= machineGun->getCartridgeLimit(); ++shot) {
        machineGun->fire(2, false);
    }
    ASSERT_TRUE(machineGun->isReloading());
    shotgun->palsy(1.0f);
    machineGun->palsy(1.0f);

    // Both timers stand still for these 64 frames, and the frame in which the faint ends does not
    // count as Ready time either. The shotgun still needs its full 40 frames afterwards, and the
    // machine gun 39 + 1 + 87 + 1 = 128 frames for its 2 s.
    runFrames(64, kExactFrame);  // the faint ends in the 64th frame
    ASSERT_EQ(shotgun->getStatus(), EggStatus::Ready);
    ASSERT_EQ(machineGun->getStatus(), EggStatus::Ready);
    EXPECT_TRUE(shotgun->isCoolingDown());
    runFrames(39, kExactFrame);
    EXPECT_TRUE(shotgun->isCoolingDown());
    runFrames(1, kExactFrame);
    EXPECT_FALSE(shotgun->isCoolingDown());

    runFrames(87, kExactFrame);  // 127 frames of Ready time
    EXPECT_TRUE(machineGun->isReloading());
    runFrames(1, kExactFrame);
    EXPECT_FALSE(machineGun->isReloading());
}

TEST_F(EggWeaponTest, ACartridgeOf20Gives21ShotsThenTheGunReloadsForItsReloadTime) {
    WeaponMessage weapon = record(WeaponType::MachineGun);
    ASSERT_EQ(weapon.cartridgeLimit, 20);
    ASSERT_FLOAT_EQ(weapon.cartInterval, 2.0f);
    Egg* egg = makeReadyEgg(WeaponType::MachineGun);
    EXPECT_EQ(egg->getCartridgeLimit(), 20);
    EXPECT_EQ(egg->getBulletsLeft(), 20);

    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE("cartridge " + std::to_string(round + 1));
        int shots = 0;
        // No frame runs inside this loop, so it measures the cartridge and not the pace. Twenty
        // shots take the count from 20 to 0, the gun may still fire at 0, and the 21st shot starts
        // the reload. The bound of 100 ends the loop if the gun does not run dry.
        while (egg->machineGunCanFire() && shots < 100) {
            egg->fire(2, false);
            ++shots;
        }
        EXPECT_EQ(shots, 21);
        EXPECT_TRUE(egg->isReloading());
        EXPECT_FALSE(egg->canFire());

        runFrames(127, kExactFrame);
        EXPECT_FALSE(egg->machineGunCanFire());
        runFrames(1, kExactFrame);  // 2 s of Ready time
        EXPECT_TRUE(egg->machineGunCanFire());
        EXPECT_EQ(egg->getBulletsLeft(), 20);
    }
}

TEST_F(EggWeaponTest, TheMachineGunIgnoresTheCoolDown) {
    Egg* egg = makeReadyEgg(WeaponType::MachineGun);
    // Unlike for the shotgun, a running cool-down does not make canFire say no here; the cartridge
    // and its reload limit this gun.
    egg->fire(2, false);
    EXPECT_TRUE(egg->isCoolingDown());
    EXPECT_TRUE(egg->machineGunCanFire());
    EXPECT_TRUE(egg->canFire());
}

TEST_F(EggWeaponTest, RapidMachineGunShotsRestartAnimationAndSoundOnceButEachCounts) {
    Egg* egg = makeReadyEgg(WeaponType::MachineGun);
    egg->fire(1, false);
    EXPECT_EQ(movement(egg), "0211");
    EXPECT_EQ(animation(egg).getCurrentFrameIndex(), 2) << "starts after its wind-up";
    // Shots within 0.1 s of the last one shown use up a bullet but leave animation and sound
    // alone: three shots take 20 to 17 with one sound.
    egg->fire(1, false);
    egg->fire(1, false);
    EXPECT_EQ(timesPlayed("2.ogg"), 1);
    EXPECT_EQ(egg->getBulletsLeft(), 17);

    runFrames(5);  // 0.083 s
    egg->fire(2, false);
    EXPECT_EQ(timesPlayed("2.ogg"), 1);
    EXPECT_EQ(movement(egg), "0211");
    EXPECT_EQ(egg->getBulletsLeft(), 16);

    runFrames(2);  // 0.117 s: the gate is open again
    // The gate counts from the shot shown at 0 s. Had the unshown shot at 0.083 s renewed it, it
    // would stay shut until 0.183 s and this shot would be silent.
    egg->fire(2, false);
    EXPECT_EQ(timesPlayed("2.ogg"), 2);
    EXPECT_EQ(movement(egg), "021");
    EXPECT_EQ(animation(egg).getCurrentFrameIndex(), 2);
    EXPECT_EQ(egg->getBulletsLeft(), 15);
}

TEST_F(EggWeaponTest, AMachineGunShotReturnsToIdleOnItsEndEvent) {
    Egg* egg = makeReadyEgg(WeaponType::MachineGun);
    egg->fire(2, false);
    runFrames(10);
    EXPECT_EQ(movement(egg), "021");
    runFrames(10);  // the shot's last frame carries the event "021"
    EXPECT_TRUE(isIdle(egg)) << movement(egg);
}

TEST_F(EggWeaponTest, OtherShotsReturnToIdleHalfASecondLaterWhenTheEggCanFireAgain) {
    Egg* egg = makeReadyEgg(WeaponType::Normal);  // 0.42 s cool-down
    egg->fire(3, false);
    // 31 frames are 0.484 s and 32 are 0.5 s. The 0.42 s cool-down is over before either, so being
    // able to fire again is not enough: the half second has to pass too.
    runFrames(31, kExactFrame);
    EXPECT_EQ(movement(egg), "0013");
    runFrames(1, kExactFrame);
    EXPECT_TRUE(isIdle(egg)) << movement(egg);
}

TEST_F(EggWeaponTest, SkillAnimationFollowsWeaponAndDirection) {
    // Weapon 0 has no skill, so the rows begin with weapon 1 and are read with weapon - 1. Weapons
    // 3 and 4 use one animation for all directions but still take the mirror flag.
    const std::array<std::array<const char*, 5>, 4> names{{
        {"0122", "0121", "012", "0123", "0124"},
        {"0222", "0221", "022", "0223", "0224"},
        {"032", "032", "032", "032", "032"},
        {"042", "042", "042", "042", "042"},
    }};
    for (int weapon = 1; weapon < kWeaponCount; ++weapon) {
        for (int direction = 0; direction <= 4; ++direction) {
            SCOPED_TRACE("weapon " + std::to_string(weapon) + " direction " +
                         std::to_string(direction));
            Egg* egg = makeReadyEgg(static_cast<WeaponType>(weapon));
            egg->setEnergyFull();
            ASSERT_TRUE(egg->canUseSkill());
            egg->useSkill(direction, true, 1.0f, 0.5f);
            EXPECT_EQ(movement(egg), names[weapon - 1][direction]);
            EXPECT_TRUE(egg->isMirror());
            EXPECT_TRUE(egg->isUsingSkill());
            EXPECT_FLOAT_EQ(egg->getEnergy(), 0);
            egg->removeFromParent();
        }
    }
}

TEST_F(EggWeaponTest, DuringASkillTheEggCanNeitherFireNorUseItsSkillAgain) {
    Egg* egg = makeReadyEgg(WeaponType::MachineGun);
    egg->setEnergyFull();
    egg->useSkill(2, false, 2.0f, 0.5f);
    // Filled again so that a lack of energy cannot be what refuses the second skill; the running
    // skill must do it.
    egg->setEnergyFull();
    EXPECT_FALSE(egg->canFire());
    EXPECT_FALSE(egg->machineGunCanFire());
    EXPECT_FALSE(egg->canUseSkill());
    egg->stopSkill();
    EXPECT_TRUE(egg->canFire());
    EXPECT_TRUE(egg->canUseSkill());
}

// Shotgun, 2.5 passes of 0.4 s: 0.2 s to frame 6, speed 0.75, back to frame 6 after 0.4 s and
// 0.8 s more, 0.2 s later on to frame 16 at speed 1. At 60 frames a second.
TEST_F(EggWeaponTest, TheSkillLoopIsStretchedOverItsPasses) {
    Egg* egg = makeReadyEgg(WeaponType::Shotgun);
    egg->setEnergyFull();
    // The loop spans skeleton frames 6 to 15, which is 0.3 s at 30 frames a second; stretched to a
    // pass of 0.4 s it runs at 0.3 / 0.4 = 0.75. The 2.5 passes last 1 s, so the slow part runs
    // for 60 frames, from 12 to 72.
    egg->useSkill(2, false, 2.5f, 0.4f);
    std::vector<Sample> samples = sampleFrames(egg, 100);

    for (int n = 1; n <= 100; ++n) {
        float expected = n >= 12 && n < 72 ? 0.75f : 1.0f;
        EXPECT_FLOAT_EQ(samples[n].speed, expected) << "after frame " << n;
    }
    EXPECT_EQ(restarts(samples), (std::vector<int>{36, 60}));
    EXPECT_EQ(samples[36].frameIndex, 6);
    EXPECT_EQ(samples[60].frameIndex, 6);
    for (int n = 12; n < 72; ++n) {
        EXPECT_LE(samples[n].frameIndex, 15) << "the closing frames wait, frame " << n;
    }
    // The last pass is only half done: 11 frames at 0.375 skeleton frames each add about 4 to
    // frame 6. The jump to 16 therefore leaves the loop from its middle.
    EXPECT_LT(samples[71].frameIndex, 12);
    EXPECT_EQ(samples[72].frameIndex, 16);
    EXPECT_TRUE(animation(egg).isComplete());
    EXPECT_EQ(egg->getNumberOfRunningActions(), 0u);
}

TEST_F(EggWeaponTest, WholePassesEndWithAZeroWaitBeforeTheClosingFrames) {
    Egg* egg = makeReadyEgg(WeaponType::Shotgun);
    egg->setEnergyFull();
    // The loop starts at frame 12, and 3 passes of 24 frames end at 84. The restart due there is
    // overtaken by the jump to 16 in the same frame, so restarts lists two entries and not three.
    egg->useSkill(2, false, 3.0f, 0.4f);
    std::vector<Sample> samples = sampleFrames(egg, 90);
    EXPECT_EQ(restarts(samples), (std::vector<int>{36, 60}));
    EXPECT_FLOAT_EQ(samples[83].speed, 0.75f);
    EXPECT_EQ(samples[84].frameIndex, 16) << "the third restart and the jump share a frame";
    EXPECT_FLOAT_EQ(samples[84].speed, 1.0f);
}

TEST_F(EggWeaponTest, MachineGunAndRocketSkillsLoopTheirOwnSegments) {
    struct Case {
        WeaponType weapon;
        int start;
        int end;
    };
    for (const Case& c : {Case{WeaponType::MachineGun, 3, 39}, Case{WeaponType::Rocket, 4, 21}}) {
        SCOPED_TRACE("weapon " + std::to_string(static_cast<int>(c.weapon)));
        // One pass of 0.6 s: 18 frames at 60 a second from the loop start to the jump.
        Egg* egg = makeReadyEgg(c.weapon);
        egg->setEnergyFull();
        egg->useSkill(2, false, 1.5f, 0.6f);
        // The skeleton runs at 30 frames a second and the test at 60, hence the factor 2. A pass
        // of 0.6 s lasts 36 frames and the remaining half pass 18. For the machine gun the loop
        // starts at 6, restarts at 42 and ends at 60, at speed 36 / 30 / 0.6 = 2. For the rocket
        // these are 8, 44 and 62, at about 0.94.
        int toStart = c.start * 2;
        int restartAt = toStart + 36;
        int jumpAt = restartAt + 18;
        std::vector<Sample> samples = sampleFrames(egg, jumpAt);
        float speed = (static_cast<float>(c.end - c.start) / 30) / 0.6f;
        EXPECT_FLOAT_EQ(samples[toStart - 1].speed, 1.0f);
        EXPECT_FLOAT_EQ(samples[toStart].speed, speed);
        EXPECT_EQ(restarts(samples), (std::vector<int>{restartAt}));
        // The frame's own advance comes on top of the restart (one frame at the machine gun's
        // double speed).
        EXPECT_GE(samples[restartAt].frameIndex, c.start);
        EXPECT_LE(samples[restartAt].frameIndex, c.start + 1);
        EXPECT_EQ(samples[jumpAt].frameIndex, c.end + 1);
        EXPECT_FLOAT_EQ(samples[jumpAt].speed, 1.0f);
        egg->removeFromParent();
    }
}

TEST_F(EggWeaponTest, TheLazerSkillPlaysOnceWithoutAnySpeedChange) {
    Egg* egg = makeReadyEgg(WeaponType::Lazer);
    egg->setEnergyFull();
    egg->useSkill(0, false, 5.0f, 0.25f);
    EXPECT_EQ(movement(egg), "042");
    EXPECT_EQ(egg->getNumberOfRunningActions(), 0u);
    int length = animation(egg).getMovementDuration("042");
    // The duration counts skeleton frames, which last two test frames each; 2 more let the
    // movement come to its end.
    std::vector<Sample> samples = sampleFrames(egg, length * 2 + 2);
    for (const Sample& sample : samples) {
        EXPECT_FLOAT_EQ(sample.speed, 1.0f);
    }
    EXPECT_TRUE(restarts(samples).empty());
    EXPECT_TRUE(animation(egg).isComplete());
}

TEST_F(EggWeaponTest, FaintingOrBeingCaughtInAStretchedSkillPlaysOnAtNormalSpeed) {
    for (bool caught : {false, true}) {
        SCOPED_TRACE(caught ? "caught" : "fainted");
        Egg* egg = makeReadyEgg(WeaponType::Shotgun);
        egg->setEnergyFull();
        egg->useSkill(2, false, 2.5f, 0.4f);
        // Frame 20 lies within the first slow pass, which runs from 12 to 36.
        runFrames(20);
        ASSERT_FLOAT_EQ(animation(egg).getSpeedScale(), 0.75f);
        if (caught) {
            egg->setStatus(EggStatus::Caught);
        } else {
            egg->palsy(0.5f);
        }
        runFrames(1);
        EXPECT_EQ(movement(egg), caught ? "die" : "faint");
        EXPECT_FLOAT_EQ(animation(egg).getSpeedScale(), 1.0f);
        // This brings the count to 81 frames since the skill began, beyond frame 72, where its
        // loop would have ended, and beyond the end of the 0.5 s faint.
        runFrames(60);
        EXPECT_FLOAT_EQ(animation(egg).getSpeedScale(), 1.0f);
        egg->removeFromParent();
    }
}

// First call after the delay (after one interval without one), then the further calls one
// interval apart.
TEST_F(EggWeaponTest, SkillSoundsFollowTheWeaponsSchedule) {
    struct Case {
        WeaponType weapon;
        float loops;
        float loopSeconds;
        std::vector<float> times;
    };
    // The calls after the first are those that fit into loops * loopSeconds. The shotgun's 2.5
    // passes leave room for 2 more, 0.4 s apart, so 3 in all. The machine gun calls every 0.2 s,
    // so 1 s gives 5 more. The rocket adds 2 and the lazer 3.
    const Case cases[] = {
        {WeaponType::Shotgun, 2.5f, 0.4f, {0.1f, 0.5f, 0.9f}},
        {WeaponType::MachineGun, 2.5f, 0.4f, {0.2f, 0.4f, 0.6f, 0.8f, 1.0f, 1.2f}},
        // As the battle works them out for 40 shots 0.06 s apart: 2.4 s make 12 more calls,
        // though in floats the quotient comes out a hair under 12.
        {WeaponType::MachineGun,
         40.0f / 24,
         24 * 0.06f,
         {0.2f, 0.4f, 0.6f, 0.8f, 1.0f, 1.2f, 1.4f, 1.6f, 1.8f, 2.0f, 2.2f, 2.4f, 2.6f}},
        {WeaponType::Rocket, 2.0f, 0.5666667f, {0.1f, 0.6666667f, 1.2333333f}},
        {WeaponType::Lazer, 3.0f, 0.25f, {0.25f, 0.5f, 0.75f, 1.0f}},
    };
    for (const Case& c : cases) {
        std::string sound = std::to_string(static_cast<int>(c.weapon)) + ".ogg";
        SCOPED_TRACE(sound);
        Egg* egg = makeReadyEgg(c.weapon);
        egg->setEnergyFull();
        egg->useSkill(2, false, c.loops, c.loopSeconds);
        EXPECT_EQ(timesPlayed(sound), 0);
        // 180 frames are 3 s, longer than the last expected call at 2.6 s, so a call too many
        // shows up in the size check.
        std::vector<float> times = timesOfSound(sound, 180);
        ASSERT_EQ(times.size(), c.times.size());
        for (std::size_t i = 0; i < times.size(); ++i) {
            EXPECT_NEAR(times[i], c.times[i], kFrame + 1e-4f) << "call " << i;
        }
        egg->removeFromParent();
    }
}

// The battle's sound switch is asked before each sound the egg decides on: with it off a shot,
// the power-up and the skill are silent, and a skill started in silence stays silent when the
// switch comes on meanwhile.
TEST_F(EggWeaponTest, WithSoundOffTheEggIsSilentAndASkillStartedSoStaysSilent) {
    field.setSoundOn(false);
    Egg* egg = makeReadyEgg(WeaponType::Shotgun);
    egg->fire(2, false);
    egg->setEnergyFull();
    egg->useSkill(2, false, 2.5f, 0.4f);
    // The switch comes on before the first call, due at 0.1 s, and the 2 s that follow reach past
    // the last one at 0.9 s. The silence shows that the answer taken when the skill began holds
    // for its whole schedule.
    field.setSoundOn(true);
    runFrames(120);
    EXPECT_TRUE(sounds().played().empty());

    egg->stopSkill();
    egg->setEnergyFull();
    EXPECT_EQ(timesPlayed("powerup.ogg"), 1) << "the switch is on again";
}

TEST_F(EggWeaponTest, StopSkillStopsTheLastSkillSoundButNotTheSchedule) {
    RecordingBackend& sounds = recordSounds();
    Egg* egg = makeReadyEgg(WeaponType::Lazer);
    egg->setEnergyFull();
    sounds.plays.clear();
    egg->useSkill(2, false, 3.0f, 0.25f);
    runFrames(40);  // calls at 0.25 and 0.5 s
    ASSERT_EQ(sounds.plays.size(), 2u);
    EXPECT_EQ(egg->getSkillSoundId(), sounds.plays[1].first);

    egg->stopSkill();
    EXPECT_EQ(sounds.stopped, (std::vector<unsigned>{sounds.plays[1].first}));
    EXPECT_FALSE(egg->isUsingSkill());
    // The calls due at 0.75 s and 1 s fall within these frames and make 4. stopSkill has stopped
    // just the one id that was the latest when it was called.
    runFrames(40);
    EXPECT_EQ(sounds.plays.size(), 4u) << "the schedule plays out";
}

TEST_F(EggWeaponTest, StopSkillWithTheEnergySpentTurnsThePowerUpOff) {
    Egg* egg = makeReadyEgg(WeaponType::Rocket);
    egg->setEnergyFull();
    ASSERT_EQ(weaponDisplay(egg), 7);
    egg->useSkill(2, false, 1.0f, 0.5666667f);
    EXPECT_EQ(weaponDisplay(egg), 7) << "powered up while the skill runs";
    egg->killOneEnemy();
    // The one kill has given eachMp, too little for another skill, so stopping takes the display
    // from the powered 7 back to 3.
    egg->stopSkill();
    EXPECT_EQ(weaponDisplay(egg), 3);
    EXPECT_FALSE(egg->canUseSkill());
    EXPECT_FLOAT_EQ(egg->getEnergy(), static_cast<float>(record(WeaponType::Rocket).eachMp));
}

TEST_F(EggWeaponTest, KillsThatRefillTheEnergyDuringASkillKeepThePowerUpForTheNextOne) {
    Egg* egg = makeReadyEgg(WeaponType::MachineGun);
    egg->setEnergyFull();
    egg->useSkill(1, false, 2.0f, 0.5f);
    // Forgets the power-up sound of the first setEnergyFull, so that the one counted below comes
    // from the kills.
    sounds().clearPlayed();
    for (int kill = 0; kill < 13; ++kill) {
        egg->killOneEnemy();
    }
    EXPECT_FLOAT_EQ(egg->getEnergy(), egg->getNeedMp());
    EXPECT_EQ(movement(egg), "0221") << "no gun spin in the middle of the skill";
    EXPECT_GE(timesPlayed("powerup.ogg"), 1);
    // The energy is full again when the skill stops, so the powered display 6 stays, unlike for
    // the rocket in the test above.
    egg->stopSkill();
    EXPECT_EQ(weaponDisplay(egg), 6);
    EXPECT_TRUE(egg->canUseSkill());
}

TEST_F(EggWeaponTest, TheGunEffectSwitchesBetweenTheNormalAndThePoweredDisplay) {
    // Indexed by weapon number: 1 goes to display 8, 2 to 6, 3 to 7 and 4 to 5. Weapon 0 keeps
    // display 0, though the power-up sound plays for it too.
    const int powered[] = {0, 8, 6, 7, 5};
    for (int weapon = 0; weapon < kWeaponCount; ++weapon) {
        SCOPED_TRACE("weapon " + std::to_string(weapon));
        Egg* egg = makeEgg(static_cast<WeaponType>(weapon));
        egg->setGunEffect(true);
        EXPECT_EQ(weaponDisplay(egg), powered[weapon]);
        EXPECT_EQ(timesPlayed("powerup.ogg"), weapon + 1);
        egg->setGunEffect(false);
        EXPECT_EQ(weaponDisplay(egg), weapon);
    }
}

TEST_F(EggWeaponTest, TheBasicWeaponIgnoresASkillRequest) {
    Egg* egg = makeReadyEgg(WeaponType::Normal);
    egg->useSkill(2, false, 2.0f, 0.4f);
    EXPECT_FALSE(egg->isUsingSkill());
    EXPECT_TRUE(egg->canFire());
    // One second of frames gives a wrongly started sound schedule time to be heard.
    runFrames(60);
    EXPECT_TRUE(sounds().played().empty());
}

// A weapon number outside the table (a damaged record) gives an egg that looks, shoots and
// sounds like the basic weapon and has no skill, instead of asking for animations and
// displays that are not there.
TEST_F(EggWeaponTest, AnUnknownWeaponBehavesAsTheBasicWeapon) {
    // Valid weapon numbers run from 0 to kWeaponCount - 1, so this is the first one outside the
    // table.
    Egg* egg = makeReadyEgg(static_cast<WeaponType>(kWeaponCount));
    EXPECT_EQ(weaponDisplay(egg), 0);
    egg->setEnergyFull();
    EXPECT_FALSE(egg->canUseSkill());
    egg->fire(2, false);
    EXPECT_EQ(movement(egg), "001");
    EXPECT_EQ(timesPlayed("0.ogg"), 1);
}

}  // namespace nestguard

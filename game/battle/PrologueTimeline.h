#pragma once

#include <array>

#include "game/foundation/WeaponType.h"

namespace nestguard {

struct BattleState;
class GuidedBattle;
class UnitRoster;

// The scripted steps of the guided first battle, by the battle's `elapsed` seconds: the player
// shoots alone until the first guide (touches on the field count only from then on); then a full
// row of eggs stands, and any hole an egg is caught from is refilled in the next frame until
// 25 s; at 10 s every egg's skill is ready; from 27 s a dark forest closes over the field, and at
// 31 s the closing scene fades in. The steps marked once run in the first frame they are due.
class PrologueTimeline {
public:
    static constexpr float kFirstGuideAfter = 4.0f;  // once, in the first frame past it
    static constexpr float kFullRowAt = 4.5f;        // once
    static constexpr float kRefillUntil = 25.0f;     // every frame from kFullRowAt, not at it
    static constexpr float kFullEnergyAt = 10.0f;    // once
    static constexpr float kNightfallAt = 27.0f;     // once
    static constexpr float kNightfallFade = 4.0f;
    static constexpr int kNightfallZ = 1000;
    static constexpr float kEndingAt = 31.0f;  // once
    static constexpr float kEndingFade = 3.0f;
    // The eggs of the full row, in the order they are made, and the refills' weapon; all at
    // level 1. The battle's first egg already holds the centre.
    static constexpr std::array<WeaponType, 6> kFullRow{WeaponType::Lazer,   WeaponType::MachineGun,
                                                        WeaponType::Shotgun, WeaponType::Rocket,
                                                        WeaponType::Lazer,   WeaponType::Lazer};
    static constexpr WeaponType kRefillWeapon = WeaponType::Lazer;
    static constexpr int kEggLevel = 1;

    // The battle's state (its input switch), its units and the battle it guides and darkens.
    PrologueTimeline(BattleState& state, UnitRoster& roster, GuidedBattle& battle);

    // The steps due at `elapsed` seconds; called once a frame, after the clocks advance.
    void run(float elapsed);

private:
    enum Step { FirstGuide, FullRow, FullEnergy, Nightfall, Ending, StepCount };

    // True, once, when `step` is due.
    bool takeOnce(Step step, bool due);
    void createEgg(WeaponType weapon);
    void fillEnergy();
    void addNightfall();
    void showEnding();

    BattleState& state;
    UnitRoster& roster;
    GuidedBattle& battle;
    std::array<bool, StepCount> pending;
};

}  // namespace nestguard

#pragma once

namespace nestguard {

class Egg;
struct EggWeaponKind;

// An egg's skill: the energy its kills build up, the powered-up look once it is full, and the
// skill itself: the skill animation stretched over the skill's length, its sounds and its
// end. The battle decides when the skill is used and ends it; it makes the skill's bullets.
// The basic weapon has no skill: its energy never changes.
class EggSkill {
public:
    // The skill of `egg` (not owned: the egg owns it), of `kind`, full at `needMp`.
    EggSkill(Egg& egg, const EggWeaponKind& kind, float needMp);
    EggSkill(const EggSkill&) = delete;
    EggSkill& operator=(const EggSkill&) = delete;

    // One monster killed by the egg's shots: the weapon record's "eachMp" more energy, capped
    // at needMp; at the cap the powered-up look comes on.
    void killOneEnemy();
    void setEnergyFull();
    float getEnergy() const { return energy; }
    float getNeedMp() const { return needMp; }

    bool canUseSkill() const;
    // Starts the skill toward `direction`, facing right when `mirrored`: `loops` passes (may
    // have a fraction) through the skill animation's loop segment, `loopSeconds` each.
    // Energy goes back to 0.
    void useSkill(int direction, bool mirrored, float loops, float loopSeconds);
    // Stretches the skill animation so that frames startFrame..endFrame loop `loops` times,
    // `loopSeconds` a pass, then plays the closing frames from endFrame + 1 at normal speed.
    void addSkillActions(int startFrame, int endFrame, float loops, float loopSeconds);
    bool isUsingSkill() const { return usingSkill; }
    // Schedules the skill's sounds on the egg; each plays through playSkillSoundSchedule.
    void playSkillSound(float loops, float loopSeconds);
    void playSkillSoundSchedule(float dt);
    // Ends the skill; the powered-up look stays when the energy has refilled meanwhile.
    void stopSkill();
    // The weapon's powered-up look on or off.
    void setGunEffect(bool on);
    unsigned getSkillSoundId() const { return skillSoundId; }

private:
    Egg& egg;
    const EggWeaponKind& kind;
    float energy = 0;
    float needMp;
    bool usingSkill = false;
    unsigned skillSoundId = 0;
};

}  // namespace nestguard

#pragma once

namespace nestguard {

class Egg;
struct EggWeaponKind;
struct WeaponMessage;

// An egg's gun: what a shot does to the egg (its animation and sound), the cool-down after it,
// and for a gun that bursts, the cartridge, the reload and the gate that keeps its shot
// animation from restarting every frame. The battle decides when the egg fires and makes the
// bullets. The timers run only while the egg stands Ready (the egg calls them).
class EggGun {
public:
    // Minimum seconds between two restarts of a burst's shot animation.
    static constexpr float kBurstTime = 0.1f;

    // The gun of `egg` (not owned: the egg owns its gun), of `kind`, with the cool-down and
    // cartridge of the weapon record `weapon`.
    EggGun(Egg& egg, const EggWeaponKind& kind, const WeaponMessage& weapon);
    EggGun(const EggGun&) = delete;
    EggGun& operator=(const EggGun&) = delete;

    // One shot in `direction`, facing right when `mirrored`.
    void fire(int direction, bool mirrored);

    // The Ready egg's timers, `dt` seconds on.
    void coolDown(float dt);
    void reload(float dt);
    void burstGate(float dt);

    float getCoolDownTime() const { return coolDownTime; }
    bool isCoolingDown() const { return coolingDown; }
    bool isReloading() const { return reloading; }
    float getReloadTime() const { return reloadTime; }
    int getCartridgeLimit() const { return cartridgeLimit; }
    int getBulletsLeft() const { return bulletsLeft; }

private:
    void fireSingle(int direction);
    void fireBurst(int direction);
    void playShotSound();

    Egg& egg;
    const EggWeaponKind& kind;
    float coolDownTime = 0;
    float coolDownTimer = 0;
    bool coolingDown = false;
    float reloadTime = 0;
    float reloadTimer = 0;
    bool reloading = false;
    int cartridgeLimit = 0;
    int bulletsLeft = 0;
    bool burstReady = true;
    float burstTimer = 0;
};

}  // namespace nestguard

#pragma once

// What is left of the game's old gateway: the parts-complete notice's button. The profile,
// payments, tables, texts, sounds and host calls are pieces of their own (PlayerProfile,
// Wallet, DataTables, FloatingMessages, SoundFiles, HostCalls, LevelChoice), owned by the
// game's services.
namespace ng {
class Ref;
enum class TouchEventType;
}  // namespace ng

namespace nestguard {

class GameResources {
public:
    // The notice's button: once let go, the weapon shop opens on its guided combine and equip
    // steps.
    static void gotoWeapon(ng::Ref* sender, ng::TouchEventType type);
};

}  // namespace nestguard

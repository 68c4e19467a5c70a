#pragma once

// The game's gateway to its data tables, the player profile and a few shared services.
// A process-wide singleton, created on first use and never destroyed.
class GameResources {
public:
    static GameResources* getInstance();

    // --- Level scripts and balance tables ---

    // --- Player profile ---

    // --- Text, labels, sounds, backgrounds ---

    // --- Host bridge ---

private:
    GameResources();
};

#include "game/foundation/GameResources.h"

GameResources* GameResources::getInstance() {
    static GameResources* instance = new GameResources();
    return instance;
}

GameResources::GameResources() = default;

// --- Level scripts and balance tables ---

// --- Player profile ---

// --- Text, labels, sounds, backgrounds ---

// --- Host bridge ---

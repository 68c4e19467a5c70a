#pragma once

#include "engine/armature/ArmatureDataManager.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Clock.h"
#include "engine/base/EventLog.h"
#include "engine/base/OwnedService.h"
#include "engine/base/RandomSource.h"
#include "engine/director/Director.h"
#include "engine/effect/EffectReader.h"
#include "engine/net/HttpClient.h"
#include "engine/render/FontCache.h"
#include "engine/render/TextureCache.h"
#include "engine/store/FileUtils.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/GUIReader.h"
#include "engine/ui/SceneReader.h"

namespace ng {

// One fresh instance of each engine service, current while this lives: every `getInstance`
// answers this set's. The program makes one for its whole run and each engine test's fixture one
// for its case; a test may make one more for a set that starts clean and leaves the previous set,
// untouched, current again when it goes. Owners nest (the last made goes first). Main thread
// only.
//
// The Director goes first: it tears down the scenes it still holds while every service their
// nodes reach (the scene context's managers, the caches, the stores, the speakers) is still
// there. The fonts go after the scenes and before nothing they need: the TrueType library is
// never shut down.
class EngineServices {
public:
    EngineServices() = default;
    // Drains this set's autorelease pool first, while every service of the set is still
    // current: the objects it lets go may reach the caches and the stores. The Director's
    // scenes go next, as it does.
    ~EngineServices();
    EngineServices(const EngineServices&) = delete;
    EngineServices& operator=(const EngineServices&) = delete;

private:
    // Made bottom to top, destroyed top to bottom: a service goes before those it uses.
    OwnedService<Clock> clock_;
    OwnedService<RandomSource> random_;
    OwnedService<EventLog> eventLog_;
    OwnedService<FileUtils> files_;
    OwnedService<SettingsStore> settings_;
    OwnedService<HttpClient> http_;
    OwnedService<AudioEngine> audio_;
    OwnedService<TextureCache> textures_;
    OwnedService<FontCache> fonts_;
    OwnedService<ArmatureDataManager> armatures_;
    OwnedService<EffectReader> effects_;
    OwnedService<GUIReader> layouts_;
    OwnedService<SceneReader> sceneFiles_;
    OwnedService<AutoreleasePool> pool_;
    OwnedService<SceneContext> sceneContext_;
    OwnedService<Director> director_;
};

}  // namespace ng

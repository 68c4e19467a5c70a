/*
 * Proves that an EngineServices object puts a whole new set of engine services in place for as
 * long as it lives and brings the previous set back when it is destroyed. The tests compare lists
 * of service addresses from currentServices, taken before, during and after an owner's life, and
 * dirty the owner's set through useEveryService to see that nothing leaks either way. A Witness
 * node placed in a scene takes the same list again as it exits and as it is destroyed, which shows
 * whether the scenes go while their services are still current.
 */
#include "engine/platform/EngineServices.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "support/ScratchFolder.h"

namespace nestguard {

namespace {

// Every service an owner replaces, as `getInstance` answers it now.
std::vector<const void*> currentServices() {
    // Lists are compared position by position, so the order must stay fixed; the index in a
    // failure message names the entry here. The addresses are only compared, never followed, so a
    // list may outlive its services.
    return {
        &ng::Clock::getInstance(),
        &ng::EventLog::getInstance(),
        &ng::AutoreleasePool::getInstance(),
        ng::FileUtils::getInstance(),
        ng::SettingsStore::getInstance(),
        ng::HttpClient::getInstance(),
        ng::AudioEngine::getInstance(),
        ng::TextureCache::getInstance(),
        ng::ArmatureDataManager::getInstance(),
        ng::EffectReader::getInstance(),
        ng::GUIReader::getInstance(),
        ng::SceneReader::getInstance(),
        ng::FontCache::getInstance(),
        &ng::SceneContext::current(),
        ng::Director::getInstance(),
    };
}

std::shared_ptr<ng::Texture> smallTexture() {
    return ng::Texture::fromSurface(
        SDL_CreateRGBSurfaceWithFormat(0, 2, 2, 32, SDL_PIXELFORMAT_RGBA32), "small");
}

// Adds nothing to Ref: it is there to be counted by Ref::liveCount, where an instance left in an
// undrained pool would show.
struct Counted : ng::Ref {};

// Writes something into each service a game run changes: a file root, a profile value, a
// cached picture, a fixed clock, an event-log frame, an object waiting in the pool.
void useEveryService(const std::filesystem::path& folder) {
    ng::FileUtils::getInstance()->setAssetRoot(folder.string());
    ng::FileUtils::getInstance()->setSearchPaths({"ui/"});
    ng::SettingsStore::getInstance()->setFilePath((folder / "profile.json").string());
    // The file path is set first so that this write lands in the scratch folder. The assertion is
    // fatal, which is why this helper returns void; a failure leaves the helper but not the
    // calling test.
    ASSERT_TRUE(ng::SettingsStore::getInstance()->setIntegerForKey("gold", 30));
    ng::TextureCache::getInstance()->addTexture("owned.png", smallTexture());
    ng::Clock::getInstance().setFixed(1000);
    ng::EventLog::getInstance().setFrame(42);
    (new Counted())->autorelease();
}

// A node of a running scene that notes, as it leaves the screen and as it goes, whether the
// services it reaches then are still those of the set it was made in.
class Witness : public ng::Node {
public:
    // Kept outside the node because the destructor still writes here, so the notes must outlive
    // the owner whose scenes hold the witness.
    struct Notes {
        std::vector<const void*> made;
        bool exited = false;
        bool exitSawItsSet = false;
        bool destroyed = false;
        bool destroyedInItsSet = false;
    };
    // The set is recorded at construction, so a witness has to be made after the EngineServices it
    // is to watch.
    explicit Witness(Notes& notes) : notes_(notes) { notes_.made = currentServices(); }
    ~Witness() override {
        notes_.destroyed = true;
        // True only while no service has been swapped back: one restored too early gives a
        // different address in the list.
        notes_.destroyedInItsSet = currentServices() == notes_.made;
    }
    void onExit() override {
        // The base class goes first, so the comparison is made after the node's own exit work.
        ng::Node::onExit();
        notes_.exited = true;
        notes_.exitSawItsSet = currentServices() == notes_.made;
    }

private:
    Notes& notes_;
};

class EngineServicesTest : public ::testing::Test {
protected:
    ScratchFolder scratch_;
    // Must be declared after scratch_, since members are initialised in declaration order and this
    // one reads its path.
    std::filesystem::path folder_ = scratch_.path();
};

TEST_F(EngineServicesTest, AnOwnerIsCurrentWhileItLivesAndLeavesThePreviousSetUntouched) {
    const std::vector<const void*> before = currentServices();
    ng::FileUtils* outerFiles = ng::FileUtils::getInstance();
    const std::string outerRoot = outerFiles->getAssetRoot();
    const std::vector<std::string> outerPaths = outerFiles->getSearchPaths();
    ng::SettingsStore* outerSettings = ng::SettingsStore::getInstance();
    outerSettings->setFilePath((folder_ / "outer.json").string());
    ng::TextureCache* outerTextures = ng::TextureCache::getInstance();
    const std::size_t outerTextureCount = outerTextures->size();
    const bool outerClockFixed = ng::Clock::getInstance().isFixed();
    const std::size_t outerPoolSize = ng::AutoreleasePool::getInstance().size();
    std::vector<std::string> outerLines;
    // The sink captures a local vector by reference, so it has to be taken off again before the
    // test returns.
    ng::EventLog::getInstance().setSink(
        [&](const std::string& line) { outerLines.push_back(line); });
    const long outerFrame = ng::EventLog::getInstance().frame();
    const std::size_t liveBefore = ng::Ref::liveCount();

    // A weak pointer, so that the test does not itself keep the texture alive past the owner's
    // cache.
    std::weak_ptr<ng::Texture> ownedTexture;
    {
        ng::EngineServices services;
        const std::vector<const void*> during = currentServices();
        // Both sets are alive at this point, so equal addresses could only mean the same object.
        for (std::size_t i = 0; i < before.size(); ++i) {
            EXPECT_NE(during[i], before[i]) << "service " << i << " is still the previous one";
        }
        useEveryService(folder_);
        ownedTexture = ng::TextureCache::getInstance()->getTextureForKey("owned.png");
        ASSERT_FALSE(ownedTexture.expired());
        EXPECT_EQ(ng::SettingsStore::getInstance()->getIntegerForKey("gold"), 30);
        ng::EventLog::getInstance().emit("inside");
    }

    EXPECT_EQ(currentServices(), before);
    EXPECT_EQ(outerFiles->getAssetRoot(), outerRoot);
    EXPECT_EQ(outerFiles->getSearchPaths(), outerPaths);
    EXPECT_EQ(outerSettings->getFilePath(), (folder_ / "outer.json").string());
    // The owner stored 30 under this key in profile.json, while the outer store uses outer.json;
    // getting the fallback 7 shows that the value did not cross over.
    EXPECT_EQ(outerSettings->getIntegerForKey("gold", 7), 7);
    EXPECT_EQ(outerTextures->size(), outerTextureCount);
    EXPECT_EQ(outerTextures->getTextureForKey("owned.png"), nullptr);
    EXPECT_TRUE(ownedTexture.expired()) << "the owner's cache went with it";
    EXPECT_EQ(ng::Clock::getInstance().isFixed(), outerClockFixed);
    EXPECT_EQ(ng::EventLog::getInstance().frame(), outerFrame);
    EXPECT_EQ(ng::AutoreleasePool::getInstance().size(), outerPoolSize);
    EXPECT_EQ(ng::Ref::liveCount(), liveBefore) << "the owner's pool was drained";
    EXPECT_TRUE(outerLines.empty()) << "the owner's event log wrote to the previous sink";
    ng::EventLog::getInstance().setSink(nullptr);
}

TEST_F(EngineServicesTest, TheScenesStillRunningGoFirstWhileEveryServiceOfTheSetIsThere) {
    const std::vector<const void*> before = currentServices();
    Witness::Notes notes;
    std::weak_ptr<ng::Texture> picture;
    {
        ng::EngineServices services;
        ng::Scene* scene = ng::Scene::create();
        auto* witness = new Witness(notes);
        // Hands the reference from new to the owner's pool, leaving the scene as the lasting
        // holder.
        witness->autorelease();
        scene->addChild(witness);
        ng::TextureCache::getInstance()->addTexture("held.png", smallTexture());
        picture = ng::TextureCache::getInstance()->getTextureForKey("held.png");
        ng::Director::getInstance()->runWithScene(scene);
        ng::Director::getInstance()->mainLoop(1.0f / 60);
        ASSERT_EQ(ng::Director::getInstance()->getRunningScene(), scene);
        // Covers the witness's scene with a second one, so the owner is destroyed with two scenes
        // on the stack and has to let go of the lower one too.
        ng::Director::getInstance()->pushScene(ng::Scene::create());
        ng::Director::getInstance()->mainLoop(1.0f / 60);
        ASSERT_EQ(ng::Director::getInstance()->getSceneStackSize(), 2u);
        ASSERT_FALSE(notes.destroyed);
    }
    EXPECT_TRUE(notes.exited) << "the pushed-over scene's nodes were never told they left";
    EXPECT_TRUE(notes.exitSawItsSet);
    EXPECT_TRUE(notes.destroyed) << "the owner's scenes outlived it";
    EXPECT_TRUE(notes.destroyedInItsSet);
    EXPECT_TRUE(picture.expired());
    EXPECT_EQ(currentServices(), before);
    EXPECT_EQ(ng::Director::getInstance()->getRunningScene(), nullptr);
}

TEST_F(EngineServicesTest, TwoOwnersInSequenceEachStartFresh) {
    {
        ng::EngineServices services;
        useEveryService(folder_);
    }
    ng::EngineServices services;
    // A separate instance supplies the default asset root, which spares the test from spelling the
    // value out.
    const ng::FileUtils fresh;
    EXPECT_EQ(ng::FileUtils::getInstance()->getAssetRoot(), fresh.getAssetRoot());
    EXPECT_TRUE(ng::FileUtils::getInstance()->getSearchPaths().empty());
    EXPECT_EQ(ng::TextureCache::getInstance()->size(), 0u);
    EXPECT_FALSE(ng::Clock::getInstance().isFixed());
    EXPECT_EQ(ng::EventLog::getInstance().frame(), 0);
    EXPECT_EQ(ng::AutoreleasePool::getInstance().size(), 0u);
    // The first owner's profile path is gone with it: the fresh store takes the default one.
    ng::FileUtils::getInstance()->setWritablePath(folder_.string());
    EXPECT_EQ(ng::SettingsStore::getInstance()->getFilePath(),
              ng::FileUtils::getInstance()->getWritablePath() + "profile.json");
}

}  // namespace

}  // namespace nestguard

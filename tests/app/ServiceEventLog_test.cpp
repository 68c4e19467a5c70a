#include "app/ServiceEventLog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/base/EventLog.h"
#include "engine/base/OwnedService.h"
#include "engine/director/Director.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpRequest.h"
#include "engine/scene/Scene.h"
#include "engine/store/SettingsStore.h"
#include "support/ScratchFolder.h"

namespace nestguard {

namespace {

// The raw lines of the event log, with nothing else connected to the services.
class ServiceEventLogTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The sink captures this fixture, so TearDown has to take it out again before lines_ goes
        // away.
        ng::EventLog::getInstance().setSink(
            [this](const std::string& line) { lines_.push_back(line); });
        // Settings go to a file in the scratch folder, which keeps the two writes below out of any
        // real profile.
        ng::SettingsStore::getInstance()->setFilePath(profile_.string());
    }
    void TearDown() override {
        ng::Director::getInstance()->reset();
        ng::EventLog::getInstance().setSink(nullptr);
        std::filesystem::remove(profile_);
    }

    // One frame, which brings the scene asked for onto the screen; its number.
    static long runFrameWith(ng::Scene* scene) {
        ng::Director* director = ng::Director::getInstance();
        director->runWithScene(scene);
        director->mainLoop(1.0f / 60);
        // Read after mainLoop, so it is the number of the frame that has just run and not of the
        // next one.
        return director->getFrameCount();
    }

    // What the program's services do in a frame that logs one line of each kind.
    static void useEveryService() {
        {
            // One line per key, one for the file written with both.
            ng::SettingsStore::Batch purchase;
            ng::SettingsStore::getInstance()->setIntegerForKey("gold", 30);
            ng::SettingsStore::getInstance()->setStringForKey("discountPrice0", "0 5");
        }
        ng::AudioEngine::getInstance()->playEffect("0.ogg");
        auto* request = new ng::HttpRequest();
        request->setUrl("http://127.0.0.1:9/report?level=3");
        request->setTag("level3");
        ng::HttpClient::getInstance()->send(request);
        request->release();
    }

    // A client of the test's own: the requests it sends are dropped with it.
    ng::OwnedService<ng::HttpClient> http_;
    ScratchFolder scratch_;
    // Built from scratch_, so it must stay declared after it: members are initialised in the order
    // of declaration.
    std::filesystem::path profile_ = scratch_ / "service-events.json";
    std::vector<std::string> lines_;
};

TEST_F(ServiceEventLogTest, WritesALineForEachServiceReportStampedWithItsFrame) {
    ServiceEventLog serviceEvents;
    long frame = runFrameWith(ng::Scene::create());
    useEveryService();
    const std::string at = std::to_string(frame);
    EXPECT_EQ(lines_, (std::vector<std::string>{
                          R"({"event":"scene","frame":)" + at + R"(,"name":"Scene"})",
                          R"({"event":"profile","frame":)" + at + R"(,"key":"gold","value":30})",
                          R"({"event":"profile","frame":)" + at +
                              R"(,"key":"discountPrice0","value":"0 5"})",
                          R"({"event":"profile_saved","frame":)" + at + R"(,"written":true})",
                          R"({"event":"sound","frame":)" + at + R"(,"name":"0.ogg"})",
                          R"({"event":"http","frame":)" + at +
                              R"(,"url":"http://127.0.0.1:9/report?level=3","tag":"level3"})",
                      }));
}

TEST_F(ServiceEventLogTest, WritesNothingOnceItIsGone) {
    { ServiceEventLog serviceEvents; }
    // Taken after the object is gone but before a frame runs; if something still stamped frames,
    // the frame below would change the value.
    const long stamped = ng::EventLog::getInstance().frame();
    runFrameWith(ng::Scene::create());
    useEveryService();
    EXPECT_TRUE(lines_.empty());
    EXPECT_EQ(ng::EventLog::getInstance().frame(), stamped) << "frames are no longer stamped";
}

}  // namespace

}  // namespace nestguard

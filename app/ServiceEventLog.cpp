/*
 * Hooks the engine's singletons up to the event log by giving each one a small callback that turns
 * its argument into a named event with JSON-like fields. The frame callback emits nothing itself:
 * it sets the frame number that later events are stamped with. The constructor installs the
 * callbacks and the destructor takes them out again, so the object's lifetime bounds the logging.
 */
#include "app/ServiceEventLog.h"

#include "app/RunStats.h"

#include <string>

#include "engine/audio/AudioEngine.h"
#include "engine/base/EventLog.h"
#include "engine/director/Director.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpRequest.h"
#include "engine/store/SettingsStore.h"

namespace nestguard {

namespace {

void emit(const std::string& event, const ng::EventLog::Fields& fields) {
    ng::EventLog::getInstance().emit(event, fields);
}

}  // namespace

ServiceEventLog::ServiceEventLog(RunStats* stats) {
    ng::Director* director = ng::Director::getInstance();
    // The callbacks hold `stats` as a plain pointer and do not own it, so it must stay valid until
    // the destructor has cleared them. Null just turns the figures off.
    director->setFrameObserver([stats](long frame) {
        ng::EventLog::getInstance().setFrame(frame);
        if (stats != nullptr) {
            stats->frameStarted(frame);
        }
    });
    director->setSceneObserver([stats](const std::string& name) {
        emit("scene", {{"name", name}});
        if (stats != nullptr) {
            stats->sceneEntered(name);
        }
    });
    ng::SettingsStore::getInstance()->setWriteObserver(
        [](const std::string& key, const nlohmann::json& value) {
            emit("profile", {{"key", key}, {"value", value}});
        });
    // Separate from the write event above: this one carries the flag the store passes for a save,
    // so a log can show values set and then not written.
    ng::SettingsStore::getInstance()->setSaveObserver([](bool written) {
        emit("profile_saved", {{"written", written}});
    });
    ng::AudioEngine::getInstance()->setPlayObserver([](const std::string& name) {
        emit("sound", {{"name", name}});
    });
    ng::HttpClient::getInstance()->setRequestObserver([](const ng::HttpRequest& request) {
        emit("http", {{"url", request.getUrl()}, {"tag", request.getTag()}});
    });
}

ServiceEventLog::~ServiceEventLog() {
    ng::Director* director = ng::Director::getInstance();
    director->setFrameObserver(nullptr);
    director->setSceneObserver(nullptr);
    ng::SettingsStore::getInstance()->setWriteObserver(nullptr);
    ng::SettingsStore::getInstance()->setSaveObserver(nullptr);
    ng::AudioEngine::getInstance()->setPlayObserver(nullptr);
    ng::HttpClient::getInstance()->setRequestObserver(nullptr);
}

}  // namespace nestguard

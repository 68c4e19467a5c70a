/*
 * Drives the game through a fixed-step loop with no window, from start-up to tear-down, and turns
 * the outcome into an exit status. The Director borrows the renderer that this object owns, so the
 * two must be separated before the renderer is freed.
 */
#include "engine/platform/HeadlessRunner.h"

#include "engine/audio/AudioEngine.h"
#include "engine/audio/SilentBackend.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/platform/ApplicationDelegate.h"
#include "engine/render/SdlRenderer.h"

namespace ng {

HeadlessRunner::HeadlessRunner(Config config) : config_(std::move(config)) {}

HeadlessRunner::~HeadlessRunner() = default;

bool HeadlessRunner::setUpRenderer() {
    if (config_.screenshotPath.empty()) {
        // No renderer at all: the frames are not visited for drawing, and pictures nothing
        // reads are never decoded.
        return true;
    }
    std::unique_ptr<SdlRenderer> software = SdlRenderer::createSoftware(kWidth, kHeight);
    if (!software) {
        return false;
    }
    // Taken before the move empties `software`; savePng is called through this SdlRenderer
    // pointer, while renderer_ keeps ownership as the base type.
    screenshotRenderer_ = software.get();
    renderer_ = std::move(software);
    return true;
}

bool HeadlessRunner::takeScreenshot() const {
    if (!screenshotRenderer_->savePng(config_.screenshotPath)) {
        log("HeadlessRunner: cannot write the screenshot %s", config_.screenshotPath.c_str());
        return false;
    }
    return true;
}

int HeadlessRunner::run(ApplicationDelegate& app) {
    Director* director = Director::getInstance();
    director->setFrameSize(kWidth, kHeight);
    AudioEngine::getInstance()->setBackend(std::make_unique<SilentBackend>());
    if (!setUpRenderer()) {
        return 1;
    }
    director->setRenderer(renderer_.get());

    // Made before the app launches, so that lines logged during start-up reach the watch too.
    RunWatch watch(config_.limits, config_.print);
    if (!app.applicationDidFinishLaunching()) {
        log("HeadlessRunner: the game did not start");
        tearDown();
        return 1;
    }
    bool wantShot = !config_.screenshotPath.empty();
    // With screenshotFrame 1, no frame limit and no awaited event, the loop breaks after one
    // frame.
    bool endWithShot = wantShot && config_.limits.frames == 0 && config_.limits.untilEvent.empty();
    int status = 0;
    while (!watch.isOver()) {
        if (config_.beforeFrame) {
            config_.beforeFrame(director->getFrameCount() + 1);
        }
        director->mainLoop(kFrameTime);
        watch.frameDone();
        if (wantShot && watch.framesRun() == config_.screenshotFrame) {
            wantShot = false;
            status = takeScreenshot() ? 0 : 1;
            if (endWithShot) {
                break;
            }
        }
    }
    // Still wanted means the frame never came: a limit of 10 with screenshotFrame 20 ends here
    // with status 1.
    if (wantShot) {
        log("HeadlessRunner: the run ended before frame %ld; no screenshot",
            config_.screenshotFrame);
        status = 1;
    }
    tearDown();
    return status;
}

void HeadlessRunner::tearDown() {
    Director* director = Director::getInstance();
    director->reset();
    // Another renderer set meanwhile is left alone; ours must be unset before the reset below
    // frees it, or the Director would keep a dangling pointer.
    if (director->getRenderer() == renderer_.get()) {
        director->setRenderer(nullptr);
    }
    screenshotRenderer_ = nullptr;
    renderer_.reset();
}

}  // namespace ng

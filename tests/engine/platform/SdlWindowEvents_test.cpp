#include "engine/platform/SdlWindowEvents.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <vector>

#include "engine/director/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerKeyboard.h"
#include "engine/platform/ApplicationDelegate.h"
#include "support/EngineTest.h"

namespace nestguard {

namespace {

class IdleApp : public ng::ApplicationDelegate {
public:
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
};

SDL_Event key(Uint32 type, SDL_Keycode sym, Uint16 mod = KMOD_NONE, Uint8 repeat = 0) {
    SDL_Event event{};
    event.key.type = type;
    event.key.keysym.sym = sym;
    event.key.keysym.mod = mod;
    event.key.repeat = repeat;
    return event;
}

// SDL's event queue alone (no video) feeding SdlWindowEvents, whose key releases reach a
// listener of the dispatcher.
class SdlWindowEventsTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
        auto* listener = ng::EventListenerKeyboard::create();
        listener->onKeyReleased = [this](ng::KeyCode k, ng::Event*) { released_.push_back(k); };
        ng::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(
            listener, 0);
    }
    void TearDown() override {
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
        EngineTest::TearDown();
    }

    void feed(ng::SdlWindowEvents& events, std::initializer_list<SDL_Event> queued) {
        for (SDL_Event event : queued) {
            SDL_PushEvent(&event);
        }
        events.poll(app_);
        runFrames(1);
    }

    IdleApp app_;
    std::vector<ng::KeyCode> released_;
};

// F11 and Alt+Enter are the window's: they toggle fullscreen once a press (not again for the
// keyboard's repeats), and neither their press nor their release reaches the game, even when
// Alt is let go before Enter. Enter alone is still the game's.
TEST_F(SdlWindowEventsTest, FullscreenKeysToggleOnceAPressAndStayOutOfTheGame) {
    int toggles = 0;
    ng::SdlWindowEvents events(
        *ng::Director::getInstance()->getEventDispatcher(), [] {}, [&toggles] { ++toggles; });
    feed(events, {key(SDL_KEYDOWN, SDLK_F11), key(SDL_KEYDOWN, SDLK_F11, KMOD_NONE, 1),
                  key(SDL_KEYUP, SDLK_F11)});
    EXPECT_EQ(toggles, 1);
    feed(events, {key(SDL_KEYDOWN, SDLK_RETURN, KMOD_LALT), key(SDL_KEYUP, SDLK_RETURN)});
    EXPECT_EQ(toggles, 2);
    feed(events,
         {key(SDL_KEYDOWN, SDLK_RETURN), key(SDL_KEYUP, SDLK_RETURN), key(SDL_KEYUP, SDLK_ESCAPE)});
    EXPECT_EQ(toggles, 2);
    EXPECT_EQ(released_, (std::vector{ng::KeyCode::Enter, ng::KeyCode::Back}));
}

// A new size, or another display (whose pixels may be denser), is the runner's to lay out
// again; a move on the same display is not.
TEST_F(SdlWindowEventsTest, ASizeOrDisplayChangeAsksForALayout) {
    struct Case {
        Uint8 what;
        int layouts;
    };
    const Case cases[] = {{SDL_WINDOWEVENT_SIZE_CHANGED, 1},
                          {SDL_WINDOWEVENT_DISPLAY_CHANGED, 1},
                          {SDL_WINDOWEVENT_MOVED, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.what));
        int layouts = 0;
        ng::SdlWindowEvents events(*ng::Director::getInstance()->getEventDispatcher(),
                                   [&layouts] { ++layouts; });
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = c.what;
        feed(events, {event});
        EXPECT_EQ(layouts, c.layouts);
    }
}

// A runner that does not toggle fullscreen (no callback) hands every key to the game.
TEST_F(SdlWindowEventsTest, WithoutAFullscreenActionEveryKeyIsTheGames) {
    ng::SdlWindowEvents events(*ng::Director::getInstance()->getEventDispatcher(), [] {});
    feed(events, {key(SDL_KEYDOWN, SDLK_RETURN, KMOD_LALT), key(SDL_KEYUP, SDLK_RETURN, KMOD_LALT),
                  key(SDL_KEYUP, SDLK_F11)});
    EXPECT_EQ(released_, (std::vector{ng::KeyCode::Enter, ng::KeyCode::Other}));
}

}  // namespace

}  // namespace nestguard

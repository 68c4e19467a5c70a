/*
 * Feeds hand-built SDL events to SdlInput and checks the touches and keys that come out at the
 * other end of the event dispatcher. The small builders at the top make the events, feed passes
 * them on and runs a frame, and a listener on the running scene writes each touch phase into
 * heard_ as text. Expected positions are design points, with y growing upwards, while SDL's window
 * positions grow downwards. The touch id belongs to the expectation too: the mouse is 0 and
 * fingers are numbered from 1.
 */
#include "engine/platform/SdlInput.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/director/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerKeyboard.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/input/Touch.h"
#include "engine/scene/Scene.h"
#include "support/EngineTest.h"

namespace nestguard {

using ng::KeyCode;
using Strings = std::vector<std::string>;

namespace {

SDL_Event mouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event event{};
    // SDL_Event is a union whose members all begin with the type, so setting it through one member
    // sets it for the whole event. The other builders rely on this as well.
    event.button.type = type;
    event.button.button = button;
    event.button.which = which;
    event.button.x = x;
    event.button.y = y;
    return event;
}

SDL_Event mouseMotion(int x, int y, Uint32 which = 0) {
    SDL_Event event{};
    event.motion.type = SDL_MOUSEMOTION;
    event.motion.which = which;
    event.motion.x = x;
    event.motion.y = y;
    return event;
}

// Finger positions are fractions of the window from 0 to 1, not pixels, with y measured from the
// top.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event event{};
    event.tfinger.type = type;
    event.tfinger.fingerId = id;
    event.tfinger.x = x;
    event.tfinger.y = y;
    return event;
}

SDL_Event keyUp(SDL_Keycode key) {
    SDL_Event event{};
    event.key.type = SDL_KEYUP;
    event.key.keysym.sym = key;
    return event;
}

// Feeds SDL events through SdlInput into a scene whose one listener claims every touch and
// writes down "<phase> <id> (<x>,<y>)".
class SdlInputTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ng::Scene* scene = ng::Scene::create();
        auto* listener = ng::EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [this](ng::Touch* t, ng::Event*) {
            note("began", t);
            return true;
        };
        listener->onTouchMoved = [this](ng::Touch* t, ng::Event*) { note("moved", t); };
        listener->onTouchEnded = [this](ng::Touch* t, ng::Event*) { note("ended", t); };
        listener->onTouchCancelled = [this](ng::Touch* t, ng::Event*) { note("cancelled", t); };
        dispatcher().addEventListenerWithSceneGraphPriority(listener, scene);
        runScene(scene);
        // A high-density window: 568 x 320 in mouse coordinates, 1136 x 640 pixels.
        input_.setWindowSize({568, 320}, {1136, 640});
    }

    static ng::EventDispatcher& dispatcher() {
        return *ng::Director::getInstance()->getEventDispatcher();
    }

    void note(const char* phase, const ng::Touch* t) {
        // Rounding keeps small floating-point errors of the mapping out of the compared text.
        heard_.push_back(std::string(phase) + " " + std::to_string(t->getId()) + " (" +
                         std::to_string(std::lround(t->getLocation().x)) + "," +
                         std::to_string(std::lround(t->getLocation().y)) + ")");
    }

    // The whole batch is handled before the single frame runs, so the events of one call arrive
    // within the same frame.
    void feed(std::initializer_list<SDL_Event> events) {
        for (const SDL_Event& event : events) {
            input_.handle(event);
        }
        runFrames(1);
    }

    // Built after the EngineTest base but before SetUp, with the dispatcher the director has at
    // that moment.
    ng::SdlInput input_{dispatcher()};
    Strings heard_;
};

TEST_F(SdlInputTest, TheLeftMouseButtonIsTouchZeroInDesignPoints) {
    // For the motion to (110, 60): doubled to pixel (220, 120), then 640 - 120 gives 520 from the
    // bottom. The last motion follows the release and leaves no line.
    feed({mouseMotion(10, 10),  // no button held: not a touch
          mouseButton(SDL_MOUSEBUTTONDOWN, 100, 50), mouseMotion(110, 60),
          mouseButton(SDL_MOUSEBUTTONUP, 120, 70), mouseMotion(130, 80)});
    // Window (100, 50) is pixel (200, 100): 200 points from the left, 540 from the bottom.
    EXPECT_EQ(heard_, (Strings{"began 0 (200,540)", "moved 0 (220,520)", "ended 0 (240,500)"}));
}

// In a window of another shape the design screen is centred between bars; the mouse and the
// fingers land on what is drawn under them.
TEST_F(SdlInputTest, TouchesMapThroughTheCentredDesignScreen) {
    struct Case {
        ng::Size window, drawable;
        int mouseX, mouseY;
        float fingerX, fingerY;
        std::string heard;
    };
    // First case: the scale is 400 / 640 = 0.625, the width 1136 * 0.625 = 710 and the left bar
    // (1280 - 710) / 2 = 285, so the mouse at x 285 is design x 0. Second case: the mouse is pixel
    // (598, 332), the scale about 0.528, so x is 598 / 0.528, about 1132, and one row below the
    // top edge is about 2 points, giving 638.
    const Case cases[] = {
        // 710 x 400 pixels in the middle: the mouse on its bottom-left corner, a finger in the
        // middle of the window
        {{1280, 400}, {1280, 400}, 285, 400, 0.5f, 0.5f, "began 0 (0,0)|began 1 (568,320)"},
        // high density, 600 x 338 pixels from row 331: the mouse a pixel or two inside the top
        // right corner
        {{300, 500}, {600, 1000}, 299, 166, 0.5f, 0.5f, "began 0 (1132,638)|began 1 (568,320)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.window.width << "x" << c.window.height);
        // The frame size is in pixels and sets the design screen's box, so it is changed together
        // with the input's window size before any touch is fed.
        ng::Director::getInstance()->setFrameSize(c.drawable.width, c.drawable.height);
        input_.setWindowSize(c.window, c.drawable);
        heard_.clear();
        feed({mouseButton(SDL_MOUSEBUTTONDOWN, c.mouseX, c.mouseY),
              finger(SDL_FINGERDOWN, 3, c.fingerX, c.fingerY)});
        // Lifts both touches, so that the next case starts again with ids 0 and 1.
        input_.cancelAll();
        runFrames(1);
        // The cancellations are in the list as well, so the size is only bounded from below; it
        // must hold before the first two entries are indexed.
        ASSERT_GE(heard_.size(), 2u);
        EXPECT_EQ(heard_[0] + "|" + heard_[1], c.heard);
    }
}

TEST_F(SdlInputTest, MouseEventsMadeFromFingersAndOtherButtonsAreNotTouches) {
    // SDL marks mouse events it makes from fingers with SDL_TOUCH_MOUSEID; taking them too would
    // report one finger twice.
    feed({mouseButton(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID),
          mouseMotion(2, 2, SDL_TOUCH_MOUSEID),
          mouseButton(SDL_MOUSEBUTTONUP, 3, 3, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID),
          mouseButton(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_BUTTON_RIGHT),
          mouseButton(SDL_MOUSEBUTTONUP, 1, 1, SDL_BUTTON_RIGHT)});
    EXPECT_EQ(heard_, Strings{});
}

TEST_F(SdlInputTest, FingersAreSeparateTouchesWithReusedIds) {
    feed({finger(SDL_FINGERDOWN, 77, 0.25f, 0.5f), finger(SDL_FINGERDOWN, 99, 0.5f, 0.25f),
          finger(SDL_FINGERMOTION, 99, 0.5f, 0.5f), finger(SDL_FINGERUP, 77, 0.25f, 0.5f),
          finger(SDL_FINGERDOWN, 55, 1.0f, 1.0f),      // takes the free id 1
          finger(SDL_FINGERMOTION, 12, 0.1f, 0.1f)});  // never went down: ignored
    // Finger 77 gets id 1 and 99 gets id 2; when 77 lifts, 55 takes over id 1 although 2 is still
    // down. Its position (1, 1) is the bottom-right corner, design point (1136, 0).
    EXPECT_EQ(heard_, (Strings{"began 1 (284,320)", "began 2 (568,480)", "moved 2 (568,320)",
                               "ended 1 (284,320)", "began 1 (1136,0)"}));
}

TEST_F(SdlInputTest, CancellingEndsEveryTouchThatIsDown) {
    feed({mouseButton(SDL_MOUSEBUTTONDOWN, 0, 0), finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f)});
    input_.cancelAll();
    // These releases come after the cancellation and must add no "ended" lines.
    feed({mouseButton(SDL_MOUSEBUTTONUP, 0, 0), finger(SDL_FINGERUP, 5, 0.5f, 0.5f)});
    EXPECT_EQ(heard_, (Strings{"began 0 (0,640)", "began 1 (568,320)", "cancelled 0 (0,640)",
                               "cancelled 1 (568,320)"}));
}

TEST_F(SdlInputTest, KeyReleasesArriveAsTheGamesKeys) {
    std::vector<KeyCode> keys;
    auto* listener = ng::EventListenerKeyboard::create();
    listener->onKeyReleased = [&keys](KeyCode key, ng::Event*) { keys.push_back(key); };
    dispatcher().addEventListenerWithFixedPriority(listener, 0);
    feed({keyUp(SDLK_ESCAPE), keyUp(SDLK_AC_BACK), keyUp(SDLK_MENU), keyUp(SDLK_RETURN),
          keyUp(SDLK_SPACE), keyUp(SDLK_a)});
    // Escape and the back key both arrive as Back. A key without a counterpart is still reported,
    // as Other, rather than dropped.
    EXPECT_EQ(keys, (std::vector{KeyCode::Back, KeyCode::Back, KeyCode::Menu, KeyCode::Enter,
                                 KeyCode::Space, KeyCode::Other}));
}

}  // namespace

}  // namespace nestguard

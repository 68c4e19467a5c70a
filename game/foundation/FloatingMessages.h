#pragma once

#include <string>

#include "engine/base/Color3B.h"
#include "engine/base/Color4B.h"
#include "engine/base/Size.h"
#include "engine/base/Vec2.h"

namespace ng {
class Label;
class Node;
}  // namespace ng

namespace nestguard {

// The short messages that pop up over a screen and go by themselves (a shortfall, a reward,
// a notice).
class FloatingMessages {
public:
    // The current instance: the one the game's services own while they live.
    static FloatingMessages* getInstance();

    // The rim of every floating message (see showLabel).
    static constexpr ng::Color4B kFloatingOutline{0, 0, 0, 255};
    static constexpr float kFloatingOutlineWidth = 3;
    // The widest a floating message stands before it pops up (design points); a longer one
    // wraps.
    static constexpr float kFloatingMessageWidth = 480;
    static constexpr int kShortageFontSize = 30;

    // A floating red message (the game's GBK text `gbkFormat` in the player's language, with
    // `number` for its %d) over `host`.
    void showMessage(ng::Node* host, const char* gbkFormat, int number);
    // A message (UTF-8) that pops up in the middle of the visible area, shifted by `offset`,
    // rises 200 points and fades; it removes itself 2.5 s later. It is drawn with a dark
    // outline of kFloatingOutlineWidth points.
    void showLabel(ng::Node* host, const std::string& text, ng::Color3B color, int fontSize,
                   ng::Vec2 offset);
    // The size a floating message of `text` takes (before it pops up).
    static ng::Size floatingMessageSize(const std::string& text, int fontSize);

private:
    static ng::Label* floatingLabel(const std::string& text, int fontSize);
};

}  // namespace nestguard

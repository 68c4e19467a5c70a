#pragma once

#include <string>

namespace ng {
class Node;
class Widget;
}  // namespace ng

namespace nestguard {

// Loading a screen's layout file: its words in the player's language, the root centred on the
// visible area and added to the screen.
class ScreenLayout {
public:
    // The layout's root widget, or null (logged) when the file cannot be read.
    static ng::Widget* load(ng::Node* screen, const std::string& file);
};

}  // namespace nestguard

/*
 * Turns a layout file into a translated widget tree and makes it a child of the screen; when the
 * file gives no root, the screen is left untouched.
 */
#include "game/foundation/ScreenLayout.h"

#include "engine/director/Director.h"
#include "engine/ui/GUIReader.h"
#include "engine/ui/Widget.h"
#include "game/foundation/GameText.h"

namespace nestguard {

ng::Widget* ScreenLayout::load(ng::Node* screen, const std::string& file) {
    ng::Widget* root = ng::GUIReader::getInstance()->widgetFromJsonFile(file);
    if (root == nullptr) {
        return nullptr;
    }
    GameText::translateTree(root);
    ng::Size visible = ng::Director::getInstance()->getVisibleSize();
    // With the anchor in the middle, the position below is the root's centre: (400, 240) for a
    // visible area of 800 by 480.
    root->setAnchorPoint({0.5f, 0.5f});
    root->setPosition(visible.width / 2, visible.height / 2);
    screen->addChild(root);
    return root;
}

}  // namespace nestguard

/*
 * Opens the weapon shop and the horn shop with broken assets and checks that both still behave.
 * Each goes through two passes: with no layout file, creating the scene gives null and a log
 * entry; with a layout cut down to its return button, the shop runs and a touch on that button
 * reaches the main scene.
 */
#include "game/shops/ShopScreen.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Scene.h"
#include "engine/ui/GUIReader.h"
#include "engine/ui/Helper.h"
#include "game/shell/MainScene.h"
#include "game/shops/Horn.h"
#include "game/shops/ShopScene.h"
#include "support/GameTest.h"
#include "support/RunningScreen.h"
#include "support/ScratchFolder.h"

namespace nestguard {

namespace {

using ShopScreenTest = GameTest;

// Broken assets: a shop logs what it misses, and the player still gets back out.
TEST_F(ShopScreenTest, AMissingLayoutGivesNoShopAndAStrippedOneStillLeadsHome) {
    struct Shop {
        const char* layout;
        std::function<ng::Scene*()> createScene;
        const char* missedCard;
    };
    const std::vector<Shop> shops = {
        {"Shop2_1.json", ShopScene::createScene,
         "weapon shop: the layout has no card front or back of weapon 1"},
        {"horn.json", Horn::createScene, "horn shop: the layout has no page of horn 101"},
    };
    const std::string onlyTheWayBack =
        R"({"version": 1, "root": {"type": "Layout", "name": "root", "size": [1136, 640],
            "children": [{"type": "Layout", "name": "bg", "size": [1136, 640], "children": [
              {"type": "Button", "name": "return", "normal": "back.png", "position": [80, 600]}]}]}})";
    for (const Shop& shop : shops) {
        SCOPED_TRACE(shop.layout);
        for (bool stripped : {false, true}) {
            ScratchFolder assets(ScratchFolder::kAssets);
            // Layouts are cached, so one read earlier would otherwise hide the change of files.
            ng::GUIReader::getInstance()->purgeCache();
            if (stripped) {
                assets.picture("back.png", 80, 40);
                assets.write(shop.layout, onlyTheWayBack);
            }
            testing::internal::CaptureStderr();
            ng::Scene* scene = shop.createScene();
            std::string log = testing::internal::GetCapturedStderr();
            // Without a layout there is nothing to run, so this pass ends after the null scene and
            // the logged file name.
            if (!stripped) {
                EXPECT_EQ(scene, nullptr);
                EXPECT_NE(log.find(shop.layout), std::string::npos) << log;
                continue;
            }
            ASSERT_NE(scene, nullptr);
            EXPECT_NE(log.find(shop.missedCard), std::string::npos) << log;
            runScene(scene);
            runFrames(2);
            // Looked up by the type both shops share, so the same steps serve each of them.
            auto* screen = runningScreen<ShopScreen>();
            ASSERT_NE(screen, nullptr);
            ng::Widget* back = ng::Helper::seekWidgetByName(screen->getRoot(), "return");
            ASSERT_NE(back, nullptr);
            tap(centreOnScreen(*back));
            runFrames(1);
            EXPECT_NE(runningScreen<MainScene>(), nullptr);
        }
    }
    // Drops the stripped layouts, so that tests run later in this process do not get them from the
    // cache.
    ng::GUIReader::getInstance()->purgeCache();
}

}  // namespace

}  // namespace nestguard

/*
 * Builds the pause screen from a layer whose `init` pictures the running scene and a dialog added
 * to the same scene. The picture is taken while `createScene` runs, so the call has to come while
 * the battle is still the running scene, before the new one replaces it on screen. Touches on the
 * dialog and the back key end in the same resume callback.
 */
#include "game/battle/PauseScene.h"

#include "engine/base/Create.h"
#include "engine/director/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerKeyboard.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Widget.h"
#include "game/battle/ScoreDialog.h"
#include "game/foundation/ScreenFactory.h"

namespace nestguard {

ng::Scene* PauseScene::createScene(int level) {
    ng::Scene* scene = createSceneWith<PauseScene>();
    ScoreDialog* dialog = ScoreDialog::create(0, 0, 0, ScoreType::Pause, level, {});
    // Failure of either part gives null, so the caller must test the result before showing it.
    if (scene == nullptr || dialog == nullptr) {
        return nullptr;
    }
    scene->addChild(dialog);
    // The back key (Escape) that paused resumes as the dialog's "resume" does.
    auto* keys = ng::EventListenerKeyboard::create();
    keys->onKeyReleased = [dialog](ng::KeyCode key, ng::Event*) {
        if (key == ng::KeyCode::Back) {
            // `Ended` is what a finished tap reports, so the key takes the same path as the
            // button.
            dialog->resumeCallback(dialog, ng::TouchEventType::Ended);
        }
    };
    ng::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        keys, dialog);
    return scene;
}

PauseScene* PauseScene::create() {
    return ng::createInitialized<PauseScene>();
}

bool PauseScene::init() {
    if (!ng::Layer::init()) {
        return false;
    }
    ng::Director* director = ng::Director::getInstance();
    ng::Size visible = director->getVisibleSize();

    // Render targets are stored bottom-up: the flip shows the battle upright.
    ng::RenderTexture* snapshot = ng::RenderTexture::snapshotRunningScene();
    ng::Sprite* picture = ng::Sprite::createWithTexture(snapshot->getTexture());
    picture->setFlippedY(true);
    picture->setPosition(visible.width / 2, visible.height / 2);
    addChild(picture);
    return true;
}

}  // namespace nestguard

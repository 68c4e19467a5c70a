/*
 * Runs one battle from its first frame to its result. init fills a shared BattleState, builds the
 * pieces that work on it and lays out the field; update then drives these pieces in a fixed order,
 * with touches arriving in between. A battle ends through gameOver or gameWin, reached from the
 * end tests or, for a win, from the collision system too. Both go through endBattle, whose ended
 * flag lets the first outcome stand, and then settle the profile, write the log and show the
 * result.
 */
#include "game/battle/GameScene.h"

#include <algorithm>
#include <string>

#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/Sequence.h"
#include "engine/base/Create.h"
#include "engine/base/EventLog.h"
#include "engine/base/Log.h"
#include "engine/base/RandomSource.h"
#include "engine/director/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerKeyboard.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/input/Touch.h"
#include "engine/scene/Label.h"
#include "engine/store/SettingsStore.h"
#include "game/battle/BattleBackground.h"
#include "game/battle/BattleFeedback.h"
#include "game/battle/CollisionSystem.h"
#include "game/battle/DarkCover.h"
#include "game/battle/DarkVeil.h"
#include "game/battle/FireControl.h"
#include "game/battle/HornEffects.h"
#include "game/battle/HudButton.h"
#include "game/battle/PauseScene.h"
#include "game/battle/PrologueTimeline.h"
#include "game/battle/ScoreDialog.h"
#include "game/battle/SkillQueue.h"
#include "game/battle/SpeedButton.h"
#include "game/battle/Storm.h"
#include "game/battle/TutorialGuide.h"
#include "game/battle/UnitRoster.h"
#include "game/battle/WaveScheduler.h"
#include "game/foundation/DataTables.h"
#include "game/foundation/FloatingMessages.h"
#include "game/foundation/GameFont.h"
#include "game/foundation/LogSender.h"
#include "game/foundation/PlayerProfile.h"
#include "game/foundation/ScreenFactory.h"
#include "game/foundation/ScreenNavigator.h"
#include "game/units/Bullet.h"
#include "game/units/Egg.h"
#include "game/units/Enemy.h"

namespace nestguard {

namespace {

// Level numbers that choose a mode: 0 plays without a level script until the eggs are lost, 500 is
// the guided battle, which has neither pause nor speed button.
constexpr int kEndlessLevel = 0;
constexpr int kPrologueLevel = 500;
constexpr int kLastLevel = 60;
constexpr int kHornGuideLevel = 3;
constexpr float kHornGuideAt = 2.0f;  // seconds of `elapsed`
// Distance of the horn row from the field's left and bottom edges, in layer points, so the icon
// scale does not shrink it.
constexpr float kHornMargin = 20;
constexpr float kHornScale = 0.5f;
// How many of a horn the player holds, on its icon's lower right (icon points, before its
// scale).
constexpr float kHornCountFontSize = 44;
// Measured inwards from the icon's right edge and upwards from its bottom edge.
const ng::Vec2 kHornCountInset{28, 26};

// The factor that stretches a picture of `picture` points (truncated to whole points) over
// `visible`; 1 for a picture that could not be loaded.
float fitScale(float visible, float picture) {
    // A picture 640.5 points wide counts as 640, so a visible width of 960 gives 1.5. Testing the
    // truncated value also keeps a size below one point from dividing by zero.
    int whole = static_cast<int>(picture);
    return whole > 0 ? visible / static_cast<float>(whole) : 1.0f;
}

// The player's weapon levels, read once; the guided battle lends every weapon at level 1.
FireControl::WeaponLevels weaponLevelsFor(int level, PlayerProfile& profile) {
    // Weapon 0 is read from the profile even in the guided battle; numbers 1 and up get level 1
    // there. FireControl stores its own copy, so a level bought later does not reach a running
    // battle.
    FireControl::WeaponLevels levels{};
    for (std::size_t w = 0; w < levels.size(); ++w) {
        levels[w] =
            level == kPrologueLevel && w > 0 ? 1 : profile.getUserWeaponLevel(static_cast<int>(w));
    }
    return levels;
}

}  // namespace

GameScene::GameScene() = default;

// Defined here, where the included headers make the pieces complete types, as a unique_ptr cannot
// destroy an incomplete one.
GameScene::~GameScene() = default;

ng::Scene* GameScene::createScene(int level) {
    return createSceneWith<GameScene>(level);
}

GameScene* GameScene::create(int level) {
    return ng::createInitialized<GameScene>(level);
}

// Returns false when the layer or the level script fails. The order of the steps carries
// dependencies: services come before all that reads the profile or tables, the level is read
// before the pieces that take its script, the background before the overlays, and the pause button
// before the speed button.
bool GameScene::init(int battleLevel) {
    if (!ng::Layer::init()) {
        return false;
    }
    // Unreadable scripts are no empty level: such a battle would be won with nothing in it.
    if (!DataTables::getInstance()->isLevelScriptReadable()) {
        ng::log("battle: level %d does not start: its level script cannot be read", battleLevel);
        return false;
    }
    ng::Director* director = ng::Director::getInstance();
    field = ng::Rect{director->getVisibleOrigin(), director->getVisibleSize()};
    // Gathers references to the singletons in one optional. The methods below dereference it
    // without a test, so none of them may run before this line.
    services.emplace(BattleServices{*PlayerProfile::getInstance(), *DataTables::getInstance(),
                                    *LogSender::getInstance(), ng::RandomSource::getInstance()});
    ng::Vec2 homeCentre{field.getMidX(), field.getMidY() + kHomeCentreRise};
    // The roster comes before the other pieces, since most of them are handed a reference to it,
    // and initHomeHoles fills its list right after.
    roster = std::make_unique<UnitRoster>(*this, *this, services->profile, homeCentre);
    initHomeHoles();

    scheduleUpdate();
    listenToTouches();

    // Set before readLevel, buildPieces and addPauseButton, which all choose by it.
    state.level = battleLevel;
    // The guided battle waits for its first guide.
    state.inputEnabled = battleLevel != kPrologueLevel;
    readHorns();

    // Has to precede buildPieces: it decides state.endless and fills the script that the wave
    // scheduler is given.
    std::string picture = readLevel();
    buildPieces();
    // The pointer doubles as a flag: runTutorialSteps follows the timeline when it is set and the
    // horn guide otherwise.
    if (battleLevel == kPrologueLevel) {
        prologue = std::make_unique<PrologueTimeline>(state, *roster, *this);
    }
    addBackground(picture);
    addOverlays();
    addHornIcons();
    addPauseButton();
    addSpeedButton();
    // Logged once the speed button exists, as the starting speed is asked from it; without a
    // button the speed is 1. The seed is recorded because the battle's random draws follow from
    // it.
    ng::EventLog::getInstance().emit("battle_start",
                                     {{"level", battleLevel},
                                      {"seed", services->random.getSeed()},
                                      {"speed", speedButton ? speedButton->getSpeed() : 1}});
    // The field needs an egg by the time kEndGrace has passed, as runEndTests takes a battle
    // without an attackable egg for lost.
    roster->createEquippedEgg();
    return true;
}

void GameScene::onEnter() {
    ng::Layer::onEnter();
    // Entering the stage is the moment the chosen speed takes hold, and it is applied again if the
    // scene enters anew. The guided battle has no button to apply.
    if (speedButton) {
        speedButton->apply();
    }
}

// Slot i stands for item kFirstHorn + i in all the horn arrays. The counts are taken from the
// profile once, and addHornIcons later draws from this copy.
void GameScene::readHorns() {
    for (int i = 0; i < BattleState::kHornCount; ++i) {
        state.hornCounts[i] = services->profile.getHornNumber(ItemId::kFirstHorn + i);
        state.hornUsable[i] = state.hornCounts[i] > 0;
    }
}

// Fills in the level's part of the state and returns the file name of the background picture.
std::string GameScene::readLevel() {
    DataTables& resources = services->tables;
    if (state.level != kEndlessLevel) {
        state.levelScript = resources.getLevelDic(state.level);
        return resources.getGameSceneBgFileName(state.level);
    }
    // The script stays empty in this mode, so runEndTests has to check this flag before it takes
    // an empty script for a win.
    state.endless = true;
    // Endless mode borrows the background of any numbered level.
    return resources.getGameSceneBgFileName(services->random.below(kLastLevel) + 1);
}

// Builds in order of dependency: feedback, skills and waves first, then the fire control and
// collisions that use them, then the horns, which take waves, collisions and the dark cover.
// Moving a piece up would dereference a pointer that is still null.
void GameScene::buildPieces() {
    PlayerProfile& resources = services->profile;
    feedback = std::make_unique<BattleFeedback>(*this, field, services->random);
    skills = std::make_unique<SkillQueue>(state.clocks, *roster);
    waves =
        std::make_unique<WaveScheduler>(state.clocks, state.levelScript, *roster, *feedback, field);
    if (state.endless) {
        waves->getEndless().bosses = services->tables.getBosses();
    }
    fireControl =
        std::make_unique<FireControl>(*roster, *skills, *feedback, state.clocks, services->tables,
                                      weaponLevelsFor(state.level, resources));
    // Null outside endless mode. Otherwise it points into the scheduler, so that waves, collisions
    // and gameOver all look at one and the same cycle; the scheduler must therefore outlive the
    // collisions' use of it.
    EndlessCycle* endless = state.endless ? &waves->getEndless() : nullptr;
    // The callback lets a win come out of collision handling, after this frame's end tests have
    // run; gameWin itself turns away a second ending.
    collisions =
        std::make_unique<CollisionSystem>(*roster, *skills, state.rewards, *feedback, endless,
                                          resources, field, [this] { gameWin(); });
    dark = std::make_unique<DarkCover>(state);
    horns = std::make_unique<HornEffects>(state, *roster, *waves, *collisions, *dark, resources,
                                          *this, *this, field);
    storm = std::make_unique<Storm>(state, *dark, *this);
}

void GameScene::listenToTouches() {
    auto* listener = ng::EventListenerTouchOneByOne::create();
    // onTouchBegan returns true, so this listener claims the touch and, by swallowing it, keeps it
    // from listeners further down.
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](ng::Touch* touch, ng::Event*) { return onTouchBegan(touch); };
    listener->onTouchEnded = [this](ng::Touch* touch, ng::Event*) { onTouchEnded(touch); };
    // A finger taken away by the system is gone as surely as a lifted one: it must not leave
    // a burst firing as if still held.
    listener->onTouchCancelled = listener->onTouchEnded;
    // Scene graph priority asks nodes drawn in front first, so a button above the layer can take a
    // touch before it becomes a shot.
    ng::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        listener, this);
}

ng::Sprite* GameScene::createBackground(const std::string& picture) const {
    ng::Sprite* background = ng::Sprite::create(picture);
    ng::Size size = background->getContentSize();
    // Width and height are fitted separately, so a picture of another shape is stretched rather
    // than cropped: 480 x 400 on a field of 960 x 640 gets the factors 2 and 1.6.
    background->setScale(fitScale(field.size.width, size.width),
                         fitScale(field.size.height, size.height));
    // With the anchor in the lower left corner the scaled picture grows up and to the right,
    // covering the field from its origin.
    background->setAnchorPoint({0, 0});
    return background;
}

void GameScene::addBackground(const std::string& picture) {
    // Drawn as one picture of the window's size, whatever the size of the picture file; the
    // darkness is laid into a second one.
    BattleBackground* background =
        BattleBackground::create(createBackground(picture), createBackground(picture),
                                 createOverlay("dark.png"), kDarkOverlayZ);
    background->setAnchorPoint({0, 0});
    background->setPosition(field.origin);
    background->setContentSize(field.size);
    addChild(background, kBackgroundZ);
    // addOverlays passes this node to the DarkVeil, so it has to be stored first.
    state.background = background;
}

void GameScene::addOverlays() {
    // The light, ice and glow overlays start hidden and are kept in the state, where other pieces
    // that hold it can reach them.
    state.flashOverlay = addOverlay("lightbg.png", false, kLightOverlayZ);
    DarkVeil* dark = DarkVeil::create(createOverlay("dark.png"), state.background.get());
    // Placed at the field's origin, since createOverlay centres its picture relative to the
    // field's own corner and not to the layer.
    dark->setPosition(field.origin);
    addChild(dark, kDarkOverlayZ);
    state.darkOverlay = dark;
    state.iceOverlay = addOverlay("icefog.png", false, kLightOverlayZ);
    state.glowOverlay = addOverlay("yellow.png", false, kLightOverlayZ);
}

// Makes a full-field overlay for a parent that sits at the field's origin; addOverlay moves it for
// use directly on the layer.
ng::Sprite* GameScene::createOverlay(const char* file) const {
    ng::Sprite* overlay = createSpriteWithCorner(file);
    ng::Size size = overlay->getContentSize();
    // The corner picture fills a quarter; its three mirrored copies fill the rest.
    overlay->setScale(fitScale(field.size.width, size.width) / 2,
                      fitScale(field.size.height, size.height) / 2);
    overlay->setPosition(field.size.width / 2, field.size.height / 2);
    return overlay;
}

ng::Node* GameScene::addOverlay(const char* file, bool shown, int zOrder) {
    ng::Sprite* overlay = createOverlay(file);
    // Replaces the centre set by createOverlay, which leaves out the field's origin, because the
    // parent here is the layer.
    overlay->setPosition(field.getMidX(), field.getMidY());
    // Four scaled, mirrored quarters that never change: drawn as one picture.
    overlay->setCachedDrawing(true);
    overlay->setVisible(shown);
    addChild(overlay, zOrder);
    return overlay;
}

// Icons close up over horns the player lacks: with slots 0 and 2 held they stand at x = 20 and x =
// 20 + kIconSpacing. The slot index, not the place in the row, still selects the entry in
// hornIcons, and a skipped slot keeps no icon, which hornAt tests for.
void GameScene::addHornIcons() {
    int shown = 0;
    for (int i = 0; i < BattleState::kHornCount; ++i) {
        if (state.hornCounts[i] < 1) {
            continue;
        }
        int id = ItemId::kFirstHorn + i;
        ng::Sprite* icon = ng::Sprite::create(hornPicture(id));
        // A script taps it by this name.
        icon->setName("horn" + std::to_string(id));
        icon->setAnchorPoint({0, 0});
        float x = shown * HornEffects::kIconSpacing + kHornMargin;
        icon->setPosition(field.origin + ng::Vec2{x, kHornMargin});
        icon->setScale(kHornScale);
        // The label becomes a child of the icon, so it shrinks with it: the font size of 44
        // appears as 22.
        addHornCount(*icon, state.hornCounts[i]);
        addChild(icon, kHudZ);
        state.hornIcons[i] = icon;
        ++shown;
    }
}

void GameScene::addHornCount(ng::Sprite& icon, int count) {
    ng::Label* label =
        ng::Label::createWithSystemFont(std::to_string(count), kGameFont, kHornCountFontSize);
    label->setName("count");
    label->setColor(ng::Color3B::kWhite);
    // Twice the width used for floating messages, which at the icon's scale of 0.5 comes out equal
    // to theirs.
    label->enableOutline(FloatingMessages::kFloatingOutline,
                         FloatingMessages::kFloatingOutlineWidth * 2);
    ng::Size size = icon.getContentSize();
    // On an icon 100 points wide the label's position is (72, 26).
    label->setPosition(size.width - kHornCountInset.x, kHornCountInset.y);
    icon.addChild(label);
}

// In the guided battle this leaves state.pauseButton unset, which also means no back key listener
// and, through addSpeedButton, no speed button.
void GameScene::addPauseButton() {
    if (state.level == kPrologueLevel) {
        return;
    }
    ng::Sprite* button = ng::Sprite::create("pause.png");
    // An anchor outside the picture acts as a margin: a button 80 points on a side stands 8 points
    // in from the left and top edges.
    button->setAnchorPoint({-0.1f, 1.1f});
    button->setPosition(field.getMinX(), field.getMaxY());
    addChild(button, kHudZ);
    state.pauseButton = button;
    HudButton::listen(button, [this] {
        openPauseDialog();
        return true;
    });
    // The back key (Escape) pauses as the button does, until the battle has ended.
    auto* keys = ng::EventListenerKeyboard::create();
    keys->onKeyReleased = [this](ng::KeyCode key, ng::Event*) {
        // The test of ended keeps the pause dialog from opening over a result.
        if (key == ng::KeyCode::Back && !state.ended) {
            openPauseDialog();
        }
    };
    ng::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        keys, button);
}

void GameScene::addSpeedButton() {
    if (!state.pauseButton) {
        return;  // the guided first battle runs at x1 only
    }
    speedButton = std::make_unique<SpeedButton>(*this, services->profile, field,
                                                state.pauseButton->getContentSize().width,
                                                services->profile.getStartingBattleSpeed());
    state.speedButton = speedButton->getSprite();
}

void GameScene::openPauseDialog() {
    ng::Scene* pause = PauseScene::createScene(state.level);
    // Without a pause scene the battle simply runs on.
    if (pause != nullptr) {
        ScreenNavigator::current().showOverBattle(pause);
    }
}

// Seven places for eggs: the centre, listed first, one on either side of it, and two in the row
// above and below. With the centre at (400, 300) the upper pair lies at (375, 350) and (425, 350).
void GameScene::initHomeHoles() {
    const ng::Vec2 c = roster->getHomeCentre();
    const ng::Vec2 offsets[] = {{0, 0},   {-50, 0},   {50, 0},  {-25, 50},
                                {25, 50}, {-25, -50}, {25, -50}};
    for (ng::Vec2 offset : offsets) {
        roster->getFreeHoles().push_back(c + offset);
    }
}

// --- The frame loop ---

void GameScene::update(float dt) {
    // The clocks move first, so the tutorial, waves, skills and end tests of this frame all go by
    // the same elapsed time.
    state.clocks.advance(dt);
    runTutorialSteps();
    if (state.endless) {
        waves->scanEndlessMessage(dt);
    } else {
        waves->scanLevelMessage(dt);
    }
    skills->scanNormalMessage();
    skills->scanSkillMessage();
    fireControl->machineGunUpdate(dt);
    storm->updateStorm(dt);
    updateUnits(dt);
    // Done after updateUnits, so the list of monsters does not grow during their turn, and before
    // the end tests, which would otherwise see an empty field and declare a win while new monsters
    // wait to join.
    roster->mergePendingEnemies();
    runEndTests();
    // Runs even when the end tests have just ended the battle; a win reported from here is then
    // ignored by gameWin.
    collisions->collisionDetection();
    collisions->collectGarbage();
}

void GameScene::runTutorialSteps() {
    if (prologue) {
        prologue->run(state.clocks.elapsed);
        return;
    }
    PlayerProfile& resources = services->profile;
    // Two marks keep the guide from repeating: hornGuidePending for this battle, and the profile's
    // mark for later ones. The time is compared with >= because a frame rarely falls on exactly
    // two seconds.
    if (state.level == kHornGuideLevel && hornGuidePending &&
        state.clocks.elapsed >= kHornGuideAt && !resources.isLeaded(kHornGuideLevel)) {
        hornGuidePending = false;
        guide(TutorialGuide::kFirstHornStep);
        resources.setLeaded(kHornGuideLevel);
    }
}

void GameScene::guide(int step) {
    TutorialGuide::open(*this, step);
}

void GameScene::updateUnits(float dt) {
    // Copies: a unit's update may end up creating or removing units, and every unit of the
    // frame's start is updated once.
    std::vector<ng::RefPtr<Enemy>> enemyTurn = roster->getEnemies();
    for (const ng::RefPtr<Enemy>& enemy : enemyTurn) {
        enemy->update(dt);
    }
    // Copied after the monsters' turn, so a bullet that entered the list during it is moved in
    // this same frame.
    std::vector<ng::RefPtr<Bullet>> bulletTurn = roster->getBullets();
    for (const ng::RefPtr<Bullet>& bullet : bulletTurn) {
        bullet->update(dt);
    }
    std::vector<ng::RefPtr<Egg>> eggTurn = roster->getEggs();
    for (const ng::RefPtr<Egg>& egg : eggTurn) {
        egg->update(dt);
    }
}

void GameScene::runEndTests() {
    if (state.clocks.elapsed <= kEndGrace || state.ended) {
        return;
    }
    const std::vector<ng::RefPtr<Egg>>& eggs = roster->getEggs();
    // none_of is true for an empty list, so having no eggs at all counts as a loss as well. One
    // egg that can be attacked is enough to go on.
    bool canLose = std::none_of(eggs.begin(), eggs.end(),
                                [](const ng::RefPtr<Egg>& egg) { return egg->canBeAttacked(); });
    // The loss is tested first: if the last egg and the last monster go in the same frame, the
    // battle is lost.
    if (canLose) {
        gameOver();
    } else if (state.levelScript.empty() && !state.endless && roster->getEnemies().empty() &&
               !eggs.empty()) {
        gameWin();
    }
}

// --- The end of the battle ---

void GameScene::gameOver() {
    if (state.ended) {
        return;
    }
    // Closes input and the roster before anything else, so nothing joins the field while it is
    // being hidden.
    endBattle();
    for (const ng::RefPtr<Enemy>& enemy : roster->getEnemies()) {
        enemy->setVisible(false);
    }
    for (const ng::RefPtr<Bullet>& bullet : roster->getBullets()) {
        bullet->setVisible(false);
    }
    for (const ng::RefPtr<Egg>& egg : roster->getEggs()) {
        egg->setVisible(false);
    }
    // A player stuck on the first horn levels gets one summon horn to try.
    PlayerProfile& resources = services->profile;
    int newest = resources.getUserGameLevel();
    int level = state.level;
    // Applies when the battle lost is also the player's newest level; losing a replay of level 3
    // with level 10 open gives nothing.
    bool stuck = (level == 3 && newest == 3) || (level == 4 && newest == 4);
    // Granted at a count of 0, so repeated losses do not pile up horns as long as the first is
    // unused.
    if (stuck && resources.getHornNumber(ItemId::kHornSummon) == 0) {
        resources.setHornNumber(ItemId::kHornSummon, 1);
    }
    // The children stop along with the layer. A win stops just the layer's own update, leaving the
    // children to theirs.
    for (ng::Node* child : getChildren()) {
        child->unscheduleUpdate();
    }
    unscheduleUpdate();
    const BattleRewards& rewards = state.rewards;
    if (state.endless) {
        // The record and the run's credit reach the profile in one write.
        ng::SettingsStore::Batch batch;
        const EndlessCycle& endless = waves->getEndless();
        // Raised before the record is read back, so the log and the dialog show a value that
        // includes this run. The batch opened above lasts to the end of this branch and so also
        // covers the making of the dialog.
        bool newRecord = resources.raiseEndlessRecord(endless.bossesBeaten());
        int record = resources.getEndlessRecord();
        logEnd("loss",
               {{"beaten", endless.bossesBeaten()}, {"record", record}, {"newRecord", newRecord}});
        ScoreDialog* dialog =
            ScoreDialog::create(endless.bossCount, rewards.earnedGold, rewards.earnedDiamond,
                                ScoreType::Endless, level, {});
        if (dialog != nullptr) {
            dialog->showRecord(record, newRecord);
        }
        // Called with a null dialog too; showResult has its own way out for that.
        showResult(dialog);
    } else {
        logEnd("loss");
        showResult(ScoreDialog::create(0, rewards.earnedGold, rewards.earnedDiamond,
                                       ScoreType::Loss, level, {}));
    }
}

// Reached from runEndTests or from the collision callback, possibly both in one frame; the first
// call sets ended and the second returns here.
void GameScene::gameWin() {
    if (state.ended) {
        return;
    }
    endBattle();
    for (const ng::RefPtr<Egg>& egg : roster->getEggs()) {
        egg->beHappy();
    }
    services->reports.sendLevelWonReport(state.level, LogSender::configuredEndpoints());
    // The level opened and the battle's credit reach the profile together.
    ng::SettingsStore::Batch win;
    // The best marks too; kept before the progress, as a first win beats "not won yet", not the
    // one mark of a level already won.
    BestMarks best = keepBestMarks();
    // May set earnedDiamond to 0, so the log and the dialog below have to read the rewards after
    // it.
    state.rewards.drops = advanceProgress();
    logEnd("win", {{"marks", best.marks},
                   {"best", services->profile.getBestMarks(state.level)},
                   {"newBest", best.newBest}});
    unscheduleUpdate();
    const BattleRewards& rewards = state.rewards;
    ScoreDialog* dialog = ScoreDialog::create(0, rewards.earnedGold, rewards.earnedDiamond,
                                              ScoreType::Win, state.level, rewards.drops);
    if (dialog != nullptr) {
        dialog->showMarks(best.marks, best.newBest);
    }
    showResult(dialog);
}

// Returns the marks of this win and whether they beat the stored best. The guided battle reports
// its marks but stores none.
GameScene::BestMarks GameScene::keepBestMarks() {
    int marks = state.rewards.winMarks();
    if (state.level == kPrologueLevel) {
        return {marks, false};  // no level of the selection
    }
    return {marks, services->profile.raiseBestMarks(state.level, marks)};
}

void GameScene::showResult(ScoreDialog* dialog) {
    if (dialog != nullptr) {
        addChild(dialog, kResultDialogZ);
        return;
    }
    // Without its dialog the ended field would have no way out.
    ng::log("battle: the result dialog cannot be shown; back to the menus in %.0f s", kEndGrace);
    int level = state.level;
    // The wait is an action and not part of update, which both endings have already unscheduled.
    // The lambda holds a copy of the level instead of the scene, so it does not depend on the
    // scene's lifetime.
    runAction(ng::Sequence::create(ng::DelayTime::create(kEndGrace), ng::CallFunc::create([level] {
                                       ScreenNavigator::current().showMenusAfter(level);
                                   })));
}

void GameScene::endBattle() {
    // Whichever way it ends (the end tests, or the removal of a boss), touches no longer fire
    // and no monster or egg joins the field any more.
    state.ended = true;
    // Later touches are claimed by onTouchBegan but go no further.
    state.inputEnabled = false;
    roster->close();
    if (speedButton) {
        speedButton->stop();
    }
}

// Records a first clear and returns its equipment. With level 7 the newest, winning 7 opens 8 and
// returns the drops of 7; winning 5 clears the diamonds and returns nothing.
std::vector<int> GameScene::advanceProgress() {
    PlayerProfile& resources = services->profile;
    int newest = resources.getUserGameLevel();
    if (state.level != newest) {
        // Diamonds are paid for the first clear of a level only.
        state.rewards.earnedDiamond = 0;
        return {};
    }
    // No later level follows to show that this one was won, so a flag in the profile marks its
    // first clear, and with the flag set no drops are given again.
    if (state.level == kLastLevel) {
        if (resources.isFinishLastLevel()) {
            return {};
        }
        resources.setFinishLastLevel(true);
    }
    resources.setUserGameLevel(newest + 1);
    return services->tables.getEquipDrops(state.level);
}

// Writes the fields common to all endings, the boss count in endless mode, and whatever the caller
// adds.
void GameScene::logEnd(const char* result, const ng::EventLog::Fields& extra) const {
    const BattleRewards& rewards = state.rewards;
    ng::EventLog::Fields fields{{"level", state.level},
                                {"result", result},
                                {"gold", rewards.earnedGold},
                                {"diamond", rewards.earnedDiamond}};
    if (state.endless) {
        fields["bosses"] = waves->getEndless().bossCount;
    }
    if (extra.is_object()) {
        // Merged last, so an extra field with the name of a common one would replace it.
        fields.update(extra);
    }
    ng::EventLog::getInstance().emit("battle_end", fields);
    ng::log("battle: level %d ended, %s, gold %d, diamond %d", state.level, result,
            rewards.earnedGold, rewards.earnedDiamond);
}

// --- Touches ---

bool GameScene::onTouchBegan(ng::Touch* touch) {
    if (!state.inputEnabled) {
        // True even with input off: the touch stays claimed, so its end is still delivered here.
        return true;
    }
    // A horn icon takes precedence over firing, so a touch on it does not also make an egg shoot.
    if (std::optional<int> horn = hornAt(touch->getLocation())) {
        horns->useBugle(*horn);
    } else {
        fireControl->onTouchBegan(touch);
    }
    return true;
}

// Returns the slot of the touched horn, not its item number. A horn that is not usable is passed
// over, and a touch on its icon then counts as one on the field.
std::optional<int> GameScene::hornAt(ng::Vec2 point) const {
    for (int i = 0; i < BattleState::kHornCount; ++i) {
        const ng::RefPtr<ng::Sprite>& icon = state.hornIcons[i];
        if (state.hornUsable[i] && icon && icon->getBoundingBox().containsPoint(point)) {
            return i;
        }
    }
    return std::nullopt;
}

void GameScene::onTouchEnded(ng::Touch* touch) {
    // Not tied to inputEnabled: a finger put down before input went off must still be able to let
    // go of its burst.
    fireControl->onTouchEnded(touch);
}

// --- What the units and the guides see ---

const std::vector<ng::RefPtr<Egg>>& GameScene::getEggVec() const {
    return roster->getEggs();
}

Enemy* GameScene::createEnemyWithMsg(const LevelMessage& msg, bool useClock, ng::Vec2 position,
                                     bool deferred) {
    // The scheduler exists from buildPieces on, so no unit may ask for a monster before that.
    return waves->createEnemyWithMsg(msg, useClock, position, deferred);
}

Enemy* GameScene::createEnemy(int type, int hp, float speed, ng::Vec2 born, ng::Vec2 target,
                              int zOrder, bool deferred) {
    return waves->createEnemy(type, hp, speed, born, target, zOrder, deferred);
}

ng::RandomSource& GameScene::getRandom() {
    return services->random;
}

ng::Node& GameScene::getBattleLayer() {
    return *this;
}

const std::vector<ng::RefPtr<Enemy>>& GameScene::getGuidedEnemies() const {
    return roster->getEnemies();
}

void GameScene::takeGuideTouch(ng::Touch* touch) {
    // Takes the same path as a real touch, so it needs input switched on, and on a horn icon it
    // blows the horn.
    onTouchBegan(touch);
}

}  // namespace nestguard

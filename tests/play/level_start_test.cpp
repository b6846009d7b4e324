// Entering a level: the loading screen, the fresh records, the HUD and its time label, the intro
// banner, the letterbox bars and the hooks the combat code calls.

#include <gtest/gtest.h>

#include <algorithm>

#include "app/config.h"
#include "app/startup.h"
#include "level_rig.h"
#include "play/hit_flash.h"
#include "play/hud.h"
#include "play/level_intro.h"
#include "play/level_scene.h"
#include "screens/ui_label.h"
#include "support/temp_dir.h"

namespace {

using level_rig::LevelRig;

TEST(LevelStart, MenuStartShowsTheLoadingScreenForASecondThenTheLevelSlidesIn) {
    LevelRig rig;
    rig.frames(2);
    ASSERT_EQ(rig.engine().scenes().currentScene(), screens::SCENE_MENU);
    rig.tap(240, 155);  // Start
    EXPECT_EQ(rig.engine().scenes().incomingScene(), screens::SCENE_LOAD);
    rig.runMs(900);
    EXPECT_EQ(rig.engine().scenes().incomingScene(), screens::SCENE_LOAD);
    // The pause button belongs to the level, so its absence shows that the level has not been
    // built behind the loading screen.
    EXPECT_FALSE(rig.onScreen(play::MENU_BUTTON_NAME));
    rig.runMs(150);
    EXPECT_EQ(rig.engine().scenes().incomingScene(), screens::SCENE_LEVEL);
    ASSERT_TRUE(rig.onScreen(play::MENU_BUTTON_NAME));
    // Slides in from the right.
    auto group = rig.engine().scenes().sceneGroup();
    // Caught in mid-slide: the scene group is still offset to the right and has to reach exactly 0
    // after the next wait.
    EXPECT_GT(group->x, 0);
    rig.runMs(250);
    EXPECT_EQ(group->x, 0);
    EXPECT_EQ(rig.engine().scenes().currentScene(), screens::SCENE_LEVEL);
    // Compares the whole log, so neither the menu nor the loading screen may have logged an event,
    // and the level start appears once.
    EXPECT_EQ(rig.analytics(), (std::vector<std::string>{"Level 1 in level pack 1 started"}));
}

TEST(LevelStart, RecordsStartFreshAndTheHooksAreConnected) {
    LevelRig rig;
    auto& app = rig.app();
    // Leftovers of an earlier level must not leak into this one.
    app.game.ended = app.game.paused = app.game.delayingLevelFailed = true;
    app.levelScore.bulletsShot = 9;
    app.level.lives = 1;
    rig.enterLevel(1, 2);
    EXPECT_FALSE(app.game.ended);
    EXPECT_FALSE(app.game.paused);
    EXPECT_FALSE(app.game.delayingLevelFailed);
    EXPECT_EQ(app.level.lives, app::NUM_LIVES);
    EXPECT_EQ(app.levelScore.bulletsShot, 0);
    EXPECT_EQ(app.level.numEnemiesAlive, app.level.numEnemiesTotal);
    EXPECT_GT(app.level.numEnemiesTotal, 0);
    int lives = 0;
    for (auto& e : rig.enemies()) lives += e->lives;
    // The hits required are the sum of the enemies' lives: two enemies with 1 and 3 lives would
    // need 4 hits, not 2.
    EXPECT_EQ(app.level.numHitsRequired, lives);
    // The hooks are tested for being set and are not called here, since calling them would end the
    // level or show the flash.
    EXPECT_TRUE(rig.session().combat.hooks.levelCompleted && rig.session().combat.hooks.levelFailed &&
                rig.session().combat.hooks.flashRed);
    EXPECT_TRUE(rig.session().world.timeKeeper && !rig.session().world.timeKeeper->isIdle());
    EXPECT_TRUE(rig.engine().physics().isRunning());
}

TEST(LevelStart, HudStandsWhereItShould) {
    LevelRig rig;
    rig.enterLevel(1, 2);
    auto touch = std::dynamic_pointer_cast<engine::RectShape>(rig.onScreen(play::MENU_BUTTON_TOUCH_NAME));
    ASSERT_TRUE(touch);
    const engine::Rect area = touch->contentBounds();
    // The area is flush with the right edge of the 480 wide content, so it starts at 437.1.
    EXPECT_NEAR(area.x, 480 - 42.9, 1e-3);
    EXPECT_NEAR(area.y, 0, 1e-3);
    EXPECT_NEAR(area.width, 42.9, 1e-3);
    EXPECT_NEAR(area.height, 26, 1e-3);
    // The rectangle is not drawn yet still takes touches; hiding it must not switch off its touch
    // handling.
    EXPECT_FALSE(touch->isVisible);
    EXPECT_TRUE(touch->isTouchable());

    auto scoreboard = rig.onScreen(play::SCOREBOARD_NAME);
    ASSERT_TRUE(scoreboard);
    EXPECT_EQ(scoreboard->contentBounds().x, 0);
    EXPECT_EQ(scoreboard->contentBounds().width, 98);

    // Collected by hand because onScreen stops at the first object with a name, and all the life
    // icons share one.
    std::vector<engine::DisplayPtr> lives;
    for (const auto& o : rig.engine().screen().children())
        if (o->name == play::LIFE_ICON_NAME) lives.push_back(o);
    ASSERT_EQ(lives.size(), static_cast<std::size_t>(app::NUM_LIVES));
    for (std::size_t i = 0; i < lives.size(); ++i) {
        const engine::Rect r = lives[i]->contentBounds();
        // The icons stand 8 apart starting at 17, so the first three are at 17, 25 and 33.
        EXPECT_EQ(r.x, 17 + 8 * static_cast<float>(i));
        EXPECT_EQ(r.y, 4);
        EXPECT_EQ(lives[i]->alpha, 1);
    }
    // Created in order: pause button, scoreboard, time label, lives, then (later) flash and bars.
    const auto& shown = rig.engine().screen().children();
    // Gives an object's position among the direct children of the screen layer, which is the order
    // the checks below compare.
    auto indexOf = [&](const engine::DisplayPtr& o) {
        return std::find(shown.begin(), shown.end(), o) - shown.begin();
    };
    EXPECT_LT(indexOf(rig.onScreen(play::MENU_BUTTON_NAME)), indexOf(scoreboard));
    EXPECT_LT(indexOf(scoreboard), indexOf(rig.onScreen(play::TIME_LABEL_NAME)));
    EXPECT_LT(indexOf(rig.onScreen(play::TIME_LABEL_NAME)), indexOf(lives[0]));
    // Uses the third icon, so this check relies on NUM_LIVES being at least 3.
    EXPECT_LT(indexOf(lives[2]), indexOf(rig.onScreen(play::LEVEL_INTRO_NAME)));
    EXPECT_LT(indexOf(rig.onScreen(play::LEVEL_INTRO_NAME)), indexOf(rig.onScreen(play::HIT_FLASH_NAME)));
}

TEST(LevelStart, TimeLabelReadsZeroForHalfASecondThenFollowsTheStopwatch) {
    LevelRig rig;
    rig.app().game.curlevelpack = 1;
    rig.app().game.curlevel = 2;
    // Goes straight to the level without loading screen or slide. enterLevel would already have
    // used up part of the first half second that this test measures.
    rig.engine().scenes().gotoScene(screens::SCENE_LEVEL, engine::SceneEffect::None);
    auto label = std::dynamic_pointer_cast<screens::Label>(rig.onScreen(play::TIME_LABEL_NAME));
    ASSERT_TRUE(label && label->text);
    rig.runMs(450);  // 467 ms: the first update is due at 500
    EXPECT_EQ(label->text->text(), "00:00");
    rig.runMs(2100);  // 2.57 s: rewritten at 2.5 s
    // At the 2.5 s update the label shows 3, so the time is rounded to the nearest second; cutting
    // off the fraction would give "00:02".
    EXPECT_EQ(label->text->text(), "00:03");
    // The stopwatch keeps the string of its last update, which has to be the same text the label
    // shows.
    EXPECT_EQ(rig.session().world.timeKeeper->getUpdatedTimeString(), "00:03");
}

TEST(LevelStart, IntroBannerNamesPackAndLevelStandsASecondAndFades) {
    LevelRig rig;
    rig.enterLevel(2, 3);
    // enterLevel ran 300 ms of the level already.
    auto intro = std::dynamic_pointer_cast<engine::Group>(rig.onScreen(play::LEVEL_INTRO_NAME));
    ASSERT_TRUE(intro);
    const auto texts = LevelRig::textsIn(*intro);
    EXPECT_EQ(texts, (std::vector<std::string>{"Lieutenant", "Level 3"}));
    EXPECT_EQ(intro->alpha, 1);
    // About 1300 ms into the level the banner is partly transparent, so the fade has begun but not
    // finished.
    rig.runMs(1000);
    EXPECT_GT(intro->alpha, 0);
    EXPECT_LT(intro->alpha, 1);
    // Another second brings the level to about 2300 ms, by which time the fade has to be complete.
    rig.runMs(1000);
    EXPECT_EQ(intro->alpha, 0);
    EXPECT_FALSE(intro->isRemoved()) << "the faded banner stays until the cleanup";
}

// The waits bracket the limit in whole frames: 120 ms runs 4 frames, about 133 ms, and the flash
// is still on; 60 ms more runs 2 frames, 200 ms in total, and it is off.
TEST(LevelStart, HitFlashShowsFor150Milliseconds) {
    LevelRig rig;
    rig.enterLevel(1, 2);
    auto flash = rig.onScreen(play::HIT_FLASH_NAME);
    ASSERT_TRUE(flash);
    EXPECT_FALSE(flash->isVisible);
    // Called directly, as the combat code would on a hit, so no enemy or shell is needed.
    rig.session().combat.hooks.flashRed();
    EXPECT_TRUE(flash->isVisible);
    rig.runMs(120);
    EXPECT_TRUE(flash->isVisible);
    rig.runMs(60);
    EXPECT_FALSE(flash->isVisible);
}

TEST(LevelStart, LetterboxBarsCoverTheMarginsOfAWiderScreen) {
    // A screen wider than 3:2 leaves margins left and right of the content area.
    testing_support::TempDir docs;
    // Builds the engine by hand instead of using LevelRig, because the window size has to be in
    // the configuration before the engine is created.
    auto config = testing_support::headlessConfig(docs.str());
    // At 600 by 320 the 480 by 320 content already fills the height, which leaves 120 units of
    // width to the margins.
    config.windowWidth = 600;
    config.windowHeight = 320;
    engine::Engine engine(config);
    // Declared after the engine it refers to, so it is destroyed first.
    app::App app(engine);
    app::startUp(app, {testing_support::levelsDir(), [](app::App& a) {
                           screens::defineScenes(a);
                           play::defineLevelScene(a);
                       }});
    const engine::Letterbox m = engine.letterbox();
    ASSERT_GT(m.left, 0);
    auto sideBars = [&] {
        int bars = 0;
        for (const auto& child : engine.screen().children()) {
            auto rect = std::dynamic_pointer_cast<engine::RectShape>(child);
            // Skips everything that is not an opaque rectangle with no red in its fill, so other
            // shapes at the edges are not counted as bars.
            if (!rect || rect->fill.r != 0 || rect->fill.a != 255) continue;
            const engine::Rect r = rect->contentBounds();
            // The left bar has to run from minus the margin to 0 and the right one from 480
            // outwards, each over the full height of 320. An exact match leaves neither a gap nor
            // an overlap with the content.
            if (r.x == -m.left && r.width == m.left && r.height == 320) ++bars;
            if (r.x == 480 && r.width == m.right && r.height == 320) ++bars;
        }
        return bars;
    };
    const int menuBars = sideBars();  // the menu's own, left in place by this direct scene change
    engine.scenes().gotoScene(screens::SCENE_LEVEL, engine::SceneEffect::None);
    // Taking the difference leaves the bars the level added itself: one left, one right.
    EXPECT_EQ(sideBars() - menuBars, 2);
    engine.shutdown();
}

}  // namespace

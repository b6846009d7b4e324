/*
 * Runs the real start-up and checks what it leaves in three places: the app's game record, the
 * engine's scenes, audio and screen, and the rows of the store in the documents directory. Most
 * tests set developer flags first, hand them to a GameRig and call start, since the flags have to
 * be in place before start-up runs. Tests about stored progress fill the database before that
 * call, or start twice on one directory, to tell what is saved from what lives in memory only. The
 * last test builds engine and app by hand in order to change the platform.
 */
#include "app/startup.h"

#include <gtest/gtest.h>

#include <fstream>

#include "app/app.h"
#include "screens/level_select.h"
#include "support/game_fixture.h"
#include "support/sqlite_peek.h"

namespace {

using testing_support::GameRig;
using testing_support::StoredRow;
using testing_support::storedRows;
using testing_support::TempDir;

// Used both to fill the store before a start and to read it afterwards, so the directory given has
// to be the one the rig runs on.
std::string dbPath(const std::string& docs) {
    return docs + "/data.db";
}

// Packs and levels count from 1, so scores[1][24] and scores[2][10] are the last level of each
// pack.
TEST(Startup, FirstRunOnAnEmptyStore) {
    GameRig rig;
    rig.start();
    const app::App& app = rig.app();
    EXPECT_EQ(app.game.numLevelsUnlocked[1], 3);
    EXPECT_EQ(app.game.numLevelsUnlocked[2], 3);
    EXPECT_EQ(app.game.numlevels[1], 24);
    EXPECT_EQ(app.game.numlevels[2], 10);
    EXPECT_EQ(app.game.curlevelpack, 1);
    EXPECT_EQ(app.game.curlevel, 1);
    EXPECT_TRUE(app.game.sfxOn);
    EXPECT_TRUE(app.game.musicOn);
    EXPECT_EQ(app.game.globalScore, 0);
    EXPECT_TRUE(app.game.userFirstGame);
    EXPECT_TRUE(app.game.userHasntWon);
    EXPECT_EQ(app.scores[1][24], 0);
    EXPECT_EQ(app.scores[2][10], 0);
    EXPECT_EQ(rig.engine().scenes().incomingScene(), "menu");
    // The whole table is compared, so a further row would fail the test: the defaults checked
    // above are in memory without having been written, and only the two level counts are stored.
    EXPECT_EQ(storedRows(dbPath(rig.docs())),
              (std::vector<StoredRow>{{"num_levels_previously_available", "24", "integer"},
                                      {"num_levels_previously_available_2", "10", "integer"}}));
}

// The menu holds only its own effect decoded (the button click, once the first frame is out); the
// level's are decoded whole as a level is entered, before its first frame of play.
TEST(Startup, TheLevelsEffectsAreDecodedAsALevelIsEnteredNotAtTheMenu) {
    GameRig rig;
    rig.start();
    engine::Audio& audio = rig.engine().audio();
    // Taken after start but before any frame, so the drop of one measured after 30 frames is the
    // menu's own doing.
    const std::size_t asked = audio.effectsNotDecoded();
    rig.frames(30);
    EXPECT_EQ(audio.effectsNotDecoded(), asked - 1) << "the click alone";
    EXPECT_GT(audio.effectsNotDecoded(), 0u);
    screens::enterLevel(rig.app(), 1, 1);
    // The session does not have to exist as soon as enterLevel returns. Stepping one frame at a
    // time stops at the first frame that has one, so the count below is read at the level's
    // entrance and not later in play; 200 frames bound the wait.
    for (int i = 0; i < 200 && !rig.session(); ++i) rig.frames(1);
    ASSERT_NE(rig.session(), nullptr);
    EXPECT_EQ(audio.effectsNotDecoded(), 0u);
}

// The loops take their limits from the game record, 24 levels in pack 1 and 10 in pack 2, which
// gives the 34.
TEST(Startup, AllThirtyFourLevelModulesOfferFreshDescriptors) {
    GameRig rig;
    rig.start();
    auto& game = rig.app().game;
    for (int pack = 1; pack <= game.numlevelpacks; ++pack) {
        for (int level = 1; level <= game.numlevels[pack]; ++level) {
            const auto& module = game.levels[pack][level];
            EXPECT_EQ(module.name, "pack_" + std::to_string(pack) + "_level_" + std::to_string(level));
            ASSERT_TRUE(module.load) << module.name;
            auto a = module.load();
            ASSERT_TRUE(a) << module.name;
            // The mark is written into one loaded descriptor and looked for in the next: if load
            // handed out a shared object, the second call would show -1 too.
            a->targetTime = -1;
            EXPECT_NE(module.load()->targetTime, -1) << "each load is a fresh copy";
        }
    }
}

TEST(Startup, TheBarrelAndThePlayerExplosionShareOneFile) {
    GameRig rig;
    rig.start();
    const auto& audio = rig.app().audio;
    // Anything played during start-up is dropped first, so the list holds exactly the two sounds
    // asked for here.
    rig.engine().audio().clearPlayed();
    rig.engine().audio().play(audio.barrelExplosionSfx);
    rig.engine().audio().play(audio.playerExplosionSfx);
    const auto& played = rig.engine().audio().played();
    ASSERT_EQ(played.size(), 2u);
    EXPECT_EQ(played[0].file, "playerExp.mp3");
    EXPECT_EQ(played[1].file, "playerExp.mp3");
}

TEST(Startup, UnlockAllLevelsOpensEverythingInMemoryOnly) {
    // Declared outside the block so that the directory outlives both rigs. The block ends the
    // first rig before the second opens the same store; had the unlocking been saved, the second
    // start would find 24 levels open and stand at level 10 of pack 2.
    TempDir docs;
    {
        app::DevFlags flags;
        flags.FLAG_UNLOCK_ALL_LEVELS = true;
        GameRig rig(flags, docs.str());
        rig.start();
        EXPECT_EQ(rig.app().game.numLevelsUnlocked[1], 24);
        EXPECT_EQ(rig.app().game.numLevelsUnlocked[2], 10);
        EXPECT_EQ(rig.app().game.curlevelpack, 2);
        EXPECT_EQ(rig.app().game.curlevel, 10);
    }
    GameRig again({}, docs.str());
    again.start();
    EXPECT_EQ(again.app().game.numLevelsUnlocked[1], 3);
    EXPECT_EQ(again.app().game.curlevelpack, 1);
    EXPECT_EQ(again.app().game.curlevel, 1);
}

TEST(Startup, DrawLevelModeNeitherReadsNorWritesProgress) {
    TempDir docs;
    ASSERT_TRUE(
        testing_support::execSql(dbPath(docs.str()),
                                 "CREATE TABLE game (field, value INT);"
                                 "INSERT INTO game VALUES ('cur_level_pack', '2'), ('cur_level', '5'),"
                                 "('max_level_unlocked', '12');"));
    // Read back after the insert instead of written out by hand, because SQLite turns the quoted
    // numbers into integers in an INT column. The stored place, pack 2 level 5, differs from the
    // expected 1 and 1, so a start that read it would be noticed.
    const auto before = storedRows(dbPath(docs.str()));
    app::DevFlags flags;
    flags.FLAG_DRAW_LEVEL = true;
    GameRig rig(flags, docs.str());
    rig.start();
    EXPECT_EQ(rig.app().game.curlevelpack, 1);
    EXPECT_EQ(rig.app().game.curlevel, 1);
    EXPECT_EQ(rig.app().game.numLevelsUnlocked[1], 3);
    EXPECT_EQ(storedRows(dbPath(docs.str())), before);
}

// Both seeded values differ from their defaults, 70000 against 0 and "no" against on, so either
// one surviving the erasure would show.
TEST(Startup, EraseFlagStartsEveryValueFromItsDefault) {
    TempDir docs;
    ASSERT_TRUE(
        testing_support::execSql(dbPath(docs.str()),
                                 "CREATE TABLE game (field, value INT);"
                                 "INSERT INTO game VALUES ('global_score', '70000'), ('sfx_on', 'no');"));
    app::DevFlags flags;
    flags.FLAG_ERASE_DB_CONTENTS_AT_START = true;
    GameRig rig(flags, docs.str());
    rig.start();
    EXPECT_EQ(rig.app().game.globalScore, 0);
    EXPECT_TRUE(rig.app().game.sfxOn);
    // Two is also the number of rows a start on an empty store leaves, as the first test lists
    // them.
    EXPECT_EQ(storedRows(dbPath(docs.str())).size(), 2u);
}

TEST(Startup, MuteFlagSilencesTheMasterVolume) {
    app::DevFlags flags;
    flags.FLAG_MUTE_AUDIO = true;
    GameRig rig(flags);
    rig.start();
    EXPECT_EQ(rig.engine().audio().volume(), 0);
}

TEST(Startup, MeasurePerformanceShowsTheReadoutAtTopCentre) {
    app::DevFlags flags;
    flags.FLAG_MEASURE_PERFORMANCE = true;
    GameRig rig(flags);
    rig.start();
    rig.frames(30);
    // Stays null if no child of the screen bears the name, and the assertion below then stops the
    // test before the pointer is used.
    engine::DisplayPtr readout;
    for (const auto& child : rig.engine().screen().children())
        if (child->name == app::PERFORMANCE_READOUT_NAME) readout = child;
    ASSERT_TRUE(readout);
    EXPECT_FLOAT_EQ(readout->x, 240);
    EXPECT_FLOAT_EQ(readout->y, 0);
    EXPECT_FLOAT_EQ(readout->alpha, 0.6f);
}

TEST(Startup, NoAdPlaceholderOutsideAndroid) {
    GameRig rig;
    rig.start();
    EXPECT_FALSE(rig.app().SHOW_ADS);
    EXPECT_FALSE(rig.app().adRect);
    EXPECT_FALSE(rig.app().services.ads.isInitialised());
    EXPECT_TRUE(rig.app().services.analytics.isInitialised());
    EXPECT_EQ(rig.app().services.leaderboard.service(), "openfeint");
}

// The platform has to be set in the configuration before the engine is built from it. The app is
// declared after the engine it was given, so it is destroyed first.
TEST(Startup, AndroidSimulatorGetsTheBlackBannerPlaceholder) {
    TempDir docs;
    auto config = testing_support::headlessConfig(docs.str());
    config.platform.name = "Android";
    config.platform.environment = "simulator";
    engine::Engine engine(config);
    app::App app(engine);
    app::startUp(app, {testing_support::levelsDir(), nullptr});
    ASSERT_TRUE(app.adRect);
    const engine::Rect bounds = app.adRect->contentBounds();
    // The banner spans x from 80 to 400, centred on 240 like the performance readout, and y from
    // 272 to 320.
    EXPECT_FLOAT_EQ(bounds.x, 80);
    EXPECT_FLOAT_EQ(bounds.y, 272);
    EXPECT_FLOAT_EQ(bounds.width, 320);
    EXPECT_FLOAT_EQ(bounds.height, 48);
    EXPECT_FLOAT_EQ(app.adRect->alpha, 1);
    engine.shutdown();
}

}  // namespace

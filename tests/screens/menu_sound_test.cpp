// The menu's two sound switches: what each turn saves, logs, shows and sounds; the music that starts
// once and keeps playing across visits; and both settings surviving a restart of the game.

#include <gtest/gtest.h>

#include "menu_rig.h"
#include "screens/popup_menu.h"
#include "support/sqlite_peek.h"

namespace {

using menu_rig::popupButton;
using menu_rig::SceneRig;

// Scans every row without stopping, so if a field had several rows the last would win. "(missing)"
// tells an absent row apart from one holding an empty value.
std::string storedValue(const std::string& docs, const std::string& field) {
    std::string value = "(missing)";
    for (const auto& row : testing_support::storedRows(docs + "/data.db"))
        if (row.field == field) value = row.value;
    return value;
}

// The channel is tested before it is dereferenced, so having no music channel counts as not
// playing.
bool musicPlaying(SceneRig& rig) {
    const auto& channel = rig.app().audio.gameMusicChannel;
    return channel && rig.engine().audio().isPlaying(*channel);
}

TEST(MenuSound, EffectsSwitchSavesLogsShowsAndClicksOnlyWhenTurnedOn) {
    // The rating page setting is needed because the test later taps RateAppButton.png, which the
    // menu shows only with it.
    SceneRig rig(menu_rig::withStorePage());
    rig.start();
    // The lookup goes by image name and ignores alpha, so the same name finds the switch whether
    // it is showing or not.
    auto sw = rig.button("SfxOff.png");
    ASSERT_NE(sw, nullptr);
    EXPECT_EQ(sw->alpha, 0.0f) << "nothing of the switch shows while effects are on";

    rig.tapButton("SfxOff.png");
    EXPECT_FALSE(rig.app().game.sfxOn);
    EXPECT_EQ(storedValue(rig.docs(), "sfx_on"), "no");
    EXPECT_EQ(sw->alpha, 1.0f);
    EXPECT_EQ(rig.playsOf("buttonClick.mp3"), 0) << "the switch makes no press sound";

    // With effects off every button is silent.
    rig.tapButton("HighScoresButton.png");
    auto board = screens::shownPopup(rig.app());
    ASSERT_TRUE(board);
    rig.tap(SceneRig::centre(*popupButton(*board, "Close")));
    rig.tapButton("RateAppButton.png");
    // Two taps turn the music off and on again, covering both directions while effects are off.
    rig.tapButton("MusicOff.png");
    rig.tapButton("MusicOff.png");
    // The count runs from the rig's start, so zero covers every tap made so far.
    EXPECT_EQ(rig.playsOf("buttonClick.mp3"), 0);

    rig.tapButton("SfxOff.png");
    EXPECT_TRUE(rig.app().game.sfxOn);
    EXPECT_EQ(storedValue(rig.docs(), "sfx_on"), "yes");
    EXPECT_EQ(sw->alpha, 0.0f);
    EXPECT_EQ(rig.playsOf("buttonClick.mp3"), 1) << "turning effects on clicks once";

    const auto events = rig.analyticsEvents();
    // Only the ends of the log are compared, since the taps in between may add lines of their own.
    EXPECT_EQ(events.front(), "SFX off button in main menu");
    EXPECT_EQ(events.back(), "SFX on button in main menu");
}

TEST(MenuSound, MusicSwitchStopsAndRestartsTheMusic) {
    SceneRig rig;
    rig.start();
    ASSERT_TRUE(rig.engine().audio().hasDevice());
    // start() already shows the menu, so the first play is counted before any tap.
    EXPECT_EQ(rig.playsOf("music.wav"), 1);
    EXPECT_TRUE(musicPlaying(rig));
    auto sw = rig.button("MusicOff.png");
    EXPECT_EQ(sw->alpha, 0.0f);

    rig.tapButton("MusicOff.png");
    EXPECT_FALSE(rig.app().game.musicOn);
    EXPECT_EQ(storedValue(rig.docs(), "music_on"), "no");
    EXPECT_EQ(sw->alpha, 1.0f);
    EXPECT_FALSE(musicPlaying(rig));
    EXPECT_EQ(rig.playsOf("buttonClick.mp3"), 1) << "the music switch clicks on press";

    rig.tapButton("MusicOff.png");
    EXPECT_TRUE(rig.app().game.musicOn);
    EXPECT_EQ(storedValue(rig.docs(), "music_on"), "yes");
    EXPECT_EQ(sw->alpha, 0.0f);
    EXPECT_TRUE(musicPlaying(rig));
    // Turning music on asks for the file again: one play from start-up plus one from the switch.
    EXPECT_EQ(rig.playsOf("music.wav"), 2);

    // Comparing the whole log also proves that start-up writes no event of its own.
    EXPECT_EQ(rig.analyticsEvents(),
              (std::vector<std::string>{"Music off button in main menu", "Music on button in main menu"}));
}

// Leaving the menu and coming back builds it again but neither restarts nor doubles the music.
TEST(MenuSound, MusicStartsOnceAndKeepsPlayingAcrossVisits) {
    SceneRig rig;
    rig.start();
    for (int visit = 0; visit < 3; ++visit) {
        rig.tapButton("LevelSelectButton.png");
        // Gives the scene change time to finish, because the next tap looks for its button in the
        // shown scene.
        rig.runFor(250);
        rig.tapButton("LevelsBackButton.png");
        rig.runFor(250);
        ASSERT_EQ(rig.engine().scenes().currentScene(), "menu");
    }
    // A restart on each return would give 4 here: one play at start-up and three visits.
    EXPECT_EQ(rig.playsOf("music.wav"), 1);
    EXPECT_TRUE(musicPlaying(rig));
}

TEST(MenuSound, BothSettingsSurviveARestart) {
    // Declared outside the block so that the folder outlives the first rig, whose destructor shuts
    // its engine down before the second opens the same files.
    testing_support::TempDir docs;
    {
        SceneRig rig({480, 320, "", "", docs.str()});
        rig.start();
        rig.tapButton("SfxOff.png");
        rig.tapButton("MusicOff.png");
        ASSERT_FALSE(rig.app().game.musicOn);
    }
    SceneRig again({480, 320, "", "", docs.str()});
    again.start();
    EXPECT_FALSE(again.app().game.sfxOn);
    EXPECT_FALSE(again.app().game.musicOn);
    EXPECT_EQ(again.button("SfxOff.png")->alpha, 1.0f);
    EXPECT_EQ(again.button("MusicOff.png")->alpha, 1.0f);
    // Plays are counted per engine, so the first rig's music does not show up here.
    EXPECT_EQ(again.playsOf("music.wav"), 0) << "with music off the menu starts none";
    again.tapButton("LevelSelectButton.png");
    EXPECT_EQ(again.playsOf("buttonClick.mp3"), 0);

    // Turning music on in the restarted game starts it.
    again.runFor(250);
    again.tapButton("LevelsBackButton.png");
    again.runFor(250);
    again.tapButton("MusicOff.png");
    // One play in total also shows that coming back to the menu with music off started none.
    EXPECT_EQ(again.playsOf("music.wav"), 1);
    EXPECT_TRUE(musicPlaying(again));
}

}  // namespace

// Player 2's lives on the HUD: shown only while two play, right of the enemies left, clear of
// everything the HUD placed before (which stays where it was), following the partner's lives.

#include "play/partner_lives.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "level_rig.h"
#include "play/enemy_count.h"
#include "play/hud.h"
#include "play/second_player.h"
#include "screen_shots.h"

namespace {

using level_rig::LevelRig;

// Both comparisons on each axis are strict, so rectangles that only share an edge do not overlap:
// with one spanning x 0 to 10 and the other starting at x 10, 10 < 10 is false.
bool overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

/// What the HUD placed before player 2's lives: the names of its objects on the screen layer.
const std::vector<std::string> HUD_NAMES = {play::MENU_BUTTON_NAME, play::SCOREBOARD_NAME,
                                            play::TIME_LABEL_NAME,  play::LIFE_ICON_NAME,
                                            play::ENEMY_COUNT_NAME, play::ENEMY_COUNT_LABEL_NAME};

/// Those objects in screen order, each with its bounds.
std::vector<std::pair<std::string, engine::Rect>> hudPlaces(LevelRig& rig) {
    std::vector<std::pair<std::string, engine::Rect>> out;
    // Looks only at direct children of the screen layer and stores copies of the bounds, so a list
    // taken before player 2 joins can be compared with one taken after.
    for (const auto& child : rig.engine().screen().children())
        if (std::find(HUD_NAMES.begin(), HUD_NAMES.end(), child->name) != HUD_NAMES.end())
            out.emplace_back(child->name, child->contentBounds());
    return out;
}

// Counts only visible icons, so a hidden icon and a missing one read the same.
int iconsShown(LevelRig& rig) {
    int shown = 0;
    for (const auto& child : rig.engine().screen().children())
        if (child->name == play::PARTNER_LIFE_ICON_NAME && child->isVisible) ++shown;
    return shown;
}

// False both when no plate exists and when it exists but is hidden.
bool plateShown(LevelRig& rig) {
    auto plate = rig.onScreen(play::PARTNER_LIVES_NAME);
    return plate && plate->isVisible;
}

// Seats player 2 by the join key. The key is only queued, so frames must run before the partner's
// tank can be looked for. The helper returns void because ASSERT_TRUE needs a function without a
// result.
void joinOnKeyboard(LevelRig& rig) {
    rig.key(app::JOIN_KEY);
    rig.frames(2);
    ASSERT_TRUE(rig.session().combat.partner);
}

TEST(PartnerLives, HiddenAloneShownWithTwoAndNothingElseMoves) {
    LevelRig rig;
    rig.enterLevel(1, 2);
    rig.runMs(500);
    EXPECT_FALSE(plateShown(rig));
    EXPECT_EQ(iconsShown(rig), 0);
    const auto alone = hudPlaces(rig);

    joinOnKeyboard(rig);
    EXPECT_TRUE(plateShown(rig));
    EXPECT_EQ(iconsShown(rig), app::NUM_LIVES);
    const auto both = hudPlaces(rig);
    // The loop below indexes both lists with one counter, so unequal sizes must stop the test
    // here.
    ASSERT_EQ(both.size(), alone.size());
    // At least one object per listed name on average, so an empty HUD cannot pass the loop
    // unchecked. More are allowed, since objects may share a name.
    ASSERT_GE(both.size(), HUD_NAMES.size());
    for (std::size_t i = 0; i < alone.size(); ++i) {
        SCOPED_TRACE(alone[i].first);
        EXPECT_EQ(both[i].first, alone[i].first);
        EXPECT_EQ(both[i].second.x, alone[i].second.x);
        EXPECT_EQ(both[i].second.y, alone[i].second.y);
    }

    const engine::Rect plate = rig.onScreen(play::PARTNER_LIVES_NAME)->contentBounds();
    EXPECT_EQ(plate.x, play::PARTNER_LIVES_LEFT);
    EXPECT_EQ(plate.y, 0);
    // The list leaves out the plate's own name, so the plate is never compared with itself.
    for (const auto& [name, at] : both) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(overlap(plate, at));
    }
    // Hidden icons are not skipped here: every partner icon must lie on the plate, and touching
    // its edge is allowed.
    for (const auto& child : rig.engine().screen().children()) {
        if (child->name != play::PARTNER_LIFE_ICON_NAME) continue;
        const engine::Rect icon = child->contentBounds();
        EXPECT_GE(icon.x, plate.x);
        EXPECT_LE(icon.x + icon.width, plate.x + plate.width);
        EXPECT_GE(icon.y, plate.y);
        EXPECT_LE(icon.y + icon.height, plate.y + plate.height);
    }
}

TEST(PartnerLives, FollowsThePartnersLivesAndGoesWhenItLeaves) {
    LevelRig rig;
    rig.enterLevel(1, 2);
    rig.runMs(500);
    joinOnKeyboard(rig);
    auto partner = rig.session().combat.partner;
    // The step from 1 up to 3 needs icons to come back, not only to go, and 0 separates an empty
    // plate from a hidden one.
    for (int lives : {2, 1, 3, 0}) {
        SCOPED_TRACE(lives);
        partner->lives = lives;
        rig.frames(1);
        EXPECT_TRUE(plateShown(rig)) << "an out tank still shows its plate, empty";
        EXPECT_EQ(iconsShown(rig), lives);
        EXPECT_EQ(rig.app().level.lives, app::NUM_LIVES) << "player 1's lives are its own";
    }
    // Back to 2 after the loop's last 0, so that no icons afterwards can only come from the
    // partner leaving.
    partner->lives = 2;
    play::partnerLeaves(rig.session());
    rig.frames(1);
    EXPECT_FALSE(plateShown(rig));
    EXPECT_EQ(iconsShown(rig), 0);
}

TEST(PartnerLives, GoesWithTheLevel) {
    LevelRig rig;
    rig.enterLevel(1, 2);
    rig.runMs(500);
    joinOnKeyboard(rig);
    // Escape opens the pause popup, which holds the button tapped below.
    rig.key("Escape");
    rig.frames(2);
    ASSERT_TRUE(rig.tapPopupButton("Back to Menu"));
    rig.runMs(500);
    // Stricter than plateShown: onScreen would also find a hidden object, so the plate and icons
    // must be off the screen layer altogether.
    EXPECT_FALSE(rig.onScreen(play::PARTNER_LIVES_NAME));
    EXPECT_FALSE(rig.onScreen(play::PARTNER_LIFE_ICON_NAME));
}

// The HUD with two players at 1x and 2x (DUNEBOLT_SCREENSHOT_DIR keeps the files to look at): the
// partner's life icons are drawn on its plate, the plate is its art, and nothing is drawn beside it.
TEST(PartnerLives, DrawnAtBothScales) {
    for (int width : {480, 960}) {
        SCOPED_TRACE(width);
        testing_support::TempDir tmp;
        const char* dir = std::getenv("DUNEBOLT_SCREENSHOT_DIR");
        // An unset or empty variable falls back to the temporary directory.
        const std::filesystem::path out = dir && *dir ? std::filesystem::path(dir) : tmp.path();
        std::filesystem::create_directories(out);
        LevelRig rig;
        rig.enterLevel(1, 2);
        // Keeps the 3:2 shape: 480 gives a height of 320, 960 gives 640.
        rig.engine().input().queueWindow({engine::WindowChange::Resized, width, width * 2 / 3});
        rig.runMs(500);
        joinOnKeyboard(rig);
        rig.session().combat.partner->lives = 2;
        rig.frames(1);
        const std::string name = "hud_two_players_" + std::to_string(width) + ".png";
        SDL_Surface* both = level_rig::shoot(rig, (out / name).string());
        // The second shot differs by the icons alone, since a partner with no lives keeps its
        // plate.
        rig.session().combat.partner->lives = 0;
        rig.frames(1);
        SDL_Surface* without = level_rig::shoot(rig, (tmp / "without.png").string());
        ASSERT_TRUE(both && without);
        EXPECT_EQ(both->w, width);
        const engine::Point icon{play::PARTNER_LIVES_LEFT + 21, 12};
        // The reach counts image pixels at either scale: 2 compares a 5 by 5 square, and the 4
        // below a 9 by 9 one.
        EXPECT_GT(level_rig::differenceNear(both, without, icon, 2), 40);
        EXPECT_EQ(level_rig::differenceNear(both, without, {play::PARTNER_LIVES_LEFT + 80, 12}, 4), 0);
        // The plate is the generated art: player 2's purple disc shows left of its "2".
        const int scale = width / 480;
        // Row 12 and column left + 5 in content units, times the scale, with 4 bytes per pixel. At
        // width 960 the scale is 2, so the row is 24. The shots are converted to RGBA, so bytes 0,
        // 1 and 2 are red, green and blue.
        const auto* disc = static_cast<const Uint8*>(both->pixels) + 12 * scale * both->pitch +
                           static_cast<int>((play::PARTNER_LIVES_LEFT + 5) * scale) * 4;
        EXPECT_GT(disc[0], disc[1] + 30) << "red over green";
        EXPECT_GT(disc[2], disc[1] + 30) << "blue over green";
        // The caller owns the surfaces that shoot returns, so each round frees its own two.
        SDL_FreeSurface(both);
        SDL_FreeSurface(without);
    }
}

}  // namespace

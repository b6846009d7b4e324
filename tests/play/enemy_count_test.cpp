// The HUD's count of the enemies left: beside the time, clear of everything else the HUD places,
// right from the start and after every kill, however the enemy went.

#include "play/enemy_count.h"

#include <gtest/gtest.h>

#include "level_rig.h"
#include "play/hud.h"

namespace {

using level_rig::LevelRig;

// The comparisons are strict, so rectangles that merely share an edge do not overlap: one from 0
// to 10 and one from 10 to 20 are clear of each other.
bool overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

std::string countShown(LevelRig& rig) {
    auto label = std::dynamic_pointer_cast<screens::Label>(rig.onScreen(play::ENEMY_COUNT_LABEL_NAME));
    // "(none)" keeps an absent label apart from a shown "0".
    return label && label->text ? label->text->text() : "(none)";
}

TEST(EnemyCount, StandsBesideTheTimeClearOfTheRestOfTheHud) {
    LevelRig rig;
    rig.enterLevel(1, 2);
    auto plate = rig.onScreen(play::ENEMY_COUNT_NAME);
    ASSERT_TRUE(plate);
    const engine::Rect at = plate->contentBounds();
    EXPECT_EQ(at.x, play::ENEMY_COUNT_LEFT);
    EXPECT_EQ(at.y, 0);
    const engine::Rect time = rig.onScreen(play::TIME_LABEL_NAME)->contentBounds();
    // Bounds the gap from above; that the plate does not cover the time is checked by the loop
    // below.
    EXPECT_LT(at.x - (time.x + time.width), 20) << "beside the time";
    for (const char* other :
         {play::SCOREBOARD_NAME, play::TIME_LABEL_NAME, play::MENU_BUTTON_NAME, play::LIFE_ICON_NAME}) {
        SCOPED_TRACE(other);
        EXPECT_FALSE(overlap(at, rig.onScreen(other)->contentBounds()));
    }
    const engine::Rect label = rig.onScreen(play::ENEMY_COUNT_LABEL_NAME)->contentBounds();
    EXPECT_GE(label.x, at.x);
    EXPECT_LE(label.x + label.width, at.x + at.width);
}

TEST(EnemyCount, FollowsEveryKill) {
    LevelRig rig;
    rig.enterLevel(1, 5);
    // A copy of the list, so the kills in the loop cannot disturb the iteration.
    const auto enemies = rig.enemies();
    ASSERT_GE(enemies.size(), 2u);
    EXPECT_EQ(countShown(rig), std::to_string(enemies.size()));
    int left = static_cast<int>(enemies.size());
    for (auto& enemy : enemies) {
        // Kills the tank directly, without a shot. The tank's display group must still be alive,
        // since the locked pointer is dereferenced.
        combat::destroyTank(rig.app(), rig.session().combat, *enemy, *enemy->dispGroup.lock());
        // Read before the next frame runs, so the label must change within the kill itself: with
        // three enemies it shows 2, 1, then 0.
        EXPECT_EQ(countShown(rig), std::to_string(--left));
        rig.frames(1);
    }
    EXPECT_EQ(countShown(rig), "0");
}

TEST(EnemyCount, GoesWithTheLevel) {
    LevelRig rig;
    rig.enterLevel(1, 2);
    rig.key("Escape");
    rig.frames(2);
    ASSERT_TRUE(rig.tapPopupButton("Back to Menu"));
    rig.runMs(500);
    EXPECT_FALSE(rig.onScreen(play::ENEMY_COUNT_NAME));
    EXPECT_FALSE(rig.onScreen(play::ENEMY_COUNT_LABEL_NAME));
}

}  // namespace

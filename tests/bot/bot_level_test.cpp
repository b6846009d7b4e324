// The automatic player on small levels of its own, through the whole game: the level chosen, built,
// played with touches only, and left through the door.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/app.h"
#include "bot/autoplay_run.h"
#include "combat/tank.h"
#include "play/level_session.h"
#include "screens/level_select.h"
#include "support/game_fixture.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testing_support::TempDir;

// The shipped level files with pack 1 level 1 replaced by `rows` (48 wide, 32 high, door on the right).
struct SmallLevel {
    TempDir levels;
    explicit SmallLevel(const std::vector<std::string>& rows) {
        for (const auto& entry : fs::directory_iterator(testing_support::levelsDir()))
            if (entry.path().extension() == ".level")
                fs::copy_file(entry.path(), levels / entry.path().filename().string());
        std::ofstream out(levels / "pack_1_level_1.level", std::ios::trunc);
        out << "diagramWidth 48\ndiagramHeight 32\ntargetTime 7\ndiagram <<GRID\n";
        for (const auto& row : rows) out << row << "\\\n";
        out << "GRID\n";
    }
};

// 48 x 32 with the outer ring and the door opening on the right edge, rows 14 to 18; `inner` rows
// (46 characters each) fill the inside from row 2 down.
std::vector<std::string> arena(const std::vector<std::string>& inner) {
    std::vector<std::string> rows{std::string(48, 'x')};
    for (int r = 1; r < 31; ++r) {
        std::string middle =
            r - 1 < static_cast<int>(inner.size()) ? inner[static_cast<std::size_t>(r - 1)] : "";
        middle.resize(46, ' ');
        const char right = r == 15 ? 'd' : (r >= 13 && r <= 17 ? ' ' : 'x');
        rows.push_back("x" + middle + right);
    }
    rows.push_back(std::string(48, 'x'));
    return rows;
}

struct Played {
    std::optional<bot::LevelRun> run;
    bool killedBeforeLeaving = false;
    float farthestCrateMove = 0;  ///< content pixels any crate was pushed from its cell's centre
};

// Crates stand at their cell's centre, a multiple of 10 plus 5.
float crateOffset(const engine::DisplayObject& crate) {
    auto off = [](float v) { return std::fabs(v - (std::floor(v / 10) * 10 + 5)); };
    return std::max(off(crate.x), off(crate.y));
}

Played playWithTheBot(const std::vector<std::string>& rows, unsigned seed = 1, bool human = false) {
    SmallLevel level(rows);
    testing_support::GameRig rig;
    rig.start(level.levels.str());
    screens::enterLevel(rig.app(), 1, 1);
    bot::AutoplayRun run(rig.app(), *rig.currentLevel(), seed, human);
    Played played;
    rig.engine().setBeforeFrame([&](long frame) { run.beforeFrame(frame); });
    rig.engine().setAfterFrame([&](long frame) { run.afterFrame(frame); });
    for (int i = 0; i < 3000 && !rig.engine().quitRequested(); ++i) {
        rig.frames(1);
        const play::LevelSession* session = rig.session();
        if (!session) continue;
        const auto& tank = session->combat.player;
        if (tank && tank->x > session->world.plan.levelWidth)
            played.killedBeforeLeaving = rig.app().level.allEnemiesKilled;
        if (const auto& world = session->world.localGroup)
            for (const auto& layer : world->children())
                if (const auto* group = dynamic_cast<const engine::Group*>(layer.get()))
                    for (const auto& child : group->children())
                        if (child->name == "crate")
                            played.farthestCrateMove =
                                std::max(played.farthestCrateMove, crateOffset(*child));
    }
    played.run = run.result();
    return played;
}

TEST(BotLevel, KillsTheOnlyEnemyThenDrivesOutThroughTheDoor) {
    const auto played = playWithTheBot(arena({
        "",
        "",
        "",
        "                                   e",
        "",
        "",
        "",
        "",
        "",
        "",
        "",
        "",
        "",
        "       p",
    }));
    ASSERT_TRUE(played.run);
    EXPECT_EQ(played.run->outcome, bot::Outcome::won);
    EXPECT_TRUE(played.killedBeforeLeaving);
    EXPECT_GE(played.run->shots, 1);
}

TEST(BotLevel, TheHumanModePlaysTheSameGameWithTheSameSeed) {
    // Two enemies, one round a wall out of the first screen: it has to be found.
    const auto rows = arena({
        "",
        "",
        "                                   e",
        "",
        "",
        "              x",
        "              x",
        "              x",
        "              x             e",
        "              x",
        "              x",
        "",
        "",
        "       p",
    });
    const auto first = playWithTheBot(rows, 5, true);
    const auto again = playWithTheBot(rows, 5, true);
    ASSERT_TRUE(first.run && again.run);
    EXPECT_EQ(bot::tableLine(*first.run), bot::tableLine(*again.run));
    EXPECT_EQ(first.run->outcome, bot::Outcome::won) << bot::tableLine(*first.run);
    // The aim's error and the reaction time make it another game than the normal mode's.
    const auto normal = playWithTheBot(rows, 5, false);
    ASSERT_TRUE(normal.run);
    EXPECT_NE(bot::tableLine(*first.run), bot::tableLine(*normal.run));
}

TEST(BotLevel, DrivesRoundACrateBlockingTheWayToItsTarget) {
    // A wall splits the arena; a crate stands in the middle of its only gap, on the straight way from
    // the start. The enemy sits behind the wall, out of every line from the start's side.
    std::vector<std::string> inner(30, std::string(46, ' '));
    for (int r = 0; r < 30; ++r)
        if (r < 10 || r > 19)
            inner[static_cast<std::size_t>(r)][22] = inner[static_cast<std::size_t>(r)][23] = 'x';
    inner[14][22] = 'c';
    inner[4][38] = 'e';
    inner[14][6] = 'p';
    const auto played = playWithTheBot(arena(inner));
    ASSERT_TRUE(played.run);
    EXPECT_EQ(played.run->outcome, bot::Outcome::won);
    EXPECT_TRUE(played.killedBeforeLeaving);
    EXPECT_LT(played.farthestCrateMove, 0.5f);
}

TEST(BotLevel, TheSameSeedPlaysTheSameGame) {
    const auto rows = arena(
        {"", "", "                                   e", "", "", "", "", "", "", "", "", "", "", "       p"});
    const auto first = playWithTheBot(rows, 5);
    const auto second = playWithTheBot(rows, 5);
    ASSERT_TRUE(first.run && second.run);
    EXPECT_EQ(first.run->seconds, second.run->seconds);
    EXPECT_EQ(first.run->shots, second.run->shots);
    EXPECT_EQ(first.run->score, second.run->score);
}

}  // namespace

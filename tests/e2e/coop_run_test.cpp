// Two players through the game executable, headless, from committed scripts.

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "app/second_player.h"
#include "support/analytics_events.h"
#include "support/run_command.h"
#include "support/sqlite_peek.h"
#include "support/temp_dir.h"

namespace {

std::string scriptPath(const std::string& name) {
    return std::string(DUNEBOLT_SOURCE_DIR) + "/tests/e2e/" + name;
}

std::vector<std::string> play(const testing_support::TempDir& docs, const std::string& level,
                              const std::string& script, const std::string& more = "") {
    const auto [status, output] = testing_support::runCommand(
        std::string(DUNEBOLT_BINARY_DIR) + "/dunebolt --headless --level " + level + " --script " + script +
        " --data-dir " + docs.str() + more + " 2>&1");
    EXPECT_EQ(status, 0) << output;
    EXPECT_EQ(output, "") << "no console line";
    return testing_support::analyticsEvents(docs / "analytics.log");
}

std::set<std::string> storedFields(const testing_support::TempDir& docs) {
    std::set<std::string> fields;
    for (const auto& row : testing_support::storedRows(docs.str() + "/data.db")) fields.insert(row.field);
    return fields;
}

/// Nothing of a score (one player's or two players') nor of a failure is in the store.
void expectNoScoreStored(const testing_support::TempDir& docs) {
    for (const auto& field : storedFields(docs)) {
        EXPECT_EQ(field.find("score"), std::string::npos) << field;
        EXPECT_EQ(field.find("fail"), std::string::npos) << field;
    }
}

/// Writes `dir`/`name`: the committed script `script` with `extra` lines, and only its lines before
/// frame `until` (its quit kept) when `until` is given.
std::string scriptVariant(const testing_support::TempDir& dir, const std::string& name,
                          const std::string& script, const std::string& extra, long until = -1) {
    std::ifstream in(scriptPath(script));
    std::ofstream out(dir / name);
    for (std::string line; std::getline(in, line);) {
        const bool event = !line.empty() && line[0] != '#';
        const bool quit = line.find(" quit") != std::string::npos;
        if (until < 0 || !event || quit || std::stol(line) < until) out << line << '\n';
    }
    out << extra;
    return (dir / name).string();
}

/// Pixels that differ between two screenshots inside `box` (screen pixels); -1 when one is missing.
int differingPixels(const std::string& fileA, const std::string& fileB, const SDL_Rect& box) {
    auto load = [](const std::string& file) -> SDL_Surface* {
        SDL_Surface* loaded = IMG_Load(file.c_str());
        SDL_Surface* rgba = loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
        if (loaded) SDL_FreeSurface(loaded);
        return rgba;
    };
    SDL_Surface* a = load(fileA);
    SDL_Surface* b = load(fileB);
    int differing = a && b ? 0 : -1;
    for (int y = box.y; differing >= 0 && y < box.y + box.h; ++y)
        for (int x = box.x; x < box.x + box.w; ++x) {
            const auto* pa = static_cast<const Uint8*>(a->pixels) + y * a->pitch + x * 4;
            const auto* pb = static_cast<const Uint8*>(b->pixels) + y * b->pitch + x * 4;
            differing += !std::equal(pa, pa + 3, pb);
        }
    if (a) SDL_FreeSurface(a);
    if (b) SDL_FreeSurface(b);
    return differing;
}

TEST(CoopRun, KeyboardHalvesWinPack1Level1AndTheArrowsArePlayer2s) {
    testing_support::TempDir docs;
    const auto events = play(docs, "1 1", scriptPath("coop_keyboard_halves.txt"));
    ASSERT_GE(events.size(), 3u);
    EXPECT_EQ(events[1], "Level 1 in level pack 1 completed");
    // "Next Level" takes both players on: level 2 is started by two.
    EXPECT_EQ(events[3], "Level 2 in level pack 1 started by two players");
    // The win is kept as a two-player best, under its own key; no single-player best is stored.
    std::set<std::string> fields;
    for (const auto& row : testing_support::storedRows(docs.str() + "/data.db")) fields.insert(row.field);
    EXPECT_TRUE(fields.count("two_player_score_1_1"));
    EXPECT_FALSE(fields.count("level_score_1"));
    EXPECT_FALSE(fields.count("global_score"));

    // The same lines without the join: the arrows drive player 1 against its own keys.
    std::ifstream in(scriptPath("coop_keyboard_halves.txt"));
    testing_support::TempDir alone;
    {
        std::ofstream out(alone / "alone.txt");
        for (std::string line; std::getline(in, line);)
            if (line.find("Right Ctrl") == std::string::npos) out << line << '\n';
    }
    const auto lost = play(alone, "1 1", (alone / "alone.txt").string());
    ASSERT_GE(lost.size(), 1u);
    EXPECT_EQ(std::count(lost.begin(), lost.end(), "Level 1 in level pack 1 completed"), 0);
}

// Two automatic players, each with a pad: pack 2 level 1 won by the pad pair, and pack 1 level 5
// won with player 2 dropping in by its pad's Start once the level runs. Each recording plays again
// through --script to the same end.
TEST(CoopRun, TwoAutomaticPlayersWinWithAPadEachAndTheirRecordingPlaysAgain) {
    for (const char* level : {"2 1", "1 5"}) {
        SCOPED_TRACE(level);
        testing_support::TempDir played, replayed;
        const std::string recording = (played / "run.txt").string();
        const auto run = testing_support::runCommand(
            std::string(DUNEBOLT_BINARY_DIR) + "/dunebolt --headless --autoplay " + level +
            " --players 2 --record " + recording + " --data-dir " + played.str() + " 2>&1");
        ASSERT_EQ(run.status, 0) << run.output;
        EXPECT_NE(run.output.find(" won "), std::string::npos) << run.output;
        const std::string script = testing_support::readFile(recording);
        EXPECT_EQ(script.find(" touch "), std::string::npos) << "pads alone";
        EXPECT_NE(script.find(" pad 1 start down"), std::string::npos) << "player 2 joins by Start";
        EXPECT_NE(script.find(" pad 1 a down"), std::string::npos) << "and fires with its own pad";
        EXPECT_NE(script.find(" pad leftx "), std::string::npos) << "player 1 drives with pad 0";

        const auto events = testing_support::analyticsEvents(played / "analytics.log");
        ASSERT_EQ(events.size(), 2u) << "started, completed: player 2 came in after the start";
        EXPECT_EQ(play(replayed, level, recording), events);
    }
}

// With a pad each on pack 1 level 1, one tank drives into the enemy's sight until its lives are gone
// (by frame 450) while the other waits behind the wall; the second drives out from frame 500. The
// first tank out leaves the level running: its lives slots are empty and the other's whole at frame
// 450, and the run of the first tank's lines alone ends without a failure and stores nothing of one.
// The second tank out fails the level, once.
TEST(CoopRun, TheLevelFailsOnlyOnceBothTanksAreOut) {
    // The life slots of the HUD, 480 x 320: player 1's on the scoreboard, player 2's on its plate.
    const SDL_Rect player1Lives{17, 4, 25, 16}, player2Lives{165, 4, 25, 16};
    struct Order {
        const char* script;
        SDL_Rect firstOut, stillIn;
    };
    for (const Order& order : {Order{"coop_player2_out_first.txt", player2Lives, player1Lives},
                               Order{"coop_player1_out_first.txt", player1Lives, player2Lives}}) {
        SCOPED_TRACE(order.script);
        testing_support::TempDir alone;
        const std::string shots = "50 screenshot " + (alone / "joined.png").string() + "\n450 screenshot " +
                                  (alone / "first_out.png").string() + "\n";
        const auto firstOut = play(alone, "1 1", scriptVariant(alone, "first.txt", order.script, shots, 500));
        EXPECT_EQ(firstOut, (std::vector<std::string>{"Level 1 in level pack 1 started"})) << "no failure";
        const std::string joined = (alone / "joined.png").string(), out = (alone / "first_out.png").string();
        EXPECT_GT(differingPixels(joined, out, order.firstOut), 100) << "its lives are gone";
        EXPECT_EQ(differingPixels(joined, out, order.stillIn), 0) << "the other's are whole";
        expectNoScoreStored(alone);

        testing_support::TempDir both;
        EXPECT_EQ(
            play(both, "1 1", scriptPath(order.script)),
            (std::vector<std::string>{"Level 1 in level pack 1 started", "Level 1 in level pack 1 failed"}));
        expectNoScoreStored(both);
    }
}

// Player 2's pad unplugged mid-level on pack 1 level 1, and each row of the popup it opens, chosen
// with player 1's pad. Player 1 destroys the enemy and stays at the bottom of the right half, short
// of the door, so the level is won only when a tank drives out through the door: the computer
// driving player 2's tank, player 2 on its pad plugged in again (down the left half and round the
// foot of the inner wall), or player 1 itself after going on alone.
TEST(CoopRun, ADisconnectedPadPausesAndEachOfItsRowsCarriesOn) {
    const std::string down = "106 pad dpdown down\n106 pad dpdown up\n";
    const std::string player1Leaves =
        "350 pad rightx 0\n350 pad righty 0\n350 pad lefty -1\n420 pad lefty 0\n420 pad leftx 1\n";
    const std::string player2Leaves =
        "350 pad 1 lefty 1\n460 pad 1 lefty 0\n461 pad 1 leftx 1\n530 pad 1 leftx 0.6\n530 pad 1 lefty -0.8\n"
        "570 pad 1 lefty 0\n570 pad 1 leftx 1\n";
    struct Case {
        const char* what;
        std::string extra;
        bool won;
    };
    const std::vector<Case> cases = {
        {"Let the computer drive",
         down + "110 pad dpdown down\n110 pad dpdown up\n114 pad a down\n114 pad a up\n", true},
        {"Continue alone", down + "110 pad a down\n110 pad a up\n", false},
        {"Continue alone, and player 1 drives out", down + "110 pad a down\n110 pad a up\n" + player1Leaves,
         true},
        {"Reconnect, and player 2 drives out",
         "106 pad a down\n106 pad a up\n112 pad 1 added\n" + player2Leaves, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::TempDir docs;
        const std::string recording = (docs / "run.txt").string();
        const auto events =
            play(docs, "1 1", scriptVariant(docs, "script.txt", "coop_pad_disconnect.txt", c.extra),
                 " --record " + recording);
        std::vector<std::string> expected{"Level 1 in level pack 1 started"};
        if (c.won) expected.push_back("Level 1 in level pack 1 completed");
        EXPECT_EQ(events, expected);
        const auto fields = storedFields(docs);
        EXPECT_EQ(fields.count("two_player_score_1_1"), c.won ? 1u : 0u);
        EXPECT_FALSE(fields.count("level_score_1"));
        EXPECT_FALSE(fields.count("global_score"));

        // The computer drives through its own pad's actions, which the recording keeps; played again,
        // the recording's lines drive the partner's tank, not the computer a second time.
        const std::string recorded = testing_support::readFile(recording);
        const std::string computerDrives = " pad " + std::to_string(app::COMPUTER_PARTNER_PAD) + " leftx ";
        const bool computerDrove = recorded.find(computerDrives) != std::string::npos;
        EXPECT_EQ(computerDrove, std::string(c.what) == "Let the computer drive");
        testing_support::TempDir replayed;
        EXPECT_EQ(play(replayed, "1 1", recording), events);
    }
}

}  // namespace

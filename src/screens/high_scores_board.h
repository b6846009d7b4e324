#pragma once
// The local high-scores board, which the menu's leaderboard button opens where no leaderboard
// service has a screen of its own: in the popup's look, the global score and, page by page, the
// best score and star bar of every unlocked level of both packs. Its page buttons slide the pages
// as the level chooser's do; Close (or the back key on the menu) closes it and the menu stays.
//
// It is a popup (shownPopup finds it, cleanup removes it), so keys and pads reach its buttons.

#include <vector>

namespace app {
struct App;
}

namespace screens {

inline constexpr const char* HIGH_SCORES_TITLE = "High Scores";
inline constexpr const char* HIGH_SCORES_CLOSE = "Close";
/// Two columns of six, as many levels as the level chooser shows on a page.
inline constexpr int HIGH_SCORES_COLUMNS = 2;
inline constexpr int HIGH_SCORES_ROWS = 6;
inline constexpr int HIGH_SCORES_PER_PAGE = HIGH_SCORES_COLUMNS * HIGH_SCORES_ROWS;
/// Pages lie one content width apart and slide by that much in this time, as the chooser's do.
inline constexpr float HIGH_SCORES_PAGE_DISTANCE = 480;
inline constexpr double HIGH_SCORES_SLIDE_MS = 300;

/// The heading of the pages of two-player bests.
inline constexpr const char* HIGH_SCORES_TWO_PLAYERS = "Two players";

/// One page of the board: levels firstLevel … lastLevel of one pack, their single-player bests or,
/// on a "Two players" page, their two-player bests.
struct HighScoresPage {
    int pack = 1;
    int firstLevel = 1;
    int lastLevel = 1;
    bool twoPlayers = false;
    bool operator==(const HighScoresPage&) const = default;
};

/// The board's pages: each pack's unlocked levels, HIGH_SCORES_PER_PAGE to a page, pack 1 first.
std::vector<HighScoresPage> highScoresPages(const app::App& app);
/// The same levels again as "Two players" pages, which follow them on the board once two have won
/// any of them; none before.
std::vector<HighScoresPage> twoPlayerPages(app::App& app);

/// Opens the board on its first page (replacing any popup shown).
void showHighScoresBoard(app::App& app);

}  // namespace screens

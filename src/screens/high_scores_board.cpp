/*
 * Builds the high-scores popup and slides its pages. showHighScoresBoard collects the pages into
 * one shared state and opens a popup whose content callback, addBoard, draws the global score and
 * lays the pages side by side in one group. It then adds the two page buttons, whose release runs
 * turnPage. That moves the group and holds off further turns until the tween's completion clears
 * the sliding flag.
 */
#include "screens/high_scores_board.h"

#include <algorithm>
#include <memory>

#include "app/app.h"
#include "app/number_format.h"
#include "app/sound.h"
#include "scoring/score.h"
#include "scoring/star_scale.h"
#include "scoring/two_player_score.h"
#include "screens/popup_menu.h"
#include "screens/ui_label.h"

namespace screens {

namespace {

constexpr float W = engine::CONTENT_WIDTH;
constexpr engine::Color GOLD{255, 217, 0, 255};
constexpr engine::Color DARK_OLIVE{56, 63, 27, 255};

// Popup group coordinates, content pixels.
constexpr float SCORE_LINE_HEIGHT = 22;
constexpr float HEADING_HEIGHT = 16;
constexpr float ROW_HEIGHT = 14;
// 16 + 6 * 14 = 100 pixels; addBoard uses it both for the mask's height and for the cursor it
// returns.
constexpr float PAGES_HEIGHT = HEADING_HEIGHT + HIGH_SCORES_ROWS * ROW_HEIGHT;
/// The frame's inside, which the sliding pages are cut to.
constexpr float PAGES_CLIP_WIDTH = 292;
constexpr float COLUMN_WIDTH = 140;
constexpr float COLUMN_GAP = 10;
// Centres the pair of columns: with a content width of 480 the first starts at 240 - 140 - 5 = 95
// and the second at 95 + 150 = 245. They end at 385, so their 290 pixels just fit the 292 of the
// clip.
constexpr float FIRST_COLUMN_LEFT = W / 2 - COLUMN_WIDTH - COLUMN_GAP / 2;
// Within a column: the level number, its best score, its star bar.
constexpr float NUMBER_WIDTH = 18;
constexpr float SCORE_LEFT = 20;
constexpr float SCORE_WIDTH = 46;
constexpr float STARS_LEFT = 70;
/// The page buttons: the level chooser's arrows at three quarters of their size, beside Close.
constexpr float PAGE_BUTTON_WIDTH = 45;
constexpr float PAGE_BUTTON_HEIGHT = 30;
constexpr float PAGE_BUTTON_FROM_CENTRE = 92;

/// What the board's page buttons share; it lives as long as they do.
struct BoardState {
    std::vector<HighScoresPage> pages;
    std::size_t shown = 0;  ///< index of the page in view
    // Set when a slide starts and cleared when its tween completes; the page buttons ignore events
    // in between.
    bool sliding = false;
    // The group and the buttons are held weakly because the button callbacks own this state:
    // strong pointers back would form a cycle that is never freed.
    std::weak_ptr<engine::Group> pageGroup;
    std::weak_ptr<Button> previous;
    std::weak_ptr<Button> next;
};

void addLabel(app::App& app, engine::Group& group, engine::Rect box, LabelText text, const char* align,
              float size, engine::Color color, bool emboss, float offset = 0) {
    LabelOptions o;
    o.bounds = box;
    o.text = std::move(text);
    o.font = "Georgia-Bold";
    o.size = size;
    o.textColor = color;
    o.emboss = emboss;
    o.offset = offset;
    o.align = align;
    group.insert(newLabel(app.engine, o));
}

/// One page, `left` being its offset in the page group: the pack's name over two columns of levels.
/// A "Two players" page names its pack small at the heading's left.
void addPage(app::App& app, engine::Group& pages, const HighScoresPage& page, float left, float top) {
    // Packs count from 1 and the name table from 0; the scores below are indexed by the pack and
    // level numbers as they are.
    const std::string& packName = app::LEVEL_PACK_NAMES[static_cast<std::size_t>(page.pack - 1)];
    addLabel(app, pages, {left, top, W, HEADING_HEIGHT},
             page.twoPlayers ? std::string(HIGH_SCORES_TWO_PLAYERS) : packName, "center", 14, GOLD, true);
    if (page.twoPlayers)
        addLabel(app, pages, {left + FIRST_COLUMN_LEFT, top + 2, COLUMN_WIDTH, 12}, packName, "left", 10,
                 DARK_OLIVE, false, 3);
    for (int level = page.firstLevel; level <= page.lastLevel; ++level) {
        const int k = level - page.firstLevel;
        // Levels fill the first column downwards, then the second. On a page starting at level 1,
        // level 8 has k = 7, so 7 / 6 gives column 1 and 7 % 6 gives row 1, the second row of the
        // second column.
        const float x = left + FIRST_COLUMN_LEFT + (k / HIGH_SCORES_ROWS) * (COLUMN_WIDTH + COLUMN_GAP);
        const float y = top + HEADING_HEIGHT + (k % HIGH_SCORES_ROWS) * ROW_HEIGHT;
        const double best =
            page.twoPlayers ? scoring::twoPlayerBest(app, page.pack, level) : app.scores[page.pack][level];
        addLabel(app, pages, {x, y, NUMBER_WIDTH, 12}, level, "right", 12, DARK_OLIVE, false, 3);
        addLabel(app, pages, {x + SCORE_LEFT, y, SCORE_WIDTH, 12}, app::round(best), "right", 12, DARK_OLIVE,
                 false, 3);
        // The star bar takes the best score as a fraction of the level maximum, not as points.
        auto stars = scoring::newStarScale(app, best / app::MAX_LEVEL_SCORE);
        stars->x = x + STARS_LEFT + scoring::STAR_SCALE_WIDTH / 2;
        stars->y = y + 8;
        pages.insert(stars);
    }
}

/// The global score, then the pages in a group cut to the frame's inside. Returns the cursor below.
float addBoard(app::App& app, engine::Group& group, const std::shared_ptr<BoardState>& s, float cursor) {
    addLabel(app, group, {W / 2 - 150, cursor, 145, 20}, scoring::getGlobalScoreString(), "right", 12,
             DARK_OLIVE, false, 3);
    addLabel(app, group, {W / 2 + 5, cursor - 2, 100, 20}, scoring::getGlobalScoreValue(app), "left", 18,
             GOLD, true, 3);
    cursor += SCORE_LINE_HEIGHT;

    // Two nested groups: the outer one carries the mask and stays put, the inner one holds the
    // pages and slides. With the mask on the sliding group, the opening would move along with the
    // pages.
    auto clip = app.engine.newGroup(&group);
    clip->mask = engine::MaskOpening{PAGES_CLIP_WIDTH, PAGES_HEIGHT, W / 2, cursor + PAGES_HEIGHT / 2};
    auto pages = app.engine.newGroup(clip.get());
    // All pages are built at once, page i lying i * 480 to the right, so turning a page only has
    // to move the group.
    for (std::size_t i = 0; i < s->pages.size(); ++i)
        addPage(app, *pages, s->pages[i], static_cast<float>(i) * HIGH_SCORES_PAGE_DISTANCE, cursor);
    s->pageGroup = pages;
    return cursor + PAGES_HEIGHT;
}

void updatePageButtons(BoardState& s) {
    showButton(s.previous, s.shown > 0);
    // Adding 1 to the index rather than taking 1 from the size keeps an empty board right: size()
    // - 1 would wrap round to a huge number. With no page or a single one, both buttons are
    // hidden.
    showButton(s.next, s.shown + 1 < s.pages.size());
}

/// Slides to the neighbouring page (`direction` +1 next, −1 previous); presses wait for the slide.
void turnPage(app::App& app, const std::shared_ptr<BoardState>& s, int direction) {
    auto pages = s->pageGroup.lock();
    // Signed, so that going back from page 0 gives -1 and is refused below instead of wrapping
    // round.
    const auto target = static_cast<std::ptrdiff_t>(s->shown) + direction;
    if (!pages || target < 0 || target >= static_cast<std::ptrdiff_t>(s->pages.size())) return;
    // The index and the buttons change before the slide starts, so a button with no page left to
    // turn to goes at once and not after the tween.
    s->shown = static_cast<std::size_t>(target);
    s->sliding = true;
    updatePageButtons(*s);
    engine::TweenTo to;
    // The target is worked out from the page index and not from the group's present position, so
    // no error adds up: page 2 always ends at -960.
    to.x = -static_cast<float>(s->shown) * HIGH_SCORES_PAGE_DISTANCE;
    engine::TweenOptions options;
    options.timeMs = HIGH_SCORES_SLIDE_MS;
    // A weak pointer, so a running tween does not keep the state of a closed board alive; the
    // completion then does nothing.
    std::weak_ptr<BoardState> weak = s;
    options.onComplete = [weak] {
        if (auto state = weak.lock()) state->sliding = false;
    };
    app.engine.tweenTo(pages, to, options);
}

std::shared_ptr<Button> addPageButton(app::App& app, engine::Group& group,
                                      const std::shared_ptr<BoardState>& s, const char* image,
                                      const char* over, float x, float y, int direction) {
    ButtonOptions o;
    o.defaultImage = image;
    o.over = over;
    o.width = PAGE_BUTTON_WIDTH;
    o.height = PAGE_BUTTON_HEIGHT;
    o.x = x;
    o.y = y;
    o.onEvent = [&app, s, direction](const ButtonEvent& e) {
        // Events during a slide are swallowed but still reported as handled, so they neither click
        // nor turn a page.
        if (s->sliding) return true;
        if (e.phase == ButtonPhase::Press)
            app::playSfx(app, app.audio.buttonClickSfx);
        else
            turnPage(app, s, direction);
        return true;
    };
    auto button = newButton(app.engine, o);
    group.insert(button);
    return button;
}

}  // namespace

std::vector<HighScoresPage> highScoresPages(const app::App& app) {
    std::vector<HighScoresPage> pages;
    for (int pack = 1; pack <= app::NUM_LEVEL_PACKS; ++pack) {
        // The unlocked count is capped at the number of levels the pack has. With 15 unlocked, the
        // pack gets the pages 1 to 12 and 13 to 15; with none unlocked it gets no page.
        const int unlocked = std::min(app.game.numLevelsUnlocked[pack], app.game.numlevels[pack]);
        for (int first = 1; first <= unlocked; first += HIGH_SCORES_PER_PAGE)
            pages.push_back({pack, first, std::min(unlocked, first + HIGH_SCORES_PER_PAGE - 1)});
    }
    return pages;
}

std::vector<HighScoresPage> twoPlayerPages(app::App& app) {
    std::vector<HighScoresPage> pages = highScoresPages(app);
    // One flag for both packs: a single two-player best above zero brings in all the pages,
    // including those whose own bests are all zero.
    bool anyBest = false;
    for (HighScoresPage& page : pages) {
        page.twoPlayers = true;
        for (int level = page.firstLevel; level <= page.lastLevel; ++level)
            anyBest = anyBest || scoring::twoPlayerBest(app, page.pack, level) > 0;
    }
    return anyBest ? pages : std::vector<HighScoresPage>{};
}

void showHighScoresBoard(app::App& app) {
    auto s = std::make_shared<BoardState>();
    s->pages = highScoresPages(app);
    // Appended after the single-player pages, so both kinds share one index and the same two
    // buttons.
    for (const HighScoresPage& page : twoPlayerPages(app)) s->pages.push_back(page);
    PopupOptions options;
    options.popupType = POPUP_TYPE_IN_GAME;
    options.title = HIGH_SCORES_TITLE;
    options.message = "";
    options.buttonLabels = {HIGH_SCORES_CLOSE};
    options.buttonHandler = [](const ButtonId&) {};  // closing is all Close does
    options.content = [&app, s](engine::Group& group, float cursor) {
        return addBoard(app, group, s, cursor);
    };
    newPopupMenu(app, options);

    // The page buttons stand beside Close, on its row.
    auto popup = shownPopup(app);
    if (!popup) return;
    // Close is found among the popup's children by its id, as the first and only label, because
    // its height on the popup is needed for the page buttons.
    for (const auto& child : popup->children()) {
        auto close = std::dynamic_pointer_cast<Button>(child);
        if (!close || close->_id != ButtonId{1}) continue;
        s->previous = addPageButton(app, *popup, s, "LevelsLeftButton.png", "LevelsLeftButtonOver.png",
                                    W / 2 - PAGE_BUTTON_FROM_CENTRE, close->y, -1);
        s->next = addPageButton(app, *popup, s, "LevelsRightButton.png", "LevelsRightButtonOver.png",
                                W / 2 + PAGE_BUTTON_FROM_CENTRE, close->y, +1);
        // The two calls above inserted children into the popup being walked, so the loop must not
        // go on after them.
        break;
    }
    // Sets the first view: previous is hidden on page 0, and next shows only if there is a second
    // page.
    updatePageButtons(*s);
}

}  // namespace screens
